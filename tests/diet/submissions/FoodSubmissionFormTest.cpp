// The food and dish form against the dev server: filling from the manual record, the type
// switch and its sections, the category lists, the checks, saving, and the upload road with its
// picture through the cloud store.
#include "SubmissionFormFixture.h"

#include "DevServerAdmin.h"

#include "account/ChoiceViewController.h"
#include "diet/submissions/DietAndSportFillInComponentViewController.h"
#include "diet/submissions/DietAndSportsAddRawMaterialsViewController.h"
#include "diet/submissions/DietAndSportsUploadFoodViewController.h"
#include "diet/submissions/SubmissionListSection.h"
#include "diet/submissions/SubmissionPickerPanel.h"
#include "diet/submissions/SubmissionPictureBlock.h"
#include "diet/submissions/TappableLabel.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "store/QuenvarUserDefault.h"
#include "ui/Destinations.h"
#include "ui/HeadImageCropper.h"
#include "ui/LoadAnimationView.h"

#include "support/Finger.h"
#include "support/FormScrolling.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

QVariantMap foodRecord(const QVariantMap& saved = {})
{
    QVariantMap record{{"id", "41"}, {"name", QStringLiteral("外婆红烧肉")}, {"calorie", "480"},
                       {"selected_flag", "0"}, {"upload_flag", "0"}, {"check_status", "0"}};
    if (!saved.isEmpty())
        record.insert("food", saved);
    return record;
}

QColor textColour(QWidget* widget)
{
    return widget->palette().color(QPalette::Text);
}

QColor labelColour(QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

QVariantList nutrients(int count)
{
    QVariantList list;
    for (int index = 0; index < count; ++index) {
        const QString id = QString::number(3 + index);
        list.append(QVariantMap{{"nutrition_id", id}, {"serial_number", id}, {"name", "营养" + id}, {"value", "1.5"},
                                {"unit", "克"}});
    }
    return list;
}

QVariantList materials(int count)
{
    QVariantList list;
    for (int index = 0; index < count; ++index)
        list.append(QVariantMap{{"name", QStringLiteral("材料%1").arg(index + 1)}, {"value", "100"}, {"unit", "g"}});
    return list;
}

QImage photo()
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(190, 90, 40));
    return image;
}

} // namespace

class FoodSubmissionFormTest : public SubmissionFormFixture
{
protected:
    DietAndSportsUploadFoodViewController* openFood(const QVariantMap& record, int height = 568,
                                                    const QString& foodId = QString())
    {
        QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(
            QVariantList{QVariantMap{{"id", "40"}, {"name", "早餐"}}, record});
        auto* form = new DietAndSportsUploadFoodViewController(record, 1, foodId);
        open(form, height);
        return form;
    }

    QVariantMap storedRecord() const
    {
        return QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord().value(1).toMap();
    }

    void tapReveal(DietAndSportsUploadFoodViewController* form, QWidget* target)
    {
        ASSERT_TRUE(FormScrolling::revealAndTap(form->scrollView(), target));
        TestUi::settle();
    }

    SubmissionPickerPanel* waitForPanel(DietAndSportsUploadFoodViewController* form)
    {
        (void)QTest::qWaitFor([form] { return form->pickerPanel() && form->pickerPanel()->isVisible(); }, 5000);
        return form->pickerPanel();
    }

    // Opens the category picker and confirms its first row.
    void chooseFirstCategory(DietAndSportsUploadFoodViewController* form)
    {
        tapReveal(form, form->categoryLabel());
        SubmissionPickerPanel* panel = waitForPanel(form);
        ASSERT_TRUE(panel);
        ASSERT_TRUE(TestUi::tap(panel->sureButton()));
        TestUi::settle();
    }

    void typeInto(DietAndSportsUploadFoodViewController* form, QWidget* field, const QString& text)
    {
        tapReveal(form, field);
        TestUi::type(field, text);
        TestUi::settle();
    }

