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
#include "diet/library/DietAndSportsAddOrDeleteViewController.h"
#include "diet/library/DietAndSportsCategoryViewController.h"
#include "diet/library/DietAndSportsSearchViewController.h"
#include "diet/library/FoodOrDishTableViewCell.h"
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
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TableView.h"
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
#include "support/PickerTurning.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QCoreApplication>
#include <QDate>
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

    // The form filled as a user fills it for a dish: the album's photo, red all over and cut
    // square; the dish button and the first category of the server's list; the heat, the
    // description, and one raw material from its page.
    void fillAsADish(DietAndSportsUploadFoodViewController* form, const QString& material)
    {
        ASSERT_TRUE(TestUi::tap(TestUi::find<Button>(form, "uploadImageButton")));
        TestUi::answerAlert(1);
        TestUi::settle();
        auto* picker = qobject_cast<ImagePickerController*>(window->topViewController());
        ASSERT_TRUE(picker);
        QImage photo(800, 600, QImage::Format_RGB32);
        photo.fill(QColor(220, 60, 40));
        picker->pick(photo);
        HeadImageCropper* cropper = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (cropper = qobject_cast<HeadImageCropper*>(window->topViewController())); }, 20000));
        ASSERT_TRUE(TestUi::tap(cropper->confirmButton()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->topViewController() != cropper; }, 20000));
        TestUi::settle();

        tapReveal(form, form->dishButton());
        ASSERT_NO_FATAL_FAILURE(fillTheRequiredRows(form, "菜肴分类", "160", QStringLiteral("酸甜可口")));

        tapReveal(form, form->rawMaterialsLabel());
        auto* page = qobject_cast<DietAndSportsAddRawMaterialsViewController*>(navigation->topViewController());
        ASSERT_TRUE(page);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible(); }, 20000));
        TestUi::settle();
        ASSERT_TRUE(TestUi::tap(page->nameTextField()));
        TestUi::type(page->nameTextField(), material);
        ASSERT_TRUE(TestUi::tap(page->valueTextField()));
        TestUi::type(page->valueTextField(), "120");
        ASSERT_TRUE(TestUi::tap(page->addButton()));
        ASSERT_TRUE(TestUi::tap(page->saveButton()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() == form; }, 20000));
        TestUi::settle();
    }

    // The first category of the server's list (its picker titled `pickerTitle`), the heat and the
    // description.
    void fillTheRequiredRows(DietAndSportsUploadFoodViewController* form, const char* pickerTitle, const QString& heat,
                             const QString& description)
    {
        tapReveal(form, form->categoryLabel());
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->pickerPanel() && form->pickerPanel()->isVisible(); }, 5000));
        EXPECT_EQ(form->pickerPanel()->title(), pickerTitle);
        ASSERT_TRUE(TestUi::tap(form->pickerPanel()->sureButton()));
        TestUi::settle();
        tapReveal(form, form->heatField());
        TestUi::type(form->heatField(), heat);
        tapReveal(form, form->descriptionView());
        TestUi::type(form->descriptionView(), description);
        TestUi::settle();
    }

    // The food form opened on the record, as the manual-record list opens it.
    DietAndSportsUploadFoodViewController* openFoodForm(const QVariantMap& record)
    {
        auto* form = qobject_cast<DietAndSportsUploadFoodViewController*>(Destinations::planPage.make(
            "DietAndSportsUploadFoodViewController", {{"oneManuallyAddRecord", record}, {"row", 0}}));
        if (form) {
            navigation->pushViewController(form, false);
            TestUi::settle();
        }
        return form;
    }

    // "上传" on the filled form, which leaves once the server took it; the submission's number as
    // the server's log names it ("food submission 3 under review"), empty when it did not.
    QString uploadAndReadItsNumber(DietAndSportsUploadFoodViewController* form, const char* kind)
    {
        tapReveal(form, form->uploadButton());
        EXPECT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() != form; }, 10000))
            << TestUi::alertMessage().toStdString() << server->log().toStdString();
        const QRegularExpressionMatch sent =
            QRegularExpression(QLatin1String(kind) + QStringLiteral(" submission (\\d+) under review")).match(server->log());
        EXPECT_TRUE(sent.hasMatch()) << server->log().toStdString();
        return sent.captured(1);
    }

    // The keeper's command run on the server's data folder, as the keeper runs it.
    void keeperRuns(const QStringList& command)
    {
        QProcess keeper;
        keeper.start(QStringLiteral(QUENVAR_DEVSERVER_PROGRAM), QStringList{QStringLiteral("--data"), data.path()} + command);
        ASSERT_TRUE(keeper.waitForFinished(10000));
        ASSERT_EQ(keeper.exitCode(), 0) << keeper.readAllStandardError().toStdString();
    }

    // A food the user typed in, kept on the server as the manual-record list saves it, and in the
    // list's file; the record.
    QVariantMap typedInFood(const QString& name, const QString& calorie)
    {
        ClientCompletionRecorder saved;
        QVariantMap manual{{"food_history_params",
                            QVariantList{QVariantMap{{"name", name}, {"code", "breakfast"}, {"calorie", calorie}}}}};
        QuenvarClientForDietAndSport::sharedClient()->dietAndSports_saveOneManuallyAddFoodRecord(manual, saved.block());
        EXPECT_TRUE(saved.wait());
        EXPECT_FALSE(saved.error());
        const QString recordId = saved.result().toMap().value("data_id_ary").toList().value(0).toString();
        EXPECT_FALSE(recordId.isEmpty());
        const QVariantMap record{{"id", recordId}, {"name", name}, {"calorie", calorie}, {"selected_flag", "0"},
                                 {"upload_flag", "0"}, {"check_status", "0"}};
        QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(QVariantList{record});
        return record;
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() == form && form->isVisible(); }, 20000));
    TestUi::settle();

    ASSERT_NO_FATAL_FAILURE(fillAsADish(form, QStringLiteral("鸡蛋")));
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
    // A food the user typed in, sent for review with the form.
    const QVariantMap record = typedInFood(QStringLiteral("玉米饼"), "210");
    ASSERT_FALSE(HasFailure());
    auto* form = openFoodForm(record);
    ASSERT_TRUE(form);
    ASSERT_NO_FATAL_FAILURE(fillTheRequiredRows(form, "食物分类", "210", QStringLiteral("粗粮做的饼")));
    const QString sent = uploadAndReadItsNumber(form, "food");
    ASSERT_FALSE(sent.isEmpty());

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
    ASSERT_NO_FATAL_FAILURE(keeperRuns({QStringLiteral("--refuse-submission"), sent, QStringLiteral("--reason"),
                                        QStringLiteral("热量与同类食物相差太大")}));
    EXPECT_EQ(status(), QStringLiteral("热量与同类食物相差太大"));
    TestUi::dismissAlerts();

    ASSERT_NO_FATAL_FAILURE(keeperRuns({QStringLiteral("--accept-submission"), sent}));
    EXPECT_EQ(status(), QStringLiteral("您提交的食物已经审核通过了，可以到食物库搜索并添加啦！"));
    TestUi::dismissAlerts();
}

