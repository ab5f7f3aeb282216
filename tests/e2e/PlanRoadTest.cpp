// The 21-day plan against the dev server program: a plan started the way the start page starts
// it, opened from the analysis tab as a calendar, day 1 starting from the plan's measurement,
// the empty history, and quitting the plan; and the start page itself, the day editor of the
// first day changing a record there, and the chooser recording the second day's measurement.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"
#include "ServerWeighing.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClient.h"
#include "api/QuenvarClientForDietAndSport.h"
#include "app/AppDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/Window.h"
#include "plans/EditFitnessMethodViewController.h"
#include "plans/FitnessMethodCalendarViewController.h"
#include "plans/FitnessMethodChooseDataViewController.h"
#include "reports/AnalysisViewController.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/CalorieEntryPanel.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/ClientCompletionRecorder.h"
#include "support/Ui.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class PlanRoadTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        QuenvarDB().createDataBase();
        AppDelegate::sharedAppDelegate()->setGloablTextColor(QColor(8, 152, 255));
        const QVariantMap user = signUpOnDevServer({{"user_name", "13800138071"}, {"password", "pw-5678"},
                                                    {"account_name", QStringLiteral("小红")}, {"birthday", "1992-05-06"},
                                                    {"height", "165"}, {"gender", "0"}, {"waistline", "70"},
                                                    {"hip", "90"}, {"avatar_have_flag", "0"}});
        ASSERT_FALSE(user.isEmpty());
        SignedInAccountStore::store(user, {});
        serverId = QuenvarUserDefault::GetCurrentUser().value("serverID").toString();
        ASSERT_FALSE(serverId.isEmpty());
    }

    void TearDown() override
    {
        for (AlertView* alert : AlertView::shownAlerts())
            alert->dismiss();
        window.reset();
        TestUi::settle();
        Clock::reset();
    }

    // A plan call through the app's client; the reply's data.
    QVariantMap call(void (QuenvarClient::*endpoint)(QVariantMap&, ClientCompletionBlock), QVariantMap params)
    {
        params.insert("user_id", serverId);
        ClientCompletionRecorder recorder;
        (QuenvarClient::sharedClient()->*endpoint)(params, recorder.block());
        EXPECT_TRUE(recorder.wait(10000));
        EXPECT_FALSE(recorder.error()) << recorder.error()->domain().toStdString();
        return recorder.result().toMap();
    }

    // A diary call through the app's diet-and-sport client; the reply's data.
    QVariantMap diaryCall(void (QuenvarClientForDietAndSport::*endpoint)(QVariantMap&, ClientCompletionBlock), QVariantMap params)
    {
        ClientCompletionRecorder recorder;
        (QuenvarClientForDietAndSport::sharedClient()->*endpoint)(params, recorder.block());
        EXPECT_TRUE(recorder.wait(10000));
        EXPECT_FALSE(recorder.error()) << recorder.error()->domain().toStdString();
        return recorder.result().toMap();
    }

    // The analysis tab as the root of a shown window's stack.
    AnalysisViewController* showAnalysisTab()
    {
        window = std::make_unique<Window>();
        auto* tab = new AnalysisViewController;
        navigation = new QuenvarBaseUINavigationController(tab);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        return tab;
    }

    ViewController* top() const { return navigation->topViewController(); }
    bool tapOnTop(const char* name) const { return TestUi::tap(TestUi::findWidget(top(), QLatin1String(name))); }
    // The chooser on top: its first measurement, confirmed.
    void chooseFirstMeasurement()
    {
        ASSERT_TRUE(waitForTop("FitnessMethodChooseDataViewController"));
        auto* chooser = qobject_cast<FitnessMethodChooseDataViewController*>(top());
        ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->tableView()->cellForRow({0, 0}); }));
        ASSERT_TRUE(TestUi::tap(chooser->tableView()->cellForRow({0, 0})));
        ASSERT_TRUE(tapOnTop("confirmButton"));
    }
    bool waitForTop(const QString& name) const
    {
        return QTest::qWaitFor([&] { return top() && top()->objectName() == name && top()->isAppeared(); }, 10000);
    }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<Window> window;
    QPointer<NavigationController> navigation;
    QString serverId;
};