    // Camera is left out: the album's picker takes the photo, the cropper confirms it.
    void pickPicture(ViewController* form, Button* pictureButton)
    {
        ASSERT_TRUE(TestUi::tap(pictureButton));
        ASSERT_EQ(TestUi::shownAlert()->buttonTitles(), QStringList({"拍照", "从相册中选取", "删除图片", "取消"}));
        TestUi::answerAlert(1);
        TestUi::settle();
        auto* picker = qobject_cast<ImagePickerController*>(window.topViewController());
        ASSERT_TRUE(picker);
        picker->pick(photo());
        HeadImageCropper* cropper = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (cropper = qobject_cast<HeadImageCropper*>(window.topViewController())); }, 20000));
        ASSERT_TRUE(TestUi::tap(cropper->confirmButton()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.topViewController() != cropper; }, 20000));
        TestUi::settle();
        (void)form;
    }

    void fillRequired(DietAndSportsUploadFoodViewController* form)
    {
        chooseFirstCategory(form);
        typeInto(form, form->heatField(), "480");
        typeInto(form, form->descriptionView(), QStringLiteral("肥而不腻"));
    }

    bool waitForPop(ViewController* form)
    {
        return QTest::qWaitFor([&] { return topScreen() != form; }, 8000);
    }
};

TEST_F(FoodSubmissionFormTest, FreshRecordShowsItsNameInGreyAndHintsAndSavesNoHint)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord());
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("外婆红烧肉"));
    EXPECT_TRUE(form->nameField()->isReadOnly());
    EXPECT_EQ(textColour(form->nameField()), QColor(128, 128, 128));
    EXPECT_EQ(TestUi::text(form->categoryLabel()), "选择分类");
    EXPECT_EQ(labelColour(form->categoryLabel()), QColor(204, 204, 204));
    EXPECT_EQ(TestUi::text(form->heatGradeLabel()), "选择等级");
    EXPECT_EQ(TestUi::text(form->nutrientLabel()), "填写成分");
    EXPECT_TRUE(form->descriptionView()->isPlaceholderShown());
    EXPECT_EQ(form->descriptionView()->placeholder(), "简单描述您的食物");
    EXPECT_FALSE(form->showNameSwitch()->isOn());
    EXPECT_EQ(form->rawMaterialsRow(), nullptr);
    EXPECT_EQ(qobject_cast<TextField*>(QApplication::focusWidget()), nullptr);
    EXPECT_NEAR(form->singleFoodButton()->backgroundColor().alphaF(), 0.2, 0.01);
    TestUi::saveScreenshot(&window, "food_submission_empty");

    tapReveal(form, form->saveButton());
    ASSERT_TRUE(waitForPop(form));
    const QVariantMap stored = storedRecord();
    EXPECT_EQ(stored.value("food").toMap(), (QVariantMap{{"name", QStringLiteral("外婆红烧肉")}, {"food_type", "0"}}));
    EXPECT_EQ(stored.value("calorie"), "480");  // the list's own keys pass through
    EXPECT_EQ(stored.value("upload_flag"), "0");
}

TEST_F(FoodSubmissionFormTest, FreshFormAtTheSmallHeight)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord(), 480);
    EXPECT_EQ(window.height(), 480);
    EXPECT_EQ(form->scrollView()->height(), 480 - 64);
    TestUi::saveScreenshot(&window, "food_submission_empty_480");
}

