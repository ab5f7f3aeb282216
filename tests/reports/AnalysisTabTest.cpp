#include "ReportFixtures.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"
#include "reports/AnalysisReportBaseViewController.h"
#include "reports/AnalysisReportViewController.h"
#include "reports/AnalysisViewController.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An alert text given as "key:" and a localisation key is the strings table's text for it.
QString expected(const char* alert)
{
    const QString text = QString::fromUtf8(alert);
    return text.startsWith(QLatin1String("key:")) ? Localizable::text(text.mid(4)) : text;
}

class AnalysisTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        useSkyBlueTheme();
        // The tab asks for the newest measurement as it appears: the user has none on the server.
        AppSettings::set("api", newestServer.apiBase());
        newestServer.on("GET", "/api/v5/measurements.json",
                        ScriptedReply::envelope(20000, QVariantMap{{"measurements", QVariant()}}));
    }

    void TearDown() override
    {
        Reachability::shared()->setForced(std::nullopt);
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
    }

    void signIn(const QString& usertype, const QString& rank = QStringLiteral("0"))
    {
        DBUser().saveUserInfo({{"serverID", "77"},
                               {"nick_name", "老王"},
                               {"birthday", "1990-05-01"},
                               {"height", "175"},
                               {"gender", "1"},
                               {"usertype", usertype},
                               {"rank", rank},
                               {"terminal_user_session_key", "session-77"}},
                              usertype.toInt());
        QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(QStringLiteral("1")));
    }

    void measure(const QString& bodyfat, int age = 30, const QString& scaleType = QStringLiteral("2"))
    {
        DBData().saveUserData({{"date", "2026-01-02 08:00:00"},
                               {"userid", "1"},
                               {"weight", "80.0"},
                               {"bmi", "26.1"},
                               {"bodyfat", bodyfat},
                               {"muscle", "50.0"},
                               {"visfat", "8"},
                               {"bmr", "160.0"},
                               {"water", "55.0"},
                               {"bone", "30"},
                               {"bodyage", "30"},
                               {"subfat", "15"},
                               {"scale_type", scaleType},
                               {"score", "86.5"},
                               {"gender", "1"},
                               {"height", "175"},
                               {"birthday", QStringLiteral("%1-03-01").arg(Clock::today().year() - age)},
                               {"waistline", "0"},
                               {"hip", "0"}},
                              QStringLiteral("1"));
    }

    void open(int screenHeight = 568)
    {
        ScreenProfile::setHeight(screenHeight);
        window = std::make_unique<Window>();
        tab = new AnalysisViewController;
        navigation = new QuenvarBaseUINavigationController(tab);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        // Its answer ends the tab's wait for the newest measurement; a test that wants the wait
        // sets it itself.
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return !UserDefaults::standard().boolForKey(QStringLiteral("isGettingCurrentUserLastMeasurement")); },
            5000));
    }

    void tap(const char* button)
    {
        EXPECT_TRUE(TestUi::tap(TestUi::findWidget(tab, QLatin1String(button)))) << button;
        TestUi::settle();
    }
    // The message of the alert on top (empty when none), answering it.
    QString readAlert()
    {
        AlertView* alert = TestUi::shownAlert();
        if (!alert)
            return QString();
        const QString message = alert->message();
        TestUi::answerAlert(0);
        return message;
    }
    // Taps a button and returns the alert it raised.
    QString tapAndReadAlert(const char* button)
    {
        tap(button);
        return readAlert();
    }

    ViewController* topScreen() const { return navigation->viewControllers().last(); }

    TestHttpServer newestServer;

    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QPointer<AnalysisViewController> tab;
};

TEST_F(AnalysisTabTest, ReportOpensTheNewestMeasurementOfTheCurrentUser)
{
    signIn("0");
    measure("25.0");
    open();

    EXPECT_EQ(tapAndReadAlert("analysisReportButton"), "");
    auto* container = qobject_cast<AnalysisReportBaseViewController*>(topScreen());
    ASSERT_TRUE(container);
    auto* page = qobject_cast<AnalysisReportViewController*>(container->currentSelectedController());
    ASSERT_TRUE(page);
    // Stored tens of kcal and tenths of kg reach the page as kcal and kg.
    EXPECT_EQ(page->judging()->texts().basalMetabolicRate, "1600.0");
    EXPECT_EQ(page->judging()->texts().boneMass, "3.0");
    EXPECT_TRUE(container->segmentControl()) << "type 2, adult: the deep assessment is offered";
}