TEST_F(PlanRoadTest, FromTheAnalysisTabThroughTheCalendarToQuitting)
{
    const QVariantMap weighing = uploadWeighingToServer(serverId, "66.4", "27.3");
    ASSERT_FALSE(weighing.isEmpty());
    const QString measurementId = weighing.value("data_id").toString();
    const QVariantMap started = call(&QuenvarClient::twentyonePlans_startPlan,
                                     {{"plan_id", "1"}, {"profession_id", "2"}, {"measurement_id", measurementId}});
    const QString tomorrow = Clock::today().addDays(1).toString("yyyy-MM-dd");
    ASSERT_EQ(started.value("user_plan").toMap().value("start_date").toString(), tomorrow);

    AnalysisViewController* tab = showAnalysisTab();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(tab, "fitnessMethodButton")));
    ASSERT_TRUE(waitForTop("FitnessMethodCalendarViewController"));
    auto* calendar = qobject_cast<FitnessMethodCalendarViewController*>(top());
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->planStartDateStr(), tomorrow);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(calendar, "quitOrCompletePlanButton")), QStringLiteral("退出计划"));

    // Day 1 is tomorrow and starts from the measurement the plan was started with: it opens
    // read-only with that weight, without asking for a measurement again; nothing is recorded yet.
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(calendar, "planDay1")));
    ASSERT_TRUE(waitForTop("ShowDataFitnessMethodViewController")) << TestUi::alertMessage().toStdString();
    EXPECT_EQ(top()->title(), tomorrow);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(top(), "weightValue")), QStringLiteral("66.4kg"));
    EXPECT_EQ(TestUi::text(TestUi::findWidget(top(), "intakeNumber")), QStringLiteral("1800"));
    EXPECT_EQ(TestUi::findWidget(top(), "dayBadge")->property("imageName").toString(),
              QStringLiteral("fitnessMethod_notInThePlanned.png"));
    TestUi::saveScreenshot(window.get(), QStringLiteral("e2e_plan_day_one_after_the_start"));
    navigation->popViewController(false);
    ASSERT_TRUE(waitForTop("FitnessMethodCalendarViewController"));

    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(calendar, "historyPlanButton")));
    ASSERT_TRUE(QTest::qWaitFor([] { return TestUi::alertMessage() == QStringLiteral("没有历史计划！"); }, 10000));
    TestUi::dismissAlerts();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar->isRequestInFlight(); }, 10000));

    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(calendar, "quitOrCompletePlanButton")));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->viewControllers().size() == 1; }, 10000));
    EXPECT_EQ(top(), tab);
    // The server has no running plan any more: the tab's button now leads to the start page.
    EXPECT_TRUE(call(&QuenvarClient::twentyonePlans_getIsExecutingPlan, {}).value("plan_start_date").toString().isEmpty());
}

TEST_F(PlanRoadTest, StartAPlanRecordItsFirstDayAndChangeARecordThere)
{
    ASSERT_FALSE(uploadWeighingToServer(serverId, "72.5", "24.36").isEmpty());
    AnalysisViewController* tab = showAnalysisTab();

    // No plan runs: the tab's button opens the start page with the server's choices.
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(tab, "fitnessMethodButton")));
    ASSERT_TRUE(waitForTop("FitnessMethodStartViewController"));
    ASSERT_TRUE(tapOnTop("planRow"));
    ASSERT_TRUE(tapOnTop("planChoice0"));
    ASSERT_TRUE(tapOnTop("professionRow"));
    ASSERT_TRUE(tapOnTop("professionChoice1"));
    EXPECT_EQ(TestUi::text(TestUi::findWidget(top(), "professionRowCaption")), QStringLiteral("上班族"));
    ASSERT_TRUE(tapOnTop("dataRow"));
    chooseFirstMeasurement();
    ASSERT_TRUE(waitForTop("FitnessMethodStartViewController"));
    EXPECT_EQ(TestUi::text(TestUi::findWidget(top(), "dataRowCaption")), QStringLiteral("体重72.5kg，脂肪24.4%"));
    ASSERT_TRUE(tapOnTop("startButton"));
    ASSERT_TRUE(waitForTop("FitnessMethodCalendarViewController"));
    const QDate firstDay = Clock::today().addDays(1);
    const QString first = firstDay.toString("yyyy-MM-dd");
    EXPECT_EQ(top()->property("planStartDateStr").toString(), first);
    EXPECT_EQ(call(&QuenvarClient::twentyonePlans_getIsExecutingPlan, {}).value("plan_start_date").toString(), first);

    // The plan's first day, at breakfast: a quick record is already in the diary that day.
    Clock::setFixed(QDateTime(firstDay, QTime(7, 30)));
    auto diaryDay = [&] { return diaryCall(&QuenvarClientForDietAndSport::dietAndSports_getOneDayRecord, {{"current_date", first}}); };
    const QString recordId = diaryDay().value("food_sport_record_id").toString();
    ASSERT_FALSE(recordId.isEmpty());
    diaryCall(&QuenvarClientForDietAndSport::dietAndSports_addDiet,
              {{"food_id", "0"}, {"code", "breakfast"}, {"name", QStringLiteral("小米粥")}, {"calorie", "200"},
               {"food_sport_record_id", recordId}});
    navigation->popToRootViewController(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == tab; }));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(tab, "fitnessMethodButton")));
    ASSERT_TRUE(waitForTop("FitnessMethodCalendarViewController"));
    // Its measurement is the one the plan started from: the day editor opens at once.
    ASSERT_TRUE(tapOnTop("planDay1"));
    ASSERT_TRUE(waitForTop("EditFitnessMethodViewController")) << top()->objectName().toStdString();
    auto* editor = qobject_cast<EditFitnessMethodViewController*>(top());
    ASSERT_TRUE(editor);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(editor, "calLabel")), QStringLiteral("早餐摄入的热量"));
    EXPECT_EQ(editor->howmuchText(), QStringLiteral("200"));

    TableViewCell* record = editor->tableView()->cellForRow({0, 0});
    ASSERT_TRUE(record);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(record, "dietOrSportNameLabel")), QStringLiteral("小米粥 "));
    ASSERT_TRUE(TestUi::tap(record));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->quickAddPanel() && editor->quickAddPanel()->isVisible(); }));
    CalorieEntryPanel* panel = editor->quickAddPanel();
    panel->energyField()->clear();
    TestUi::type(panel->energyField(), QStringLiteral("320"));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(panel, "confirmButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->howmuchText() == QStringLiteral("320"); }, 10000));
    // 320 of the 400 the plan allows for breakfast: still black.
    EXPECT_EQ(TestUi::findWidget(editor, "howmuch")->palette().color(QPalette::Text), QColor(Qt::black));
    const QVariantList breakfast = diaryDay().value("foods").toList().value(0).toList();
    ASSERT_EQ(breakfast.size(), 1);
    EXPECT_EQ(breakfast.first().toMap().value("calorie").toString(), QStringLiteral("320"));

    // Opened from the calendar, Back returns to it past the chooser.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isRequestInFlight(); }, 10000));
    for (QWidget* back : window->findChildren<QWidget*>("navigationBar_leftItem"))
        if (back->isVisible())
            ASSERT_TRUE(TestUi::tap(back));
    ASSERT_TRUE(waitForTop("FitnessMethodCalendarViewController"));

    // Day 2, tomorrow, has no measurement yet: the chooser records one, and the day opens read-only.
    ASSERT_TRUE(tapOnTop("planDay2"));
    chooseFirstMeasurement();
    ASSERT_TRUE(waitForTop("ShowDataFitnessMethodViewController")) << TestUi::alertMessage().toStdString();
    EXPECT_EQ(top()->title(), firstDay.addDays(1).toString("yyyy-MM-dd"));
}

