// The sport form: filled from the manual record, the heat as typed and as kept, its checks, the
// upload through the dev server, and the guard of "上传" while a category request comes and goes.
#include "SubmissionFormFixture.h"

#include "diet/submissions/DietAndSportsUploadSportViewController.h"
#include "diet/submissions/SubmissionPickerPanel.h"
#include "diet/submissions/SubmissionPictureBlock.h"
#include "diet/submissions/TappableLabel.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "store/QuenvarUserDefault.h"
#include "ui/HeadImageCropper.h"
#include "ui/LoadAnimationView.h"

#include "support/FormScrolling.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QTest>

namespace {

QVariantMap sportRecord(const QVariantMap& saved = {})
{
    QVariantMap record{{"id", "17"}, {"name", QStringLiteral("跳绳")}, {"calorie", "300"}, {"upload_flag", "0"}};
    if (!saved.isEmpty())
        record.insert("sport", saved);
    return record;
}

} // namespace

class SportSubmissionFormTest : public SubmissionFormFixture
{
protected:
    DietAndSportsUploadSportViewController* openSport(const QVariantMap& record, int height = 568,
                                                      const QString& sportId = QString())
    {
        QuenvarUserDefault::saveDietAndSportsManuallyAddSportRecord(QVariantList{record});
        auto* form = new DietAndSportsUploadSportViewController(record, 0, sportId);
        open(form, height);
        return form;
    }

    QVariantMap storedRecord() const
    {
        return QuenvarUserDefault::getDietAndSportsManuallyAddSportRecord().value(0).toMap();
    }

    void tapReveal(DietAndSportsUploadSportViewController* form, QWidget* target)
    {
        ASSERT_TRUE(FormScrolling::revealAndTap(form->scrollView(), target));
        TestUi::settle();
    }

    SubmissionPickerPanel* waitForPanel(DietAndSportsUploadSportViewController* form)
    {
        (void)QTest::qWaitFor([form] { return form->pickerPanel() && form->pickerPanel()->isVisible(); }, 5000);
        return form->pickerPanel();
    }

    void chooseFirstCategory(DietAndSportsUploadSportViewController* form)
    {
        tapReveal(form, form->categoryLabel());
        SubmissionPickerPanel* panel = waitForPanel(form);
        ASSERT_TRUE(panel);
        ASSERT_TRUE(TestUi::tap(panel->sureButton()));
        TestUi::settle();
    }

    void typeInto(DietAndSportsUploadSportViewController* form, QWidget* field, const QString& text)
    {
        tapReveal(form, field);
        TestUi::type(field, text);
        TestUi::settle();
    }

    bool waitForPop(ViewController* form)
    {
        return QTest::qWaitFor([&] { return topScreen() != form; }, 8000);
    }
};

TEST_F(SportSubmissionFormTest, FreshRecordShowsItsNameAndHintsAndSavesOnlyTheName)
{
    DietAndSportsUploadSportViewController* form = openSport(sportRecord());
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("跳绳"));
    EXPECT_EQ(form->nameField()->palette().color(QPalette::Text), QColor(128, 128, 128));
    EXPECT_EQ(TestUi::text(form->categoryLabel()), "选择分类");
    EXPECT_TRUE(form->heatField()->text().isEmpty());
    EXPECT_TRUE(form->descriptionView()->isPlaceholderShown());
    EXPECT_FALSE(form->showNameSwitch()->isOn());
    TestUi::saveScreenshot(&window, "sport_submission_empty");

    tapReveal(form, form->saveButton());
    ASSERT_TRUE(waitForPop(form));
    EXPECT_EQ(storedRecord().value("sport").toMap(), (QVariantMap{{"name", QStringLiteral("跳绳")}}));
    EXPECT_EQ(storedRecord().value("calorie"), "300");
}

TEST_F(SportSubmissionFormTest, FormAtTheSmallHeight)
{
    DietAndSportsUploadSportViewController* form = openSport(sportRecord(), 480);
    EXPECT_EQ(form->scrollView()->height(), 480 - 64);
    TestUi::saveScreenshot(&window, "sport_submission_empty_480");
}

