// A manual food record sent to the library against the dev server program: the form opens by
// its class name as the manual-record list opens it, the user fills it as a dish with a picture
// and uploads; the server keeps the submission with the stored picture's key, the picture is
// served under the address the record keeps, and the record is marked as submitted. A sport
// submission whose answer comes late marks its record all the same when the form was left before,
// and one whose answer never reached an app killed on its way shows as submitted once the app is
// started again: the list is not offered for a second upload.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"
#include "SqliteFileQuery.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClientForDietAndSport.h"
#include "diet/submissions/DietAndSportsUploadFoodViewController.h"
#include "diet/submissions/DietAndSportsUploadSportViewController.h"
#include "diet/submissions/DietAndSportsAddRawMaterialsViewController.h"
#include "diet/rules/UnansweredSubmissions.h"
#include "diet/submissions/SubmissionPickerPanel.h"
#include "diet/submissions/TappableLabel.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "platform/kit/Window.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/Destinations.h"
#include "ui/HeadImageCropper.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/ClientCompletionRecorder.h"
#include "support/FormScrolling.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QImage fetchSubmittedPicture(const QString& url)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000))
        return {};
    const QImage image = QImage::fromData(reply->readAll(), "JPEG");
    reply->deleteLater();
    return image;
}

// The sport record list's one row's button, once it shows.
Button* uploadButtonOfTheRow(ViewController* list)
{
    Button* button = nullptr;
    (void)QTest::qWaitFor([&] { return (button = TestUi::find<Button>(list, "uploadButton")) && button->isVisible(); }, 5000);
    return button;
}

// Fills the sport form and taps "上传".
void fillAndUpload(DietAndSportsUploadSportViewController* form)
{
    const auto tapReveal = [&](QWidget* target) {
        ASSERT_TRUE(FormScrolling::revealAndTap(form->scrollView(), target));
        TestUi::settle();
    };
    tapReveal(form->categoryLabel());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->pickerPanel() && form->pickerPanel()->isVisible(); }, 5000));
    ASSERT_TRUE(TestUi::tap(form->pickerPanel()->sureButton()));
    TestUi::settle();
    tapReveal(form->heatField());
    TestUi::type(form->heatField(), "12");
    tapReveal(form->descriptionView());
    TestUi::type(form->descriptionView(), QStringLiteral("双脚跳"));
    tapReveal(form->uploadButton());
}

} // namespace

class FoodSubmissionRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        AppSettings::set(QStringLiteral("cloud-upload"), server->uploadUrl());
        QuenvarDB().createDataBase();
        const QVariantMap user = signUpOnDevServer({{"user_name", "13700137000"}, {"password", "pw-1357"},
                                                    {"account_name", QStringLiteral("小厨")}, {"birthday", "1988-08-08"},
                                                    {"height", "175"}, {"gender", "1"}, {"waistline", "0"},
                                                    {"hip", "0"}, {"avatar_have_flag", "0"}});
        ASSERT_FALSE(user.isEmpty());
        SignedInAccountStore::store(user, {});
        ASSERT_FALSE(DBUser().getUserSession().isEmpty());

        window = std::make_unique<Window>();
        navigation = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
    }

    void TearDown() override
    {
        window.reset();
        TestUi::settle();
    }

    // A sport the user typed in, kept on the server as the list saves it; then the sport list, at
    // its first opening of this sign-in.
    void openSportListWithItsFirstRecord(QPointer<ViewController>& list)
    {
        ClientCompletionRecorder saved;
        QVariantMap manual{{"sport_history_params", QVariantList{QVariantMap{{"name", QStringLiteral("跳绳")},
                                                                             {"code", "aerobic"}, {"calorie", "300"}}}}};
        QuenvarClientForDietAndSport::sharedClient()->dietAndSports_saveOneManuallyAddSportRecord(manual, saved.block());
        ASSERT_TRUE(saved.wait());
        ASSERT_FALSE(saved.error());
        UserDefaults::standard().setObject(QStringLiteral("7"), QStringLiteral("dietAndSportsCurrentSelectedType"));
        list = Destinations::planPage.make("DietAndSportsManuallyAddViewController", {{"title", QStringLiteral("运动")}});
        navigation->pushViewController(list, false);
    }

    void tapReveal(DietAndSportsUploadFoodViewController* form, QWidget* target)
    {
        ASSERT_TRUE(FormScrolling::revealAndTap(form->scrollView(), target));
        TestUi::settle();
    }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
};