TEST_F(FoodSubmissionFormTest, SavedSingleFoodFillsBackWithItsCategory)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord(
        {{"name", QStringLiteral("外婆红烧肉")}, {"food_type", "0"}, {"food_category_id", "4"},
         {"category_name", QStringLiteral("肉蛋类")}, {"health_type", 2}, {"per_calorie", "480"},
         {"description", QStringLiteral("肥而不腻")}, {"user_show_flag", "1"}}));
    EXPECT_EQ(TestUi::text(form->categoryLabel()), QStringLiteral("肉蛋类"));
    EXPECT_EQ(labelColour(form->categoryLabel()), QColor(Qt::black));
    EXPECT_EQ(TestUi::text(form->heatGradeLabel()), "红灯");
    EXPECT_TRUE(form->heatGradeImage()->isVisible());
    EXPECT_EQ(form->heatField()->text(), "480");
    EXPECT_EQ(form->descriptionView()->text(), QStringLiteral("肥而不腻"));
    EXPECT_TRUE(form->showNameSwitch()->isOn());

    // Nothing more to fill: the saved entries pass every check and go as they were kept.
    tapReveal(form, form->uploadButton());
    ASSERT_TRUE(waitForPop(form)) << TestUi::alertMessage().toStdString();
    const QVariantList sent = submissions();
    ASSERT_EQ(sent.size(), 1);
    const QVariantMap entry = sent.first().toMap().value("entry").toMap();
    EXPECT_EQ(sent.first().toMap().value("kind"), "food");
    EXPECT_EQ(entry.value("food_category_id"), "4");
    EXPECT_EQ(entry.value("health_type"), "2");
    EXPECT_EQ(entry.value("user_show_flag"), "1");
    EXPECT_EQ(entry.value("food_history_id"), "41");
    EXPECT_FALSE(entry.contains("menu_category_id"));
    EXPECT_FALSE(entry.contains("local_image"));
    EXPECT_TRUE(requestsTo("get_upload_token").isEmpty());
    const QVariantMap stored = storedRecord();
    EXPECT_EQ(stored.value("upload_flag"), "1");
    EXPECT_EQ(stored.value("food_type"), "0");
}

TEST_F(FoodSubmissionFormTest, StoredGradeOutsideTheLightsShowsTheHint)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord({{"health_type", "7"}}));
    EXPECT_EQ(TestUi::text(form->heatGradeLabel()), "选择等级");
    EXPECT_FALSE(form->heatGradeImage()->isVisible());
    tapReveal(form, form->saveButton());
    ASSERT_TRUE(waitForPop(form));
    EXPECT_FALSE(storedRecord().value("food").toMap().contains("health_type"));
}

TEST_F(FoodSubmissionFormTest, SavedDishBuildsItsListsAndTheyCollapseAndExpand)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord(
        {{"food_type", "1"}, {"menu_category_id", "21"}, {"category_name", QStringLiteral("家常菜")},
         {"details", nutrients(7)}, {"materials", materials(3)}, {"food_practice", QStringLiteral("小火慢炖")}}));
    ASSERT_TRUE(form->rawMaterialsRow());
    EXPECT_TRUE(form->rawMaterialsRow()->isVisible());
    EXPECT_EQ(form->cookMethodView()->text(), QStringLiteral("小火慢炖"));
    EXPECT_EQ(TestUi::text(form->categoryLabel()), QStringLiteral("家常菜"));

    QWidget* nutrientRow = form->nutrientList()->table()->parentWidget();
    QWidget* description = form->descriptionView()->parentWidget();
    EXPECT_EQ(nutrientRow->height(), 140);
    EXPECT_EQ(form->rawMaterialsRow()->height(), 140);
    EXPECT_EQ(form->rawMaterialsRow()->y(), description->geometry().bottom() + 1 + 15);
    EXPECT_EQ(form->cookMethodRow()->y(), form->rawMaterialsRow()->geometry().bottom() + 1);

    // Seven nutrients expand to six rows that scroll; the sections below follow every change.
    const int descriptionTop = description->y();
    const int contentBefore = form->scrollView()->contentSize().height();
    tapReveal(form, form->nutrientList()->toggleButton());
    EXPECT_EQ(TestUi::text(form->nutrientList()->toggleButton()), "收起");
    EXPECT_EQ(nutrientRow->height(), 280);
    EXPECT_EQ(description->y(), descriptionTop + 140);
    EXPECT_EQ(form->scrollView()->contentSize().height(), contentBefore + 140);
    tapReveal(form, form->rawMaterialsList()->toggleButton());
    EXPECT_EQ(form->rawMaterialsRow()->height(), 175);
    EXPECT_EQ(form->showNameRow()->y(), form->cookMethodRow()->geometry().bottom() + 1 + 15);
    EXPECT_EQ(form->saveButton()->y(), form->showNameRow()->geometry().bottom() + 1 + 50);
    ASSERT_TRUE(FormScrolling::reveal(form->scrollView(), form->nutrientList()->toggleButton()));
    TestUi::saveScreenshot(&window, "food_submission_dish_lists_open");
    tapReveal(form, form->nutrientList()->toggleButton());
    EXPECT_EQ(nutrientRow->height(), 140);
    EXPECT_EQ(form->scrollView()->contentSize().height(), contentBefore + 35);
}

