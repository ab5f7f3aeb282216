#include "app/MainViewController.h"
#include "app/PushMessageRouter.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "platform/sdk/PushClient.h"
#include "store/DBCircle.h"
#include "store/DBFriend.h"
#include "ui/ChatMessageNotification.h"

#include <QUuid>
#include "ui/Destinations.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "StartupFixture.h"
#include "support/Ui.h"

namespace {

const QString kFive = "/api/v5/twentyone_plans/get_current_user_plan_datas.json";
const QString kToday = "/api/v5/twentyone_plans/plan_start.json";
const QString kSteps = "/api/v5/twentyone_plans/details_step.json";

QVariantMap payload(const QString& text, const QVariant& pushCode = QVariant())
{
    QVariantMap message{{"aps", QVariantMap{{"alert", text}, {"badge", 1}}}};
    if (pushCode.isValid())
        message.insert("push_code", pushCode);
    return message;
}

// The signed-in account's five-tab container is the root, as when a tapped message opens the app.
class PushNotificationTest : public StartupTest
{
public:
    void SetUp() override
    {
        StartupTest::SetUp();
        Destinations::mainScreen.install([] { return new MainViewController; });
        setDefault("CFBundleShortVersionString", "3.1.1");
        signInAsOwner();
        launch();
        ASSERT_TRUE(MainViewController::shownContainer());
    }

    void receive(const QVariantMap& message, bool active)
    {
        appActive = active;
        app()->applicationDidReceiveRemoteNotificationFetchCompletionHandler(message, [this](auto result) {
            completions << result;
            requestsAtCompletion = server->requests().size();
        });
        TestUi::settle();
    }

    static ViewController* shownPage()
    {
        MainViewController* container = MainViewController::shownContainer();
        return container && container->selectedViewController() ? container->selectedViewController()->topViewController()
                                                                : nullptr;
    }

    static bool waitForPage(const QString& name)
    {
        return QTest::qWaitFor([&] { return shownPage() && shownPage()->objectName() == name; }, 5000);
    }