TEST_F(FoodSubmissionRoadTest, DishWithPictureIsSubmittedAndTheRecordMarked)
{
    const QVariantMap record{{"id", "88"}, {"name", QStringLiteral("番茄炒蛋")}, {"calorie", "160"},
                             {"selected_flag", "0"}, {"upload_flag", "0"}, {"check_status", "0"}};
    QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(QVariantList{record});
    auto* form = qobject_cast<DietAndSportsUploadFoodViewController*>(Destinations::planPage.make(
        "DietAndSportsUploadFoodViewController", {{"oneManuallyAddRecord", record}, {"row", 0}}));
    ASSERT_TRUE(form);
    navigation->pushViewController(form, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() == form && form->isVisible(); }, 3000));
    TestUi::settle();

    // The picture: the album's photo, cut square.
    ASSERT_TRUE(TestUi::tap(TestUi::find<Button>(form, "uploadImageButton")));
    TestUi::answerAlert(1);
    TestUi::settle();
    auto* picker = qobject_cast<ImagePickerController*>(window->topViewController());
    ASSERT_TRUE(picker);
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(QColor(220, 60, 40));
    picker->pick(photo);
    HeadImageCropper* cropper = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (cropper = qobject_cast<HeadImageCropper*>(window->topViewController())); }, 3000));
    ASSERT_TRUE(TestUi::tap(cropper->confirmButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->topViewController() != cropper; }, 3000));
    TestUi::settle();

    // A dish, its category from the server's list, the heat and the description.
    tapReveal(form, form->dishButton());
    tapReveal(form, form->categoryLabel());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->pickerPanel() && form->pickerPanel()->isVisible(); }, 5000));
    EXPECT_EQ(form->pickerPanel()->title(), "菜肴分类");
    ASSERT_TRUE(TestUi::tap(form->pickerPanel()->sureButton()));
    TestUi::settle();
    tapReveal(form, form->heatField());
    TestUi::type(form->heatField(), "160");
    tapReveal(form, form->descriptionView());
    TestUi::type(form->descriptionView(), QStringLiteral("酸甜可口"));
    TestUi::settle();

    // A raw material from its page, saved back to the form.
    tapReveal(form, form->rawMaterialsLabel());
    auto* page = qobject_cast<DietAndSportsAddRawMaterialsViewController*>(navigation->topViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible(); }, 3000));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(page->nameTextField()));
    TestUi::type(page->nameTextField(), QStringLiteral("鸡蛋"));
    ASSERT_TRUE(TestUi::tap(page->valueTextField()));
    TestUi::type(page->valueTextField(), "120");
    ASSERT_TRUE(TestUi::tap(page->addButton()));
    ASSERT_TRUE(TestUi::tap(page->saveButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() == form; }, 3000));
    TestUi::settle();

    tapReveal(form, form->uploadButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() != form; }, 10000))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();

    const QVariantMap stored = QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord().value(0).toMap();
    EXPECT_EQ(stored.value("upload_flag"), "1");
    EXPECT_EQ(stored.value("food_type"), "1");
    const QVariantMap saved = stored.value("food").toMap();
    EXPECT_EQ(saved.value("materials").toList().size(), 1);
    const QString address = saved.value("local_image").toString();
    ASSERT_FALSE(address.isEmpty());
    EXPECT_EQ(fetchSubmittedPicture(address).size(), QSize(320, 320));
    const QString log = server->log();
    const qsizetype token = log.indexOf("get_upload_token.json -> 20000");
    const qsizetype put = log.indexOf("POST /upload -> 20000");
    const qsizetype menu = log.indexOf("upload_menu.json -> 20000");
    EXPECT_GE(token, 0);
    EXPECT_GT(put, token);
    EXPECT_GT(menu, put);
}