TEST_F(FoodSubmissionFormTest, DishWithListsOpenAtTheSmallHeight)
{
    DietAndSportsUploadFoodViewController* form = openFood(
        foodRecord({{"food_type", "1"}, {"details", nutrients(4)}, {"materials", materials(2)}}), 480);
    tapReveal(form, form->nutrientList()->toggleButton());
    ASSERT_TRUE(FormScrolling::reveal(form->scrollView(), form->cookMethodView()));
    TestUi::saveScreenshot(&window, "food_submission_dish_lists_open_480");
}

TEST_F(FoodSubmissionFormTest, TypeSwitchesClearTheCategoryMoveTheSectionsAndKeepTheDish)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord());
    chooseFirstCategory(form);
    EXPECT_EQ(TestUi::text(form->categoryLabel()), QStringLiteral("谷薯类"));

    tapReveal(form, form->dishButton());
    EXPECT_EQ(form->foodType(), "1");
    EXPECT_EQ(TestUi::text(form->categoryLabel()), "选择分类");
    ASSERT_TRUE(form->rawMaterialsRow());
    QWidget* description = form->descriptionView()->parentWidget();
    EXPECT_EQ(form->rawMaterialsRow()->y(), description->geometry().bottom() + 1 + 15);
    EXPECT_TRUE(form->cookMethodView()->text().isEmpty());
    typeInto(form, form->cookMethodView(), QStringLiteral("先焯水"));
    chooseFirstCategory(form);
    EXPECT_EQ(TestUi::text(form->categoryLabel()), QStringLiteral("家常菜"));

    tapReveal(form, form->singleFoodButton());
    EXPECT_EQ(TestUi::text(form->categoryLabel()), "选择分类");
    EXPECT_FALSE(form->rawMaterialsRow()->isVisible());
    EXPECT_EQ(form->showNameRow()->y(), description->geometry().bottom() + 1 + 15);
    EXPECT_EQ(form->saveButton()->y(), form->showNameRow()->geometry().bottom() + 1 + 50);

    tapReveal(form, form->dishButton());
    EXPECT_EQ(form->cookMethodView()->text(), QStringLiteral("先焯水"));
    EXPECT_TRUE(form->cookMethodRow()->isVisible());
    // Each list was asked once: the food list again from what the form kept.
    chooseFirstCategory(form);
    tapReveal(form, form->singleFoodButton());
    chooseFirstCategory(form);
    EXPECT_EQ(requestsTo("select_food_category").size(), 1);
    EXPECT_EQ(requestsTo("select_menu_category").size(), 1);
}

TEST_F(FoodSubmissionFormTest, PickerConfirmedAtOnceTakesTheFirstRowAndOpensAtItAgain)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord());
    tapReveal(form, form->heatGradeLabel());
    SubmissionPickerPanel* panel = waitForPanel(form);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->title(), "热量等级");
    EXPECT_EQ(panel->rows(), QStringList({"绿灯", "黄灯", "红灯"}));
    // Each grade in its own colour with its light beside it; the wheel draws the light.
    PickerView* wheel = panel->picker();
    EXPECT_EQ(wheel->colorForRow(0, 0), QColor(99, 201, 23));
    EXPECT_EQ(wheel->colorForRow(1, 0), QColor(255, 192, 40));
    EXPECT_EQ(wheel->colorForRow(2, 0), QColor(212, 41, 51));
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(wheel->imageForRow(row, 0).isNull()) << row;
    TestUi::settle();
    PickerColumn* column = wheel->column(0);
    const QImage drawn = column->grab().toImage();
    const int band = (column->height() - wheel->rowHeightPoints()) / 2;
    const QRect light = PickerView::imageRectForRow(QRect(0, band, column->width(), wheel->rowHeightPoints()));
    EXPECT_NE(drawn.pixelColor(light.center() * drawn.devicePixelRatio()), QColor(Qt::white))
        << "the chosen row's light is drawn";
    EXPECT_EQ(form->scrollView()->contentOffset(), QPointF(0, 0));
    TestUi::saveScreenshot(&window, "food_submission_picker_panel");
    ASSERT_TRUE(TestUi::tap(panel->sureButton()));
    TestUi::settle();
    EXPECT_EQ(TestUi::text(form->heatGradeLabel()), "绿灯");
    EXPECT_EQ(form->pickerPanel(), nullptr);

    tapReveal(form, form->categoryLabel());
    panel = waitForPanel(form);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->title(), "食物分类");
    EXPECT_EQ(panel->chosenRow(), 0);
    ASSERT_TRUE(TestUi::tap(panel->cancelButton()));
    TestUi::settle();
    EXPECT_EQ(TestUi::text(form->categoryLabel()), "选择分类");
}