// The road the accepted submission's message promises: a dish sent with a picture and a raw
// material, accepted with the keeper's command, is found by its name in the library's search with
// the picture it was sent with, opens with what it was sent with, and is added to the day.
TEST_F(FoodSubmissionRoadTest, AnAcceptedDishIsFoundInTheLibrarysSearchAndAddedToTheDay)
{
    const QString name = QStringLiteral("糖醋番茄");
    const QVariantMap record = typedInFood(name, "160");
    ASSERT_FALSE(HasFailure());
    auto* form = openFoodForm(record);
    ASSERT_TRUE(form);
    ASSERT_NO_FATAL_FAILURE(fillAsADish(form, QStringLiteral("番茄")));
    tapReveal(form, form->showNameRow());
    ASSERT_TRUE(TestUi::tap(form->showNameSwitch()));
    const QString sent = uploadAndReadItsNumber(form, "menu");
    ASSERT_FALSE(sent.isEmpty());

    // The library knows nothing of it until the keeper accepts it.
    ASSERT_NO_FATAL_FAILURE(keeperRuns({QStringLiteral("--accept-submission"), sent}));

    // The diary's lunch hands over to the library, as its "添加" does.
    ClientCompletionRecorder day;
    QVariantMap today{{"current_date", QDate::currentDate().toString(Qt::ISODate)}};
    QuenvarClientForDietAndSport::sharedClient()->dietAndSports_getOneDayRecord(today, day.block());
    ASSERT_TRUE(day.wait());
    ASSERT_FALSE(day.error());
    const QString dayRecord = day.result().toMap().value("food_sport_record_id").toString();
    UserDefaults::standard().setObject(dayRecord, QStringLiteral("dietAndSportsCurrentRecordId"));
    UserDefaults::standard().setObject(QStringLiteral("3"), QStringLiteral("dietAndSportsCurrentSelectedType"));
    ClientCompletionRecorder categories;
    QVariantMap none;
    QuenvarClientForDietAndSport::sharedClient()->dietAndSports_getFoodsAndDishCategoryAndCollection(none, categories.block());
    ASSERT_TRUE(categories.wait());
    const QVariantMap loaded = categories.result().toMap();
    auto* hub = qobject_cast<DietAndSportsCategoryViewController*>(
        Destinations::planPage.make(QStringLiteral("DietAndSportsCategoryViewController"),
                                    {{"dataSourceForFood", loaded.value("single_food")},
                                     {"dataSourceForDish", loaded.value("cooked_food")},
                                     {"dataSourceForCollection", loaded.value("collects")}}));
    ASSERT_TRUE(hub);
    navigation->pushViewController(hub, false);
    TestUi::settle();

    // Found by its name, with its own picture.
    ASSERT_TRUE(TestUi::tap(hub->searchTextField()));
    TestUi::type(hub->searchTextField(), name);
    ASSERT_TRUE(TestUi::tap(TestUi::find(hub, "searchButton")));
    DietAndSportsSearchViewController* results = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (results = qobject_cast<DietAndSportsSearchViewController*>(navigation->topViewController())); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->dataSource().size() == 1; }, 10000));
    TestUi::settle();
    auto* row = qobject_cast<FoodOrDishTableViewCell*>(results->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(row);
    const auto showsThePhoto = [](ImageView* view) {
        const QImage shown = view->image();
        const QColor middle = shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
        return middle.red() > 180 && middle.green() < 110 && middle.blue() < 90;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsThePhoto(row->foodOrDishImageView()); }, 10000));
    TestUi::saveScreenshot(window.get(), QStringLiteral("e2e_library_finds_an_accepted_dish"));

    // Its page: the picture, who shared it, its heat and raw material.
    ASSERT_TRUE(TestUi::tap(row));
    DietAndSportsAddOrDeleteViewController* page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (page = qobject_cast<DietAndSportsAddOrDeleteViewController*>(navigation->topViewController())); }, 10000));
    TestUi::settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsThePhoto(TestUi::find<ImageView>(page, "pictureView")); }, 10000));
    EXPECT_EQ(TestUi::text(TestUi::find(page, "nameLabel")), name);
    EXPECT_EQ(TestUi::text(TestUi::find(page, "shareLabel")), QStringLiteral("来自小厨的分享"));
    auto* standard = TestUi::find<LinkLabel>(page, "standardLabel");
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->text(), QStringLiteral("160kcal/100克"));
    EXPECT_TRUE(TestUi::find<ImageView>(page, "healthImageView")->image().isNull()) << "sent without a grade: no light";
    ASSERT_TRUE(TestUi::tap(TestUi::find(page, "checkDetailsButton")));
    TestUi::settle();
    EXPECT_TRUE(TestUi::text(TestUi::find(page, "materialLabel")).contains(QStringLiteral("番茄"))) << TestUi::text(TestUi::find(page, "materialLabel")).toStdString();
    TestUi::saveScreenshot(window.get(), QStringLiteral("e2e_library_accepted_dish_page"));

    // A portion chosen, and added to the day's lunch.
    ASSERT_TRUE(TestUi::tap(TestUi::find(window.get(), "quantityButton")));
    TestUi::settle();
    PickerTurning::turn(page->typePicker(), 1);
    ASSERT_TRUE(TestUi::tap(TestUi::find(window.get(), "confirmButton")));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::find(window.get(), "saveButton")));
    const QString database = data.filePath(QStringLiteral("devserver.sqlite"));
    const QString foodId = results->dataSource().first().toMap().value("food_id").toString();
    const auto entries = [&] { return querySqliteFile(database, "SELECT kind, item_id, day_id, name FROM diet_entries"); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return entries() == QList<QStringList>{{"2", foodId, dayRecord, name}}; }, 10000))
        << entries().value(0).join(',').toStdString() << TestUi::alertMessage().toStdString()
        << server->log().right(800).toStdString();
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