TEST_F(FoodSubmissionRoadTest, TheSubmittedRecordShowsItsReviewStateAsTheKeeperReviewsIt)
{
    // A food the user typed in, kept on the server as the manual-record list saves it.
    ClientCompletionRecorder saved;
    QVariantMap manual{{"food_history_params", QVariantList{QVariantMap{{"name", QStringLiteral("玉米饼")},
                                                                        {"code", "breakfast"}, {"calorie", "210"}}}}};
    QuenvarClientForDietAndSport::sharedClient()->dietAndSports_saveOneManuallyAddFoodRecord(manual, saved.block());
    ASSERT_TRUE(saved.wait());
    ASSERT_FALSE(saved.error()) << saved.error()->domain().toStdString();
    const QString recordId = saved.result().toMap().value("data_id_ary").toList().value(0).toString();
    ASSERT_FALSE(recordId.isEmpty());
    // Sent for review with the form.
    const QVariantMap record{{"id", recordId}, {"name", QStringLiteral("玉米饼")}, {"calorie", "210"}, {"selected_flag", "0"},
                             {"upload_flag", "0"}, {"check_status", "0"}};
    QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(QVariantList{record});
    auto* form = qobject_cast<DietAndSportsUploadFoodViewController*>(Destinations::planPage.make(
        "DietAndSportsUploadFoodViewController", {{"oneManuallyAddRecord", record}, {"row", 0}}));
    ASSERT_TRUE(form);
    navigation->pushViewController(form, false);
    TestUi::settle();
    tapReveal(form, form->categoryLabel());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->pickerPanel() && form->pickerPanel()->isVisible(); }, 5000));
    ASSERT_TRUE(TestUi::tap(form->pickerPanel()->sureButton()));
    TestUi::settle();
    tapReveal(form, form->heatField());
    TestUi::type(form->heatField(), "210");
    tapReveal(form, form->descriptionView());
    TestUi::type(form->descriptionView(), QStringLiteral("粗粮做的饼"));
    tapReveal(form, form->uploadButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() != form; }, 10000))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();
    const QRegularExpressionMatch sent =
        QRegularExpression(QStringLiteral("food submission (\\d+) under review")).match(server->log());
    ASSERT_TRUE(sent.hasMatch()) << server->log().toStdString();

    // The manual-record list, as the server lists it at its first opening: the row's button now
    // reads "查看状态" and asks the server.
    ViewController* list = Destinations::planPage.make("DietAndSportsManuallyAddViewController", {{"title", QStringLiteral("食物")}});
    navigation->pushViewController(list, false);
    TestUi::settle();
    auto status = [&] {
        Button* button = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (button = TestUi::find<Button>(list, "uploadButton")) && button->isVisible(); }, 5000));
        if (!button)
            return QString();
        EXPECT_EQ(button->title(), QStringLiteral("查看状态"));
        TestUi::tap(button);
        (void)QTest::qWaitFor([] { return !TestUi::alertMessage().isEmpty(); }, 10000);
        const QString shown = TestUi::alertMessage();
        return shown;
    };
    EXPECT_EQ(status(), QStringLiteral("您提交的食物正在审核中，请耐心等待。。。")) << server->log().toStdString();
    TestUi::saveScreenshot(window.get(), QStringLiteral("e2e_submission_under_review"));
    TestUi::dismissAlerts();

    // The keeper refuses it with the dev-server program's command: the user reads why.
    QProcess keeper;
    keeper.start(QStringLiteral(QUENVAR_DEVSERVER_PROGRAM),
                 {QStringLiteral("--data"), data.path(), QStringLiteral("--refuse-submission"), sent.captured(1),
                  QStringLiteral("--reason"), QStringLiteral("热量与同类食物相差太大")});
    ASSERT_TRUE(keeper.waitForFinished(10000));
    ASSERT_EQ(keeper.exitCode(), 0) << keeper.readAllStandardError().toStdString();
    EXPECT_EQ(status(), QStringLiteral("热量与同类食物相差太大"));
    TestUi::dismissAlerts();

    keeper.start(QStringLiteral(QUENVAR_DEVSERVER_PROGRAM),
                 {QStringLiteral("--data"), data.path(), QStringLiteral("--accept-submission"), sent.captured(1)});
    ASSERT_TRUE(keeper.waitForFinished(10000));
    ASSERT_EQ(keeper.exitCode(), 0) << keeper.readAllStandardError().toStdString();
    EXPECT_EQ(status(), QStringLiteral("您提交的食物已经审核通过了，可以到食物库搜索并添加啦！"));
    TestUi::dismissAlerts();
}