TEST_F(FoodSubmissionFormTest, PickerPanelAtTheSmallHeight)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord(), 480);
    tapReveal(form, form->categoryLabel());
    ASSERT_TRUE(waitForPanel(form));
    TestUi::saveScreenshot(&window, "food_submission_picker_panel_480");
}

TEST_F(FoodSubmissionFormTest, UploadChecksComeInOrderAndTheHeatStaysWithinTheLimit)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord());
    tapReveal(form, form->uploadButton());
    EXPECT_EQ(takeAlert(), "请至少选择一种食物分类");
    chooseFirstCategory(form);
    tapReveal(form, form->uploadButton());
    EXPECT_EQ(takeAlert(), "请输入食物的热量");
    typeInto(form, form->heatField(), "0");
    tapReveal(form, form->uploadButton());
    EXPECT_EQ(takeAlert(), "请输入食物的热量");

    // Above 10000 the key is refused; taking digits away always works.
    form->heatField()->clear();
    typeInto(form, form->heatField(), "1000");
    TestUi::type(form->heatField(), "1");
    EXPECT_EQ(takeAlert(), "输入热量不能超过10000");
    EXPECT_EQ(form->heatField()->text(), "1000");
    TestUi::type(form->heatField(), "0");
    EXPECT_EQ(form->heatField()->text(), "10000");
    QTest::keyClick(form->heatField(), Qt::Key_Backspace);
    EXPECT_EQ(takeAlert(), "");
    EXPECT_EQ(form->heatField()->text(), "1000");

    // The hint is no description.
    tapReveal(form, form->uploadButton());
    EXPECT_EQ(takeAlert(), "请对您要上传的食物做一个简单的说明吧");
    typeInto(form, form->descriptionView(), QStringLiteral("外酥里嫩"));
    // The switch takes its tap although a tap on the form ends editing.
    tapReveal(form, form->showNameSwitch());
    EXPECT_TRUE(form->showNameSwitch()->isOn());
    tapReveal(form, form->uploadButton());
    ASSERT_TRUE(waitForPop(form)) << TestUi::alertMessage().toStdString();
    const QVariantMap entry = submissions().value(0).toMap().value("entry").toMap();
    EXPECT_EQ(entry.value("per_calorie"), "1000");
    EXPECT_EQ(entry.value("user_show_flag"), "1");
    EXPECT_EQ(entry.value("description"), QStringLiteral("外酥里嫩"));
}

TEST_F(FoodSubmissionFormTest, RecordWithoutNameIsAskedForItFirst)
{
    QVariantMap nameless = foodRecord();
    nameless.insert("name", QString());
    DietAndSportsUploadFoodViewController* form = openFood(nameless);
    tapReveal(form, form->uploadButton());
    EXPECT_EQ(takeAlert(), "请输入食物名称");
}