TEST_F(PlanRoadTest, ADayIsCreditedOnceItsFoodIsLoggedInTheDiary)
{
    const QVariantMap weighing = uploadWeighingToServer(serverId, "66.4", "27.3");
    ASSERT_FALSE(weighing.isEmpty());
    const QString measurementId = weighing.value("data_id").toString();
    call(&QuenvarClient::twentyonePlans_startPlan, {{"plan_id", "1"}, {"profession_id", "2"}, {"measurement_id", measurementId}});
    const QDate dayOne = Clock::today().addDays(1);
    for (int day = 0; day < 2; ++day)
        call(&QuenvarClient::twentyonePlans_uploadCurrentDayMeasurementData,
             {{"measurement_id", measurementId}, {"created_date", dayOne.addDays(day).toString("yyyy-MM-dd")}});
    // Day 2: 1500 kcal eaten of the 1800 allowed and nothing burnt of the 300 planned: on plan.
    const QString dayTwo = dayOne.addDays(1).toString("yyyy-MM-dd");
    const QString recordId =
        diaryCall(&QuenvarClientForDietAndSport::dietAndSports_getOneDayRecord, {{"current_date", dayTwo}})
            .value("food_sport_record_id").toString();
    ASSERT_FALSE(recordId.isEmpty());
    diaryCall(&QuenvarClientForDietAndSport::dietAndSports_addDiet,
              {{"food_id", "0"}, {"code", "lunch"}, {"name", QStringLiteral("牛肉面")}, {"calorie", "900"},
               {"food_sport_record_id", recordId}});
    diaryCall(&QuenvarClientForDietAndSport::dietAndSports_addDiet,
              {{"food_id", "0"}, {"code", "dinner"}, {"name", QStringLiteral("杂粮粥")}, {"calorie", "600"},
               {"food_sport_record_id", recordId}});

    // On day 3 the calendar marks day 2 done and day 1, with nothing logged, not done.
    Clock::setFixed(QDateTime(dayOne.addDays(2), QTime(9, 0)));
    AnalysisViewController* tab = showAnalysisTab();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(tab, "fitnessMethodButton")));
    ASSERT_TRUE(waitForTop("FitnessMethodCalendarViewController"));
    auto* calendar = qobject_cast<FitnessMethodCalendarViewController*>(top());
    ASSERT_TRUE(QTest::qWaitFor([&] { return TestUi::findWidget(TestUi::findWidget(calendar, "planDay2"), "doneMark"); }, 10000))
        << server->log().toStdString();
    EXPECT_NE(TestUi::findWidget(TestUi::findWidget(calendar, "planDay1"), "notDoneMark"), nullptr);
    EXPECT_EQ(TestUi::findWidget(TestUi::findWidget(calendar, "planDay3"), "doneMark"), nullptr) << "today has no mark";
    TestUi::saveScreenshot(window.get(), QStringLiteral("e2e_plan_day_two_credited"));
}