TEST_F(FoodSubmissionRoadTest, LeavingTheFormDuringALateUploadStillMarksTheRecord)
{
    server->setReplyDelay(400, {QStringLiteral("upload_sport")});
    ASSERT_TRUE(server->restart()) << server->log().toStdString();
    const QVariantMap record{{"id", "17"}, {"name", QStringLiteral("跳绳")}, {"calorie", "300"}, {"upload_flag", "0"}};
    QuenvarUserDefault::saveDietAndSportsManuallyAddSportRecord(QVariantList{record});
    QPointer<DietAndSportsUploadSportViewController> form = new DietAndSportsUploadSportViewController(record, 0);
    navigation->pushViewController(form, false);
    TestUi::settle();
    fillAndUpload(form);
    ASSERT_TRUE(form->isUploading());

    // Back before the answer.
    ASSERT_TRUE(TestUi::tap(form->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 5000));
    const auto stored = [] { return QuenvarUserDefault::getDietAndSportsManuallyAddSportRecord().value(0).toMap(); };
    EXPECT_EQ(stored().value("upload_flag"), "0") << "the answer is still on its way";
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored().value("upload_flag") == QStringLiteral("1"); }, 10000));
    EXPECT_EQ(querySqliteFile(data.filePath(QStringLiteral("devserver.sqlite")),
                              "SELECT kind, history_id FROM library_submissions"),
              (QList<QStringList>{{"sport", "17"}}));
    const QVariantMap kept = stored().value("sport").toMap();
    EXPECT_EQ(kept.value("per_calorie"), "12");
    EXPECT_EQ(kept.value("description"), QStringLiteral("双脚跳"));
    EXPECT_EQ(TestUi::shownAlert(), nullptr) << "nothing shows over the screen the person went back to";
}