TEST_F(FoodSubmissionFormTest, DishWithPictureGoesTokenPutSubmissionAndKeepsTheAddress)
{
    const QVariantMap earlier = QVariantMap{{"food_type", "1"}, {"details", nutrients(2)}, {"materials", materials(2)}};
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord(earlier));
    pickPicture(form, TestUi::find<Button>(form, "uploadImageButton"));
    EXPECT_TRUE(form->pictureBlock()->hasPicture());
    EXPECT_EQ(form->pictureBlock()->picture().size(), QSize(320, 320));
    fillRequired(form);
    typeInto(form, form->cookMethodView(), QStringLiteral("大火收汁"));
    tapReveal(form, form->uploadButton());
    ASSERT_TRUE(waitForPop(form)) << TestUi::alertMessage().toStdString();

    QStringList road;
    for (const QString& line : log) {
        if (line.contains("get_upload_token") || line.contains("/upload ") || line.contains("upload_menu"))
            road.append(line.section(' ', 0, 1));
    }
    EXPECT_EQ(road, QStringList({"PUT /api/v5/commons/get_upload_token.json", "POST /upload",
                                 "PUT /api/v5/foods_and_sports/upload_menu.json"}));
    const QVariantMap sent = submissions().value(0).toMap();
    EXPECT_EQ(sent.value("kind"), "menu");
    const QVariantMap entry = sent.value("entry").toMap();
    const QString key = entry.value("local_image").toString();
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(entry.value("menu_category_id"), "21");
    EXPECT_EQ(entry.value("food_practice"), QStringLiteral("大火收汁"));
    EXPECT_EQ(entry.value("nutrition").toList(), nutrients(2));
    EXPECT_EQ(entry.value("menu_materials").toList(), materials(2));

    const QVariantMap saved = storedRecord().value("food").toMap();
    EXPECT_TRUE(saved.value("local_image").toString().startsWith("http://127.0.0.1"));
    EXPECT_TRUE(saved.value("local_image").toString().endsWith(key));
    EXPECT_EQ(storedRecord().value("food_type"), "1");
}

TEST_F(FoodSubmissionFormTest, NewAttemptCarriesTheRejectedSubmissionsId)
{
    DietAndSportsUploadFoodViewController* first = openFood(foodRecord());
    fillRequired(first);
    tapReveal(first, first->uploadButton());
    ASSERT_TRUE(waitForPop(first));
    const QString id = submissions().value(0).toMap().value("id").toString();
    ASSERT_TRUE(DevServerAdmin(server->context()).reviewSubmission(id.toLongLong(), false, QStringLiteral("热量有误")).done);

    DietAndSportsUploadFoodViewController* again = openFood(storedRecord(), 568, id);
    tapReveal(again, again->uploadButton());
    ASSERT_TRUE(waitForPop(again)) << TestUi::alertMessage().toStdString();
    ASSERT_EQ(submissions().size(), 1);
    EXPECT_EQ(submissions().value(0).toMap().value("entry").toMap().value("id"), id);

    // Another account's submission cannot be replaced.
    DietAndSportsUploadFoodViewController* stranger = openFood(storedRecord(), 568, "999");
    tapReveal(stranger, stranger->uploadButton());
    ASSERT_TRUE(QTest::qWaitFor([] { return !TestUi::alertMessage().isEmpty(); }, 5000));
    EXPECT_EQ(takeAlert(), "无权操作该用户！");
    EXPECT_EQ(topScreen(), stranger);
}

TEST_F(FoodSubmissionFormTest, RefusedTokenPutsNothingAndSubmitsNothing)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord());
    pickPicture(form, TestUi::find<Button>(form, "uploadImageButton"));
    fillRequired(form);
    signUp(QStringLiteral("never-issued"));
    tapReveal(form, form->uploadButton());
    ASSERT_TRUE(QTest::qWaitFor([] { return !TestUi::alertMessage().isEmpty(); }, 5000));
    EXPECT_EQ(takeAlert(), "请先登录！");
    EXPECT_TRUE(requestsTo("POST /upload").isEmpty());
    EXPECT_TRUE(submissions().isEmpty());
    EXPECT_EQ(topScreen(), form);
    EXPECT_FALSE(form->isUploading());
}