TEST_F(SportSubmissionFormTest, HeatIsKeptAsANumberAndSentAsTyped)
{
    DietAndSportsUploadSportViewController* form = openSport(sportRecord());
    tapReveal(form, form->uploadButton());
    EXPECT_EQ(takeAlert(), "运动项目分类不能为空！");
    chooseFirstCategory(form);
    EXPECT_EQ(TestUi::text(form->categoryLabel()), QStringLiteral("有氧运动"));
    tapReveal(form, form->uploadButton());
    EXPECT_EQ(takeAlert(), "运动消耗热量不能为空！");
    typeInto(form, form->heatField(), "0");
    tapReveal(form, form->uploadButton());
    EXPECT_EQ(takeAlert(), "运动消耗热量不能为空！");
    form->heatField()->clear();
    typeInto(form, form->heatField(), "0012");
    tapReveal(form, form->uploadButton());
    EXPECT_EQ(takeAlert(), "运动描述说明不能为空！");
    typeInto(form, form->descriptionView(), QStringLiteral("双脚跳"));
    tapReveal(form, form->showNameSwitch());
    EXPECT_TRUE(form->showNameSwitch()->isOn());
    tapReveal(form, form->uploadButton());
    ASSERT_TRUE(waitForPop(form)) << TestUi::alertMessage().toStdString();

    const QVariantMap sent = submissions().value(0).toMap();
    EXPECT_EQ(sent.value("kind"), "sport");
    const QVariantMap entry = sent.value("entry").toMap();
    EXPECT_EQ(entry.value("per_calorie"), "0012");
    EXPECT_EQ(entry.value("sport_history_id"), "17");
    EXPECT_EQ(entry.value("exercise_category_id"), "41");
    EXPECT_EQ(entry.value("user_show_flag"), "1");
    EXPECT_FALSE(entry.contains("id"));
    const QVariantMap stored = storedRecord();
    EXPECT_EQ(stored.value("upload_flag"), "1");
    EXPECT_FALSE(stored.contains("food_type"));
    EXPECT_EQ(stored.value("sport").toMap().value("per_calorie"), "12");
    EXPECT_EQ(stored.value("sport").toMap().value("description"), QStringLiteral("双脚跳"));
}

TEST_F(SportSubmissionFormTest, RecordWithoutNameIsAskedForItFirst)
{
    QVariantMap nameless = sportRecord();
    nameless.insert("name", QString());
    DietAndSportsUploadSportViewController* form = openSport(nameless);
    tapReveal(form, form->uploadButton());
    EXPECT_EQ(takeAlert(), "运动项目名称不能为空！");
}

TEST_F(SportSubmissionFormTest, SavedEntriesFillBackAndPictureGoesFirst)
{
    DietAndSportsUploadSportViewController* form = openSport(
        sportRecord({{"name", "old"}, {"exercise_category_id", "43"}, {"category_name", QStringLiteral("球类运动")},
                     {"per_calorie", "350"}, {"description", QStringLiteral("半场")}, {"user_show_flag", "1"}}),
        568, "0");
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("跳绳"));
    EXPECT_EQ(TestUi::text(form->categoryLabel()), QStringLiteral("球类运动"));
    EXPECT_EQ(form->heatField()->text(), "350");
    EXPECT_EQ(form->descriptionView()->text(), QStringLiteral("半场"));
    EXPECT_TRUE(form->showNameSwitch()->isOn());

    ASSERT_TRUE(TestUi::tap(TestUi::find<Button>(form, "uploadImageButton")));
    TestUi::answerAlert(1);
    TestUi::settle();
    auto* picker = qobject_cast<ImagePickerController*>(window.topViewController());
    ASSERT_TRUE(picker);
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    picker->pick(image);
    HeadImageCropper* cropper = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (cropper = qobject_cast<HeadImageCropper*>(window.topViewController())); }, 20000));
    ASSERT_TRUE(TestUi::tap(cropper->confirmButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.topViewController() != cropper; }, 20000));

    tapReveal(form, form->uploadButton());
    ASSERT_TRUE(waitForPop(form)) << TestUi::alertMessage().toStdString();
    ASSERT_EQ(requestsTo("get_upload_token").size(), 1);
    const QVariantMap entry = submissions().value(0).toMap().value("entry").toMap();
    EXPECT_FALSE(entry.contains("id"));  // "0" is no earlier submission
    const QString key = entry.value("local_image").toString();
    ASSERT_FALSE(key.isEmpty());
    EXPECT_TRUE(storedRecord().value("sport").toMap().value("local_image").toString().endsWith("/" + key));
}