TEST_F(FoodSubmissionRoadTest, TheListFollowsASubmissionAnsweredAfterItsFormWasLeftAndSendsNoSecond)
{
    server->setReplyDelay(1500, {QStringLiteral("upload_sport")});
    ASSERT_TRUE(server->restart()) << server->log().toStdString();
    QPointer<ViewController> list;
    ASSERT_NO_FATAL_FAILURE(openSportListWithItsFirstRecord(list));
    Button* button = uploadButtonOfTheRow(list);
    ASSERT_TRUE(button);
    ASSERT_EQ(button->title(), QStringLiteral("上传"));

    // The form from the row, sent, and back before the answer.
    ASSERT_TRUE(TestUi::tap(button));
    QPointer<DietAndSportsUploadSportViewController> form;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (form = qobject_cast<DietAndSportsUploadSportViewController*>(navigation->topViewController())); }, 5000));
    TestUi::settle();
    fillAndUpload(form);
    ASSERT_TRUE(form->isUploading());
    ASSERT_TRUE(TestUi::tap(form->navigationItem()->leftBarButtonItem()->customView()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isNull() && navigation->topViewController() == list; }, 5000));
    TestUi::settle();

    // While the answer is out the row offers no second form.
    button = uploadButtonOfTheRow(list);
    ASSERT_TRUE(button);
    if (button->title() == QStringLiteral("上传")) {
        ASSERT_TRUE(TestUi::tap(button));
        (void)QTest::qWaitFor([] { return !TestUi::alertMessage().isEmpty(); }, 5000);
        EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("您提交的运动正在审核中，请耐心等待。。。"));
        TestUi::dismissAlerts();
        EXPECT_EQ(navigation->topViewController(), list.data());
    }

    // The answer comes while the list is on screen: its row shows the submission at once.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        Button* shown = TestUi::find<Button>(list, "uploadButton");
        return shown && shown->title() == QStringLiteral("查看状态");
    }, 10000));
    TestUi::saveScreenshot(window.get(), QStringLiteral("e2e_submission_answered_after_the_form"));
    button = uploadButtonOfTheRow(list);
    ASSERT_TRUE(TestUi::tap(button));
    (void)QTest::qWaitFor([] { return !TestUi::alertMessage().isEmpty(); }, 10000);
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("您提交的运动正在审核中，请耐心等待。。。"));
    TestUi::dismissAlerts();
    EXPECT_EQ(navigation->topViewController(), list.data());
    const QVariantMap record = QuenvarUserDefault::getDietAndSportsManuallyAddSportRecord().value(0).toMap();
    const QList<QStringList> stored{{"sport", record.value("id").toString()}};
    EXPECT_EQ(querySqliteFile(data.filePath(QStringLiteral("devserver.sqlite")),
                              "SELECT kind, history_id FROM library_submissions"),
              stored);

    // A form sent for the record all the same (a phone that never heard the answer, say): the
    // server says why it refuses and keeps nothing more.
    QPointer<DietAndSportsUploadSportViewController> again = new DietAndSportsUploadSportViewController(record, 0);
    navigation->pushViewController(again, false);
    TestUi::settle();
    fillAndUpload(again);
    (void)QTest::qWaitFor([] { return !TestUi::alertMessage().isEmpty(); }, 10000);
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("该记录正在审核中，请勿重复上传！"));
    TestUi::saveScreenshot(window.get(), QStringLiteral("e2e_submission_sent_twice"));
    TestUi::dismissAlerts();
    EXPECT_EQ(navigation->topViewController(), again.data());
    EXPECT_EQ(querySqliteFile(data.filePath(QStringLiteral("devserver.sqlite")),
                              "SELECT kind, history_id FROM library_submissions"),
              stored);
}