    QList<PushMessageRouter::FetchResult> completions;
    int requestsAtCompletion = -1;
};

struct AlertCase {
    const char* name;
    const char* text;
    bool shown;
};

class PushAlertFilterTest : public PushNotificationTest, public ::testing::WithParamInterface<AlertCase>
{
};

TEST_P(PushAlertFilterTest, MessageInUseIsAnAlertUnlessTheChatToldOfIt)
{
    receive(payload(QString::fromUtf8(GetParam().text), "measurement"), true);

    if (GetParam().shown) {
        ASSERT_TRUE(AlertView::topAlert());
        EXPECT_EQ(AlertView::topAlert()->message(), QString::fromUtf8(GetParam().text));
    } else {
        EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
    }
    // In use, the code leads nowhere.
    spin();
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(completions, QList<PushMessageRouter::FetchResult>{PushMessageRouter::FetchResult::NewData});
}

INSTANTIATE_TEST_SUITE_P(Texts, PushAlertFilterTest,
                         ::testing::Values(AlertCase{"ChatNotice", "[Telvoria]: 有新回复", false},
                                           AlertCase{"NewMessage", "您有一条新消息", false},
                                           AlertCase{"NewMessageWithMore", "您有一条新消息了", true},
                                           AlertCase{"TagNotAtTheStart", "来自[Telvoria]的提醒", true},
                                           AlertCase{"PlanReminder", "今天的计划还没有完成哦", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RouteCase {
    const char* name;
    const char* pushCode;
    QString path;
    QVariantMap data;
    const char* page;
    QVariantMap properties;
};

const QVariantList kDetails{QVariantMap{{"day", "1"}}};
const QVariantList kWeights{"70.0", "69.5"};
const QVariantList kFoods{QVariantList{}, QVariantList{}, QVariantList{}, QVariantList{},
                          QVariantList{}, QVariantList{}, QVariantList{}, QVariantList{}};

class PushRouteTest : public PushNotificationTest, public ::testing::WithParamInterface<RouteCase>
{
};

TEST_P(PushRouteTest, TappedMessageOpensThePlanPageOfItsCode)
{
    const RouteCase& c = GetParam();
    const QByteArray verb = c.path == kFive ? "PUT" : "GET";
    server->on(verb, c.path, ScriptedReply::envelope(20000, c.data));

    receive(payload("计划提醒", c.pushCode), false);

    ASSERT_TRUE(waitForPage(c.page));
    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.path, c.path);
    EXPECT_EQ(request.field("user_id"), "1024");
    if (c.path == kToday) {
        EXPECT_EQ(request.field("created_date"), "2024-02-10");
        EXPECT_EQ(request.field("current_date"), "2024-02-10");
    }
    for (auto it = c.properties.cbegin(); it != c.properties.cend(); ++it)
        EXPECT_EQ(shownPage()->property(it.key().toUtf8().constData()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(app()->isFrom21PushMessage());
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PushRouteTest,
    ::testing::Values(
        RouteCase{"MeasurementOnTheWheel", "measurement", kFive,
                  {{"page_type", "wheel"}, {"details_list", kDetails}, {"weight", kWeights}},
                  "EditFitnessMethodViewController",
                  {{"planDetailsArray", kDetails}, {"weightArray", kWeights}}},
        RouteCase{"MeasurementToChoose", "measurement", kFive,
                  {{"page_type", "list"}, {"measurement_ary", kWeights}},
                  "FitnessMethodChooseDataViewController",
                  {{"measurementDataArray", kWeights}, {"fromControllerType", 4}, {"uploadDataStr", "2024-02-10"}}},
        RouteCase{"CurrentPlan", "current_plan", kToday,
                  {{"details_list", kDetails}, {"weight", kWeights}, {"foods", kFoods}, {"food_sport_record_id", "88"}},
                  "EditFitnessMethodViewController",
                  {{"planDetailsArray", kDetails}, {"weightArray", kWeights}, {"daysValueArray", kFoods},
                   {"daysValueID", "88"}}},
        RouteCase{"DayComplete", "day_complete", kToday,
                  {{"details_list", kDetails}, {"weight", kWeights}, {"foods", kFoods}, {"food_sport_record_id", "88"}},
                  "ShowDataFitnessMethodViewController",
                  {{"daysValueID", "88"}, {"dateStr", "2024-02-10"}}},
        RouteCase{"FirstPeriod", "first_period_complete", kSteps,
                  {{"details_step", kDetails}, {"plan", "减脂"}, {"profession", "白领"},
                   {"plan_start_date", "2024-01-20"}, {"intent_weight", "3.5"}},
                  "PhaseAnalysisReportViewController",
                  {{"phaseType", 1}, {"planName", "减脂"}, {"professionName", "白领"}, {"currentPlanDetails", kDetails},
                   {"currentPlanStartDateStr", "2024-01-20"}, {"currentPlanIntentWeight", 3.5f}}},
        RouteCase{"SecondPeriod", "second_period_complete", kSteps, {{"details_step", kDetails}},
                  "PhaseAnalysisReportViewController", {{"phaseType", 2}}},
        RouteCase{"Complete", "complete", kSteps, {{"details_step", kDetails}}, "PhaseAnalysisReportViewController",
                  {{"phaseType", 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PushNotificationTest, CompletionRunsOnceBeforeAnyRequest)
{
    server->on("PUT", kFive, ScriptedReply::envelope(20000, QVariantMap{{"page_type", "list"}}));

    receive(payload("称重提醒", "measurement"), false);

    ASSERT_TRUE(server->waitForRequests(1));
    EXPECT_EQ(completions.size(), 1);
    EXPECT_EQ(requestsAtCompletion, 0);
}

TEST_F(PushNotificationTest, TappedMessageWithoutCodeStillBringsTheOwnerBack)
{
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "2"}, {"usertype", "1"}, {"role_type", "0"}});
    QuenvarUserDefault::SaveVistorUser(QVariantMap{{"nick_name", "guest"}});

    receive(payload("欢迎回来"), false);

    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("id"), "1");
    EXPECT_TRUE(QuenvarUserDefault::GetVistorUser().isEmpty());
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
    spin();
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(PushNotificationTest, TappedMessageWithoutCurrentUserOnlyEndsVisitorMode)
{
    QuenvarUserDefault::SaveCurrentUser(std::nullopt);
    QuenvarUserDefault::SaveVistorData(QVariantMap{{"weight", "60.0"}});

    receive(payload("称重提醒", "measurement"), false);

    EXPECT_TRUE(QuenvarUserDefault::GetVistorData().isEmpty());
    EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty());
    spin();
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(PushNotificationTest, APlanPageFromAPushGoesBackToTheTabsRoot)
{
    server->on("GET", kSteps,
               ScriptedReply::envelope(20000, QVariantMap{{"details_step", QVariantList{QVariantMap{{"position_of_day", 1}, {"weight", "70.0"}}}},
                                                          {"plan_start_date", "2024-01-20"}}));
    ViewController* root = shownPage();
    receive(payload("阶段完成", "complete"), false);
    ASSERT_TRUE(waitForPage("PhaseAnalysisReportViewController"));
    ASSERT_TRUE(app()->isFrom21PushMessage());
    ViewController* report = shownPage();
    QWidget* back = nullptr;
    for (QWidget* button : report->window()->findChildren<QWidget*>("navigationBar_leftItem"))
        if (button->isVisible())
            back = button;
    ASSERT_TRUE(TestUi::tap(back));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPage() == root; }, 5000));
    EXPECT_FALSE(app()->isFrom21PushMessage());
}

TEST_F(PushNotificationTest, EmptyPhaseReportIsAnAlertNotAPage)
{
    server->on("GET", kSteps, ScriptedReply::envelope(20000, QVariantMap{{"details_step", QVariantList{}}}));

    receive(payload("阶段完成", "complete"), false);

    ASSERT_TRUE(waitUntil([] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(AlertView::topAlert()->message(), "没有任何数据，无法查看报告！");
    EXPECT_NE(shownPage()->objectName(), "PhaseAnalysisReportViewController");
    EXPECT_FALSE(app()->isFrom21PushMessage());
}

TEST_F(PushNotificationTest, NothingHappensForUnknownCodesFailuresOrNoNetwork)
{
    ViewController* before = shownPage();
    server->on("GET", kToday, ScriptedReply::envelope(40001, QVariant(), "计划不存在"));

    receive(payload("提醒", "birthday"), false);
    receive(payload("提醒", "current_plan"), false);
    ASSERT_TRUE(server->waitForRequests(1));
    spin();
    Reachability::shared()->setForced(false);
    receive(payload("提醒", "complete"), false);
    spin();

    EXPECT_EQ(requestedPaths(*server), QStringList{kToday});
    EXPECT_EQ(shownPage(), before);
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
}

TEST_F(StartupTest, TappedMessageOverAnotherRootAsksNothing)
{
    setDefault("CFBundleShortVersionString", "3.1.1");
    signInAsOwner(2);
    launch();
    ASSERT_EQ(rootDescription(), "stack(circleManagerHome)");
    appActive = false;

    app()->applicationDidReceiveRemoteNotificationFetchCompletionHandler(payload("提醒", "measurement"), nullptr);
    spin();

    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(PushNotificationTest, LocalNotificationsFollowTheSameFilter)
{
    ChatClient* chat = ChatClient::sharedClient();
    LocalNotification chatNotice;
    chatNotice.alertBody = "[Telvoria]: 你好";
    LocalNotificationCenter::presentLocalNotificationNow(chatNotice);
    TestUi::settle();
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
    EXPECT_NE(chat->receivedApplicationEvents().last(), "didReceiveLocalNotification");

    LocalNotification reminder;
    reminder.alertBody = "称重时间到了";
    LocalNotificationCenter::presentLocalNotificationNow(reminder);
    TestUi::settle();
    ASSERT_TRUE(AlertView::topAlert());
    EXPECT_EQ(AlertView::topAlert()->message(), "称重时间到了");
    EXPECT_EQ(chat->receivedApplicationEvents().last(), "didReceiveLocalNotification");
}

// With no desktop to show them, arriving chat messages become the app's own alerts: however many
// come, one is on screen (one dim over the window), the next when it is answered.
TEST_F(PushNotificationTest, ABurstOfNotificationsShowsOneAlertAtATimeInArrivalOrder)
{
    QStringList texts;
    for (int i = 1; i <= 22; ++i) {
        LocalNotification arriving;
        arriving.alertBody = QStringLiteral("quenvar2:第%1条").arg(i);
        texts << arriving.alertBody;
        LocalNotificationCenter::presentLocalNotificationNow(arriving);
    }
    TestUi::settle();
    for (const QString& text : texts) {
        ASSERT_EQ(AlertView::shownAlerts().size(), 1) << text.toStdString();
        EXPECT_EQ(AlertView::topAlert()->message(), text);
        EXPECT_EQ(AlertView::topAlert()->title(), Localizable::text("warm_alert", QString()));
        ASSERT_TRUE(TestUi::answerAlert(0));
        TestUi::settle();
    }
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());

    // A remote message in use takes its turn with a local one the same way.
    LocalNotification reminder;
    reminder.alertBody = "称重时间到了";
    LocalNotificationCenter::presentLocalNotificationNow(reminder);
    receive(payload("新活动上线"), true);
    QStringList seen;
    while (!AlertView::shownAlerts().isEmpty()) {
        ASSERT_EQ(AlertView::shownAlerts().size(), 1) << TestUi::alertMessages().join("|").toStdString();
        seen << AlertView::topAlert()->message();
        ASSERT_TRUE(TestUi::answerAlert(0));
        TestUi::settle();
    }
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"新活动上线", "称重时间到了"}));
    TestUi::dismissAlerts();
}

TEST_F(PushNotificationTest, OlderRemoteEntryAndDeviceTokenReachBothClients)
{
    app()->applicationDidRegisterForRemoteNotificationsWithDeviceToken("token-bytes");
    EXPECT_EQ(PushClient::deviceToken(), "token-bytes");
    EXPECT_EQ(ChatClient::sharedClient()->receivedApplicationEvents().last(), "didRegisterForRemoteNotificationsWithDeviceToken");

    app()->applicationDidReceiveRemoteNotification(payload("提醒"));
    EXPECT_EQ(ChatClient::sharedClient()->receivedApplicationEvents().last(), "didReceiveRemoteNotification");
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
}

} // namespace

// Chat messages that arrive while the window is not in front, with no desktop to show them: one
// notice asks for one answer however many came, naming the sender as the user knows him (a
// friend's remark, a circle manager's circle), never by his chat account.
TEST_F(PushNotificationTest, ABurstOfChatMessagesIsOneNoticeNamingTheSenderAsTheUserKnowsHim)
{
    Friend schoolmate;
    schoolmate.setAccountName(QStringLiteral("xiaobei"));
    schoolmate.setRemark(QStringLiteral("老同学"));
    schoolmate.setUsernameIm(QStringLiteral("quenvar2"));
    DBFriend().saveFriendList({schoolmate});
    Circle runners;
    runners.setClubId(QStringLiteral("12"));
    runners.setClubName(QStringLiteral("夜跑团"));
    runners.setUsernameIm(QStringLiteral("quenvar7"));
    DBCircle().saveCircleList({runners});
    const auto arrives = [](const QString& from, const QString& text) {
        ChatMessage message;
        message.from = from;
        message.messageId = QUuid::createUuid().toString();
        message.messageBodies = {ChatMessageBody::textBody(text)};
        LocalNotificationCenter::presentLocalNotificationNow(ChatMessageNotification::notificationForMessage(message, {}));
    };

    for (int i = 1; i <= 5; ++i)
        arrives(QStringLiteral("quenvar2"), QStringLiteral("第%1条").arg(i));
    TestUi::settle();
    ASSERT_EQ(AlertView::shownAlerts().size(), 1);
    EXPECT_EQ(AlertView::topAlert()->message(), QStringLiteral("老同学:第5条"));
    ASSERT_TRUE(TestUi::answerAlert(0));
    TestUi::settle();
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty()) << "one answer for the burst";

    // Another kind of notice keeps its turn; the newest message takes the older's place before it.
    arrives(QStringLiteral("quenvar7"), QStringLiteral("周六集合"));
    LocalNotification reminder;
    reminder.alertBody = "称重时间到了";
    LocalNotificationCenter::presentLocalNotificationNow(reminder);
    arrives(QStringLiteral("quenvar9"), QStringLiteral("你好"));
    TestUi::settle();
    QStringList seen;
    while (!AlertView::shownAlerts().isEmpty()) {
        ASSERT_EQ(AlertView::shownAlerts().size(), 1) << TestUi::alertMessages().join("|").toStdString();
        seen << AlertView::topAlert()->message();
        ASSERT_TRUE(TestUi::answerAlert(0));
        TestUi::settle();
    }
    EXPECT_EQ(seen, (QStringList{"quenvar9:你好", "称重时间到了"}))
        << "an account the phone knows nobody behind keeps its own name";
    ChatMessage fromTheManager;
    fromTheManager.from = QStringLiteral("quenvar7");
    EXPECT_EQ(ChatMessageNotification::titleForMessage(fromTheManager, {}), QStringLiteral("夜跑团"));
}