struct GateCase {
    const char* usertype;
    const char* bodyfat;  // nullptr: no measurement
    int age;
    const char* alert;
};

void PrintTo(const GateCase& c, std::ostream* os)
{
    *os << "usertype " << c.usertype << " fat " << (c.bodyfat ? c.bodyfat : "none") << " age " << c.age;
}

class AnalysisReportGateTest : public AnalysisTabTest, public ::testing::WithParamInterface<GateCase>
{
};

TEST_P(AnalysisReportGateTest, RefusesOrOpens)
{
    const GateCase& c = GetParam();
    signIn(QString::fromLatin1(c.usertype));
    if (c.bodyfat)
        measure(QString::fromLatin1(c.bodyfat), c.age);
    open();
    EXPECT_EQ(tapAndReadAlert("analysisReportButton"), expected(c.alert));
    EXPECT_EQ(qobject_cast<AnalysisReportBaseViewController*>(topScreen()) != nullptr, QByteArray(c.alert).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Gates, AnalysisReportGateTest,
                         ::testing::Values(GateCase{"3", "25.0", 30, "key:AnalysisViewController_babynoreport"},
                                           GateCase{"0", nullptr, 30, "key:AnalysisViewController_nodatanoreport"},
                                           GateCase{"0", "25.0", 10, "测量用户年龄小于10岁，暂不提供查看分析报告。"},
                                           GateCase{"0", "5.0", 30, "key:AnalysisViewController_errordatanoreport"},
                                           GateCase{"0", "75.0", 30, "key:AnalysisViewController_errordatanoreport"},
                                           GateCase{"1", "5.1", 11, ""},
                                           GateCase{"2", "74.9", 30, ""}));

TEST_F(AnalysisTabTest, MissingMeasurementWhileTheNewestIsFetched)
{
    signIn("0");
    open();
    UserDefaults::standard().setBool(true, QStringLiteral("isGettingCurrentUserLastMeasurement"));
    for (const char* button : {"analysisReportButton", "chartButton", "setGoalButton"})
        EXPECT_EQ(tapAndReadAlert(button), "正在获取当前用户的最新数据，请稍候再试。。。") << button;
}

TEST_F(AnalysisTabTest, OwnerOnlyAndBabyGates)
{
    signIn("3");
    measure("25.0");
    open();
    EXPECT_EQ(tapAndReadAlert("setGoalButton"), expected("key:AnalysisViewController_babynogoal"));
    EXPECT_EQ(tapAndReadAlert("fitnessMethodButton"), "主用户才有21天变型记功能哦！");
    EXPECT_EQ(tapAndReadAlert("dietAndSportsButton"), "主用户才有饮食与运动功能哦！");
    EXPECT_EQ(tapAndReadAlert("chartButton"), "");
    EXPECT_EQ(topScreen()->objectName(), "ChartViewController");
}

TEST_F(AnalysisTabTest, HistoryWithoutALocalMeasurementOrRankIsRefused)
{
    signIn("0", "0");
    open();
    EXPECT_EQ(tapAndReadAlert("historyButton"), expected("key:AnalysisViewController_nodatanohistory"));
}

TEST_F(AnalysisTabTest, HistoryOpensWithARankAlone)
{
    signIn("0", "12");
    open();
    // Offline the history opens at once, without asking for its days.
    Reachability::shared()->setForced(false);
    EXPECT_EQ(tapAndReadAlert("historyButton"), "");
    EXPECT_EQ(topScreen()->objectName(), "HistoryViewController");
}

TEST_F(AnalysisTabTest, Screenshots)
{
    signIn("0");
    const char* buttons[] = {"analysisReportButton", "chartButton",      "historyButton",  "setGoalButton",
                             "fitnessMethodButton",  "dietAndSportsButton", "moodDiaryButton"};
    for (int height : {568, 480}) {
        open(height);
        EXPECT_EQ(window->height(), height);
        // Every entry is on the screen, where a finger reaches it.
        for (const char* name : buttons)
            EXPECT_TRUE(TestUi::isTappable(TestUi::findWidget(tab, QLatin1String(name)))) << name << " at " << height;
        TestUi::saveScreenshot(window.get(), QStringLiteral("analysis_tab_%1").arg(height));
    }
}

const QString kHistoryDates = QStringLiteral("/api/v5/measurements/get_history_dates.json");
const QString kPlanStart = QStringLiteral("/api/v5/twentyone_plans/user_plan_start.json");
const QString kDietDay = QStringLiteral("/api/v5/foods_and_sports/day_start.json");

// The tab's server roads: the history asks for the measured days, the 21-day plan whether one
// runs, the diet diary for today's page. Each keeps its button (and for plan and diet every
// button) quiet until the reply is handled.
class AnalysisTabServerTest : public AnalysisTabTest
{
protected:
    void SetUp() override
    {
        AnalysisTabTest::SetUp();
        AppSettings::set("api", server.apiBase());
        signIn("0", "3");
        open();
    }

    // Waits until the tab has handled its request (it is no longer busy).
    bool settled()
    {
        for (int i = 0; i < 200 && tab->isBusy(); ++i)
            QTest::qWait(10);
        TestUi::settle();
        return !tab->isBusy();
    }
    // The tab also asks for the newest measurement as it appears; only the service roads count.
    int requestsTo(const QString& path) const
    {
        int count = 0;
        for (const RecordedRequest& request : server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
    RecordedRequest lastRequestTo(const QString& path) const
    {
        RecordedRequest last;
        for (const RecordedRequest& request : server.requests())
            if (request.path == path)
                last = request;
        return last;
    }

    TestHttpServer server;
};

TEST_F(AnalysisTabServerTest, HistoryOpensWithTheMeasuredDays)
{
    server.on("GET", kHistoryDates,
              ScriptedReply::envelope(20000, QVariantMap{{"history_dates_ary", QVariantList{"2026-01-02", "2026-01-05"}}})
                  .after(200));
    tap("historyButton");
    // While the dates are on their way the tab is covered: a second tap reaches nothing.
    ASSERT_TRUE(TestUi::findWidget(tab, "historyCover"));
    EXPECT_FALSE(TestUi::isTappable(TestUi::findWidget(tab, "historyButton")));
    tab->pushToHistory();
    ASSERT_TRUE(settled());
    EXPECT_EQ(requestsTo(kHistoryDates), 1);
    EXPECT_EQ(lastRequestTo(kHistoryDates).field("user_id"), "77");
    EXPECT_EQ(lastRequestTo(kHistoryDates).field("terminal_user_session_key"), "session-77");

    ViewController* history = topScreen();
    EXPECT_EQ(history->objectName(), "HistoryViewController");
    EXPECT_EQ(history->property("totalArrayDayss").toList(), (QVariantList{"2026-01-02", "2026-01-05"}));
    EXPECT_EQ(history->property("userId").toString(), "77");
    EXPECT_FALSE(TestUi::findWidget(tab, "historyCover"));
}

TEST_F(AnalysisTabServerTest, HistoryOpensWithoutDaysOnAnyFailureOrOffline)
{
    // A refusal, even a taken-over session, is silent here.
    server.on("GET", kHistoryDates, ScriptedReply::envelope(40001, QVariant(), "您的账号已在另外一台设备上登录，请重新登录！"));
    tap("historyButton");
    ASSERT_TRUE(settled());
    EXPECT_EQ(readAlert(), "");
    EXPECT_EQ(topScreen()->objectName(), "HistoryViewController");
    EXPECT_FALSE(topScreen()->property("totalArrayDayss").isValid());
    EXPECT_EQ(window->rootViewController(), navigation.data());

    navigation->popToRootViewController(false);
    TestUi::settle();
    Reachability::shared()->setForced(false);
    tap("historyButton");
    EXPECT_EQ(requestsTo(kHistoryDates), 1) << "offline: no request";
    EXPECT_EQ(topScreen()->objectName(), "HistoryViewController");
    EXPECT_EQ(topScreen()->property("userId").toString(), "77");
}

struct PlanCase
{
    const char* name;
    ScriptedReply reply;
    const char* screen;  // nullptr: stays on the tab
    const char* alert;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class PlanEntryTest : public AnalysisTabServerTest, public ::testing::WithParamInterface<PlanCase>
{
};

TEST_P(PlanEntryTest, OpensThePlanPageTheReplyCallsFor)
{
    const PlanCase& c = GetParam();
    server.on("GET", kPlanStart, c.reply);
    tap("fitnessMethodButton");
    ASSERT_TRUE(settled());
    EXPECT_EQ(readAlert(), QString::fromUtf8(c.alert));
    EXPECT_EQ(topScreen()->objectName(), c.screen ? QString::fromLatin1(c.screen) : tab->objectName());
    EXPECT_EQ(lastRequestTo(kPlanStart).field("user_id"), "77");
    EXPECT_EQ(lastRequestTo(kPlanStart).field("terminal_user_session_key"), "session-77");
}

INSTANTIATE_TEST_SUITE_P(
    Replies, PlanEntryTest,
    ::testing::Values(
        PlanCase{"running", ScriptedReply::envelope(20000, QVariantMap{{"plan_start_date", "2026-01-01"},
                                                                       {"details_step", QVariantList{QVariantMap{{"day", 1}}}},
                                                                       {"intent_weight", "3.5"}}),
                 "FitnessMethodCalendarViewController", ""},
        PlanCase{"none yet", ScriptedReply::envelope(20000, QVariantMap{{"plan_start_date", ""},
                                                                        {"measurements", QVariantList{QVariantMap{{"weight", 70}}}},
                                                                        {"plan", QVariantList{}},
                                                                        {"profession", QVariantList{}}}),
                 "FitnessMethodStartViewController", ""},
        PlanCase{"nothing uploaded", ScriptedReply::envelope(20000, QVariantMap{{"plan_start_date", ""}, {"measurements", QVariantList{}}}),
                 nullptr, "您还没有已上传云端的数据，无法启动21天变型记！"},
        PlanCase{"server's words", ScriptedReply::envelope(40002, QVariant(), "计划服务维护中"), nullptr, "计划服务维护中"},
        PlanCase{"technical words", ScriptedReply::envelope(40002, QVariant(), "Internal error"), nullptr,
                 "亲，网络不给力哦！"},
        PlanCase{"broken reply", ScriptedReply::raw(500, "text/html", "<html>"), nullptr, "亲，网络不给力哦！"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(AnalysisTabServerTest, RunningPlanHandsItsStartStepsAndWeight)
{
    server.on("GET", kPlanStart,
              ScriptedReply::envelope(20000, QVariantMap{{"plan_start_date", "2026-01-01"},
                                                         {"details_step", QVariantList{QVariantMap{{"day", 1}}}},
                                                         {"intent_weight", "3.5"}})
                  .after(200));
    tap("fitnessMethodButton");
    // Every button waits for the plan's answer.
    EXPECT_TRUE(tab->isBusy());
    tap("dietAndSportsButton");
    tap("moodDiaryButton");
    tap("historyButton");
    ASSERT_TRUE(settled());
    EXPECT_EQ(requestsTo(kPlanStart), 1);
    EXPECT_EQ(requestsTo(kHistoryDates) + requestsTo(kDietDay), 0);
    ViewController* calendar = topScreen();
    ASSERT_EQ(calendar->objectName(), "FitnessMethodCalendarViewController");
    EXPECT_EQ(navigation->viewControllers().size(), 2);
    EXPECT_EQ(calendar->property("planStartDateStr").toString(), "2026-01-01");
    EXPECT_EQ(calendar->property("planArrayFromServer").toList().size(), 1);
    EXPECT_FLOAT_EQ(calendar->property("currentPlanIntentWeight").toFloat(), 3.5f);
}

TEST_F(AnalysisTabServerTest, PlanAndDietNeedTheNetwork)
{
    Reachability::shared()->setForced(false);
    tap("fitnessMethodButton");
    EXPECT_EQ(readAlert(), "请保持网络畅通！");
    tap("dietAndSportsButton");
    EXPECT_EQ(readAlert(), "请保持网络畅通！");
    EXPECT_EQ(requestsTo(kPlanStart) + requestsTo(kDietDay), 0);
    EXPECT_FALSE(tab->isBusy());
}

TEST_F(AnalysisTabServerTest, TakenOverSessionOnThePlanSignsOut)
{
    UserDefaults::standard().setBool(true, QStringLiteral("appLoadMore"));
    server.on("GET", kPlanStart, ScriptedReply::envelope(40001, QVariant(), "您的账号已在另外一台设备上登录，请重新登录！"));
    tap("fitnessMethodButton");
    for (int i = 0; i < 200 && window->rootViewController() == navigation.data(); ++i)
        QTest::qWait(10);
    TestUi::settle();
    EXPECT_NE(window->rootViewController(), navigation.data()) << "a new sign-in screen is the window's root";
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("appLoadMore")));
}

TEST_F(AnalysisTabServerTest, DietDiaryOpensOnTodaysPage)
{
    const QVariantList foods{QVariantList{QVariantMap{{"name", "燕麦"}}}, QVariantList{}, QVariantList{}, QVariantList{},
                             QVariantList{},                               QVariantList{}, QVariantList{}, QVariantList{}};
    server.on("PUT", kDietDay,
              ScriptedReply::envelope(20000, QVariantMap{{"current_date", "2026-02-03"},
                                                         {"first_current_date", "2026-01-20"},
                                                         {"food_sport_record_id", "451"},
                                                         {"weight", "70.26"},
                                                         {"basic_calorie", 1500.7},
                                                         {"total_intake_calorie", "300"},
                                                         {"total_consume_calorie", 0},
                                                         {"datas_length", 1},
                                                         {"foods", foods}}));
    tap("dietAndSportsButton");
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastRequestTo(kDietDay).verb, "PUT");
    EXPECT_EQ(lastRequestTo(kDietDay).field("current_date"), Clock::today().toString("yyyy-MM-dd"));

    ViewController* diary = topScreen();
    ASSERT_EQ(diary->objectName(), "DietAndSportsMainViewController");
    EXPECT_EQ(diary->property("firstRecordDateStr").toString(), "2026-01-20");
    EXPECT_EQ(diary->property("currentDateStr").toString(), "2026-02-03");
    const QVariantList days = diary->property("daysValueArray").toList();
    ASSERT_EQ(days.size(), 1);
    const QVariantMap day = days.first().toMap();
    EXPECT_EQ(day.value("basic_calorie"), "1500");
    EXPECT_EQ(day.value("total_intake_calorie"), "300");
    EXPECT_EQ(day.value("food_sport_record_id"), "451");
    EXPECT_EQ(day.value("weight"), "70.3");
    EXPECT_EQ(day.value("current_date"), "2026-02-03");
    ASSERT_EQ(day.value("foods").toList().size(), 8);
    EXPECT_EQ(day.value("foods").toList().first().toList().size(), 1);

    EXPECT_EQ(UserDefaults::standard().stringForKey("dietAndSportsCurrentRecordId"), "451");
    EXPECT_EQ(UserDefaults::standard().stringForKey("kDietAndSportsCurrentDayWeight"), "70.260000");
}

TEST_F(AnalysisTabServerTest, MoodDiaryWaitsForItsDownloadAndRepairsAFailedOne)
{
    QStringList repaired;
    AnalysisViewController::setMoodDiaryMergeHandler([&repaired](const QString& user) { repaired << user; });
    UserDefaults::standard().setBool(true, QStringLiteral("isDownloadingMoodDiary77"));
    tap("moodDiaryButton");
    EXPECT_EQ(readAlert(), "历史日记正在下载中，请稍后再试！");
    EXPECT_EQ(topScreen(), tab.data());

    UserDefaults::standard().setBool(false, QStringLiteral("isDownloadingMoodDiary77"));
    tap("moodDiaryButton");
    EXPECT_EQ(topScreen()->objectName(), "MoodDiaryViewController");
    EXPECT_EQ(repaired, QStringList{"77"}) << "the last download was never saved";

    navigation->popToRootViewController(false);
    TestUi::settle();
    UserDefaults::standard().setBool(true, QStringLiteral("hasSavedMoodDiary77"));
    tap("moodDiaryButton");
    EXPECT_EQ(repaired.size(), 1);
    AnalysisViewController::setMoodDiaryMergeHandler(nullptr);
}

} // namespace