TEST_F(FoodSubmissionRoadTest, AnAppKilledBeforeTheAnswerShowsTheRecordSubmittedWhenStartedAgain)
{
    QPointer<ViewController> list;
    ASSERT_NO_FATAL_FAILURE(openSportListWithItsFirstRecord(list));
    Button* button = uploadButtonOfTheRow(list);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->title(), QStringLiteral("上传"));
    navigation->popViewController(false);
    TestUi::settle();
    const auto stored = [] { return QuenvarUserDefault::getDietAndSportsManuallyAddSportRecord().value(0).toMap(); };
    ASSERT_EQ(stored().value("upload_flag"), "0");
    UserDefaults::standard().synchronize();

    // The app, in a process of its own on this home, uploads the record from the list and dies
    // as the server's answer arrives.
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENVAR_KILL_AT"), QStringLiteral("server-change-answered"));
    environment.insert(QStringLiteral("QUENVAR_KILLED_APP_HOME"), AppHome::path());
    environment.insert(QStringLiteral("QUENVAR_KILLED_APP_API"), server->apiBase());
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=KilledSubmittingApp.DISABLED_UploadsTheFirstSport")});
    ASSERT_TRUE(app.waitForFinished(30000));
    ASSERT_EQ(app.exitStatus(), QProcess::CrashExit) << app.readAll().toStdString();
    const QString database = data.filePath(QStringLiteral("devserver.sqlite"));
    const QList<QStringList> submissions{{"sport", stored().value("id").toString()}};
    ASSERT_EQ(querySqliteFile(database, "SELECT kind, history_id FROM library_submissions"), submissions)
        << server->log().toStdString();
    EXPECT_EQ(stored().value("upload_flag"), "0") << "the answer never reached the file";

    // Started again: the list shows the record as submitted, and its button asks the server
    // for the review state instead of opening a second form.
    UserDefaults::standard().synchronize();
    list = Destinations::planPage.make("DietAndSportsManuallyAddViewController", {{"title", QStringLiteral("运动")}});
    navigation->pushViewController(list, false);
    TestUi::settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored().value("upload_flag") == QStringLiteral("1"); }, 10000))
        << "still " << stored().value("upload_flag").toString().toStdString();
    EXPECT_EQ(stored().value("check_status"), "1");
    EXPECT_EQ(stored().value("name"), QStringLiteral("跳绳"));
    button = uploadButtonOfTheRow(list);
    ASSERT_TRUE(button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->title() == QStringLiteral("查看状态"); }, 5000))
        << button->title().toStdString();
    TestUi::saveScreenshot(window.get(), QStringLiteral("e2e_submission_settled_after_a_kill"));
    ASSERT_TRUE(TestUi::tap(button));
    (void)QTest::qWaitFor([] { return !TestUi::alertMessage().isEmpty(); }, 10000);
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("您提交的运动正在审核中，请耐心等待。。。"));
    TestUi::dismissAlerts();
    EXPECT_EQ(navigation->topViewController(), list.data());
    EXPECT_EQ(querySqliteFile(database, "SELECT kind, history_id FROM library_submissions"), submissions);
    EXPECT_TRUE(UnansweredSubmissions::noted(UnansweredSubmissions::Kind::Sport).isEmpty());

    // Settled once: the next opening reads the file only.
    navigation->popViewController(false);
    TestUi::settle();
    const int listed = server->log().count(QStringLiteral("get_history_for_sport.json"));
    list = Destinations::planPage.make("DietAndSportsManuallyAddViewController", {{"title", QStringLiteral("运动")}});
    navigation->pushViewController(list, false);
    button = uploadButtonOfTheRow(list);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->title(), QStringLiteral("查看状态"));
    EXPECT_EQ(server->log().count(QStringLiteral("get_history_for_sport.json")), listed);
}

// Only as the app the test above kills: in a process of its own, on that test's home and server,
// the sport list's first record is uploaded with its form until the kill point ends it.
TEST(KilledSubmittingApp, DISABLED_UploadsTheFirstSport)
{
    const QString home = qEnvironmentVariable("QUENVAR_KILLED_APP_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "started by the test that kills it";
    AppHome::setPath(home);
    AppSettings::set(QStringLiteral("api"), qEnvironmentVariable("QUENVAR_KILLED_APP_API"));
    Window window;
    auto* navigation = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
    window.setRootViewController(navigation);
    window.show();
    TestUi::settle();
    ViewController* list =
        Destinations::planPage.make("DietAndSportsManuallyAddViewController", {{"title", QStringLiteral("运动")}});
    navigation->pushViewController(list, false);
    Button* button = uploadButtonOfTheRow(list);
    ASSERT_TRUE(button);
    ASSERT_EQ(button->title(), QStringLiteral("上传"));
    ASSERT_TRUE(TestUi::tap(button));
    DietAndSportsUploadSportViewController* form = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (form = qobject_cast<DietAndSportsUploadSportViewController*>(navigation->topViewController())); },
        5000));
    TestUi::settle();
    fillAndUpload(form);
    (void)QTest::qWaitFor([] { return false; }, 15000);
    FAIL() << "the kill point was never reached";
}