TEST_F(FoodSubmissionFormTest, FailedPutStopsTheRoadAndKeepsTheEntries)
{
    breakCloudStore();
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord());
    pickPicture(form, TestUi::find<Button>(form, "uploadImageButton"));
    fillRequired(form);
    tapReveal(form, form->uploadButton());
    ASSERT_TRUE(QTest::qWaitFor([] { return !TestUi::alertMessage().isEmpty(); }, 5000));
    EXPECT_EQ(takeAlert(), "图片上传失败，请重试！");
    EXPECT_TRUE(requestsTo("upload_food").isEmpty());
    EXPECT_TRUE(submissions().isEmpty());
    EXPECT_EQ(topScreen(), form);
    EXPECT_EQ(form->heatField()->text(), "480");
    EXPECT_TRUE(form->pictureBlock()->hasPicture());
    EXPECT_FALSE(storedRecord().contains("food"));
}

TEST_F(FoodSubmissionFormTest, SessionTakenOverSignsOutToTheSignInScreen)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord());
    fillRequired(form);
    signInElsewhere();
    tapReveal(form, form->uploadButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.rootViewController() != stack; }, 5000));
    EXPECT_TRUE(submissions().isEmpty());
    EXPECT_NE(TestUi::alertMessages().indexOf(QStringLiteral("您的账号已在另外一台设备上登录，请重新登录！")), -1);
}

TEST_F(FoodSubmissionFormTest, SaveAndUploadDoNothingWhileAnUploadRuns)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord());
    pickPicture(form, TestUi::find<Button>(form, "uploadImageButton"));
    fillRequired(form);
    tapReveal(form, form->uploadButton());
    ASSERT_TRUE(form->isUploading());
    form->uploadFood();
    form->saveFood();
    ASSERT_TRUE(waitForPop(form));
    EXPECT_EQ(requestsTo("get_upload_token").size(), 1);
    EXPECT_EQ(submissions().size(), 1);
}

TEST_F(FoodSubmissionFormTest, DeletingThePictureAlsoForgetsTheSavedAddress)
{
    DietAndSportsUploadFoodViewController* form =
        openFood(foodRecord({{"local_image", QStringLiteral("http://127.0.0.1:%1/files/gone").arg(port)}}));
    EXPECT_TRUE(form->pictureBlock()->hasPicture());
    ASSERT_TRUE(TestUi::tap(TestUi::find<Button>(form, "uploadImageButton")));
    TestUi::answerAlert(2);
    TestUi::settle();
    EXPECT_FALSE(form->pictureBlock()->hasPicture());
    tapReveal(form, form->saveButton());
    ASSERT_TRUE(waitForPop(form));
    EXPECT_FALSE(storedRecord().value("food").toMap().contains("local_image"));
}

TEST_F(FoodSubmissionFormTest, SaveFindsTheRecordByIdAndReportsARecordThatIsGone)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord());
    // The list lost its first record while the form was open: the row no longer points at it.
    QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(QVariantList{foodRecord()});
    tapReveal(form, form->saveButton());
    ASSERT_TRUE(waitForPop(form));
    const QVariantList list = QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord();
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list.first().toMap().contains("food"));

    DietAndSportsUploadFoodViewController* orphan = openFood(foodRecord());
    QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(QVariantList{QVariantMap{{"id", "40"}}});
    tapReveal(orphan, orphan->saveButton());
    EXPECT_EQ(takeAlert(), "保存失败，请重试！");
    EXPECT_EQ(topScreen(), orphan);
    EXPECT_EQ(QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord().size(), 1);
}

TEST_F(FoodSubmissionFormTest, NutrientPageResultFillsTheListSection)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord());
    tapReveal(form, form->nutrientLabel());
    auto* page = qobject_cast<DietAndSportFillInComponentViewController*>(topScreen());
    ASSERT_TRUE(page);
    TestUi::settle();
    auto* first = page->tableView()->cellForRow({0, 0});
    ASSERT_TRUE(first);
    auto* field = first->findChild<TextField*>("valueTextField");
    ASSERT_TRUE(TestUi::tap(field));
    TestUi::type(field, "12.5");
    ASSERT_TRUE(TestUi::tap(page->sureButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == form; }, 20000));
    TestUi::settle();
    ASSERT_EQ(form->nutrientList()->items().size(), 1);
    EXPECT_EQ(form->nutrientList()->table()->parentWidget()->height(), 70);
    EXPECT_EQ(form->nutrientList()->table()->cellForRow({0, 0})->detailTextLabel()->text(), "12.5克");
}