// A scripted server: replies can be held back, lists can come empty and texts can be anything.
class SportFormScriptedServerTest : public SportSubmissionFormTest
{
protected:
    void SetUp() override
    {
        SportSubmissionFormTest::SetUp();
        AppSettings::set(QStringLiteral("api"), scripted.apiBase());
    }
    TestHttpServer scripted;
};

TEST_F(SportFormScriptedServerTest, CategoryReplyDuringAnUploadKeepsUploadGuarded)
{
    scripted.on("PUT", "/api/v5/foods_and_sports/select_exercise_category.json",
                ScriptedReply::envelope(20000, QVariantMap{{"exercise_category",
                                                            QVariantList{QVariantMap{{"category_id", 9}, {"name", "瑜伽"}}}}}));
    scripted.on("PUT", "/api/v5/foods_and_sports/upload_sport.json", ScriptedReply::envelope(20000, QVariantMap{}).after(800));
    DietAndSportsUploadSportViewController* form = openSport(sportRecord(
        {{"exercise_category_id", "43"}, {"category_name", QStringLiteral("球类运动")}, {"per_calorie", "350"},
         {"description", QStringLiteral("半场")}}));
    tapReveal(form, form->uploadButton());
    ASSERT_TRUE(form->isUploading());
    tapReveal(form, form->categoryLabel());
    SubmissionPickerPanel* panel = waitForPanel(form);
    ASSERT_TRUE(panel);
    auto* overlay = TestUi::find<LoadAnimationView>(form, "loadAnimationView");
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isAnimating()) << "the upload still runs under it";
    ASSERT_TRUE(TestUi::tap(panel->cancelButton()));
    TestUi::settle();
    EXPECT_TRUE(form->isUploading());
    form->uploadSport();
    ASSERT_TRUE(waitForPop(form));
    int uploads = 0;
    for (const RecordedRequest& request : scripted.requests())
        uploads += request.path.endsWith("upload_sport.json") ? 1 : 0;
    EXPECT_EQ(uploads, 1);
}

TEST_F(SportFormScriptedServerTest, EmptyListOpensAnEmptyPickerThatClosesAndIsAskedAgain)
{
    scripted.on("PUT", "/api/v5/foods_and_sports/select_exercise_category.json",
                ScriptedReply::envelope(20000, QVariantMap{{"exercise_category", QVariantList{}}}));
    DietAndSportsUploadSportViewController* form = openSport(sportRecord());
    tapReveal(form, form->categoryLabel());
    SubmissionPickerPanel* panel = waitForPanel(form);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->rows().isEmpty());
    ASSERT_TRUE(TestUi::tap(panel->sureButton()));
    TestUi::settle();
    EXPECT_EQ(form->pickerPanel(), nullptr);
    EXPECT_EQ(TestUi::text(form->categoryLabel()), "选择分类");
    tapReveal(form, form->categoryLabel());
    ASSERT_TRUE(waitForPanel(form));
    EXPECT_EQ(scripted.requests().size(), 2);
}

TEST_F(SportFormScriptedServerTest, ServerTextsWithoutLatinLettersAreShownAsSent)
{
    struct Case { QString message; QString shown; };
    const Case cases[] = {{QStringLiteral("分类[维护]中"), QStringLiteral("分类[维护]中")},
                          {QStringLiteral("Server busy"), QStringLiteral("亲，网络不给力哦！")}};
    DietAndSportsUploadSportViewController* form = openSport(sportRecord());
    for (const Case& c : cases) {
        scripted.on("PUT", "/api/v5/foods_and_sports/select_exercise_category.json",
                    ScriptedReply::envelope(50000, QVariant(), c.message));
        tapReveal(form, form->categoryLabel());
        ASSERT_TRUE(QTest::qWaitFor([] { return !TestUi::alertMessage().isEmpty(); }, 5000));
        EXPECT_EQ(takeAlert(), c.shown);
        EXPECT_EQ(form->pickerPanel(), nullptr);
    }
}