TEST_F(FoodSubmissionFormTest, RawMaterialsLeftByBackStayInTheFormsList)
{
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord());
    tapReveal(form, form->dishButton());
    tapReveal(form, form->rawMaterialsLabel());
    auto* page = qobject_cast<DietAndSportsAddRawMaterialsViewController*>(topScreen());
    ASSERT_TRUE(page);
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(page->nameTextField()));
    TestUi::type(page->nameTextField(), QStringLiteral("五花肉"));
    ASSERT_TRUE(TestUi::tap(page->valueTextField()));
    TestUi::type(page->valueTextField(), "500");
    ASSERT_TRUE(TestUi::tap(page->addButton()));
    TestUi::settle();
    page->back();
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == form; }, 20000));
    tapReveal(form, form->saveButton());
    ASSERT_TRUE(waitForPop(form));
    EXPECT_EQ(storedRecord().value("food").toMap().value("materials").toList(),
              (QVariantList{QVariantMap{{"name", QStringLiteral("五花肉")}, {"value", "500"}, {"unit", "g"}}}));
}

TEST_F(FoodSubmissionFormTest, OpensByClassNameThroughThePlanPages)
{
    QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(QVariantList{foodRecord()});
    ViewController* page = Destinations::planPage.make(
        "DietAndSportsUploadFoodViewController", {{"oneManuallyAddRecord", foodRecord()}, {"row", 0}});
    auto* form = qobject_cast<DietAndSportsUploadFoodViewController*>(page);
    ASSERT_TRUE(form);
    open(form);
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("外婆红烧肉"));
    EXPECT_EQ(form->navigationItem()->title(), "上传食物");
}

// A scripted server: the upload's reply can be held back while a category list comes.
class FoodFormScriptedServerTest : public FoodSubmissionFormTest
{
protected:
    void SetUp() override
    {
        FoodSubmissionFormTest::SetUp();
        AppSettings::set(QStringLiteral("api"), scripted.apiBase());
    }
    TestHttpServer scripted;
};

TEST_F(FoodFormScriptedServerTest, CategoryReplyDuringAnUploadLeavesTheUploadsOverlayTurning)
{
    scripted.on("PUT", "/api/v5/foods_and_sports/select_food_category.json",
                ScriptedReply::envelope(20000, QVariantMap{{"food_category",
                                                            QVariantList{QVariantMap{{"category_id", 4}, {"name", "肉蛋类"}}}}}));
    scripted.on("PUT", "/api/v5/foods_and_sports/upload_food.json", ScriptedReply::envelope(20000, QVariantMap{}).after(800));
    DietAndSportsUploadFoodViewController* form = openFood(foodRecord(
        {{"name", QStringLiteral("外婆红烧肉")}, {"food_type", "0"}, {"food_category_id", "4"},
         {"category_name", QStringLiteral("肉蛋类")}, {"health_type", 2}, {"per_calorie", "480"},
         {"description", QStringLiteral("肥而不腻")}}));
    tapReveal(form, form->uploadButton());
    ASSERT_TRUE(form->isUploading());
    tapReveal(form, form->categoryLabel());
    SubmissionPickerPanel* panel = waitForPanel(form);
    ASSERT_TRUE(panel) << "the category list came while the upload was out";
    auto* overlay = TestUi::find<LoadAnimationView>(form, "loadAnimationView");
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(form->isUploading());
    EXPECT_TRUE(overlay->isAnimating()) << "the upload still runs under it";
    ASSERT_TRUE(TestUi::tap(panel->cancelButton()));
    ASSERT_TRUE(waitForPop(form));
    int uploads = 0;
    for (const RecordedRequest& request : scripted.requests())
        uploads += request.path.endsWith("upload_food.json") ? 1 : 0;
    EXPECT_EQ(uploads, 1);
}
