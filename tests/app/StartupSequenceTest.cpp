#include "app/ApplicationLifeCycle.h"
#include "account/rules/HeightSampleStore.h"
#include "app/VermlockViewController.h"
#include "platform/health/HealthStore.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/PushClient.h"
#include "platform/sdk/QQClient.h"
#include "platform/sdk/SmsCodeClient.h"
#include "platform/sdk/UsageAnalytics.h"

#include <QTest>
#include "platform/sdk/WeChatClient.h"
#include "platform/sdk/WeiboClient.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/Reachability.h"

#include "StartupFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

namespace {

struct UnitCase {
    const char* name;
    QVariant stored;  // invalid: nothing stored
    const char* expected;
};

class StartupEnergyUnitTest : public StartupTest, public ::testing::WithParamInterface<UnitCase>
{
};

TEST_P(StartupEnergyUnitTest, MissingOrEmptyUnitBecomesKcal)
{
    setDefault("CFBundleShortVersionString", "3.1.1");
    if (GetParam().stored.isValid())
        setDefault("heatQuantityUnit", GetParam().stored);

    launch();

    EXPECT_EQ(defaults().stringForKey("heatQuantityUnit"), QLatin1String(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Units, StartupEnergyUnitTest,
                         ::testing::Values(UnitCase{"Missing", QVariant(), "kcal"}, UnitCase{"Empty", QString(""), "kcal"},
                                           UnitCase{"Kilojoules", QString("kj"), "kj"},
                                           UnitCase{"Kilocalories", QString("kcal"), "kcal"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, EveryStartHidesTheCurrentDevicePromptAndEndsVisitorMode)
{
    setDefault("DoShowCurrentDevice", true);
    QuenvarUserDefault::SaveVistorUser(QVariantMap{{"nick_name", "guest"}, {"height", "160"}});
    QuenvarUserDefault::SaveVistorData(QVariantMap{{"weight", "60.0"}});

    launch();

    EXPECT_TRUE(defaults().contains("DoShowCurrentDevice"));
    EXPECT_FALSE(defaults().boolForKey("DoShowCurrentDevice"));
    EXPECT_TRUE(QuenvarUserDefault::GetVistorUser().isEmpty());
    EXPECT_TRUE(QuenvarUserDefault::GetVistorData().isEmpty());
}

TEST_F(StartupTest, StartReleasesTheScaleLinkFromEveryScreenAndShowsTheWindow)
{
    launch();

    EXPECT_EQ(scaleCalls, QStringList{"currentView:0"});
    ASSERT_TRUE(app()->window());
    EXPECT_TRUE(app()->window()->isVisible());
    EXPECT_EQ(app()->window()->palette().color(QPalette::Window), QColor(250, 250, 250));
    EXPECT_EQ(app()->youmustupdate(), "-1");
    EXPECT_TRUE(QFile::exists(AppHome::documentFilePath("quenvar3.1.1.sqlite")));
}

TEST_F(StartupTest, OutsideClientsAreRegisteredWithThePlaceholderKeys)
{
    launch();

    // Each client got the app's own key, and the key has the shape its service hands out.
    struct Registered {
        const char* client;
        QString key;
        const char* expected;
        const char* shape;
    };
    const Registered registered[] = {
        {"WeChat", WeChatClient::appId(), "wx0a1b2c3d4e5f6a7b", "wx[0-9a-f]{16}"},
        {"Weibo", WeiboClient::appKey(), "3619802574", "[0-9]{10}"},
        {"QQ", QQClient::shared()->appId(), "8420375962", "[0-9]{10}"},
        {"SMS", SmsCodeClient::appKey(), "5e0a7c3b19d4", "[0-9a-f]{12}"},
        {"analytics", UsageAnalytics::appKey(), "5a1b2c3d4e5f60718293a4b5", "[0-9a-f]{24}"},
        {"messaging", ChatClient::sharedClient()->appKey(), "quenvar#quenvar", "[a-z]+#[a-z]+"},
    };
    for (const Registered& r : registered) {
        SCOPED_TRACE(r.client);
        EXPECT_EQ(r.key, r.expected);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1$").arg(r.shape)).match(r.key).hasMatch()) << r.shape;
    }
    EXPECT_EQ(ChatClient::sharedClient()->appKey().size(), 15);
    EXPECT_EQ(WeChatClient::appDescription(), "智能人体秤");
    EXPECT_EQ(app()->qqAuthClient(), QQClient::shared());
    EXPECT_EQ(QQClient::shared()->sessionDelegate(), static_cast<QQSessionDelegate*>(app()));
    EXPECT_TRUE(UsageAnalytics::isStarted());

    ChatClient* chat = ChatClient::sharedClient();
    EXPECT_EQ(chat->apnsCertName(), "quenvarPush");
    EXPECT_TRUE(chat->isAutoFetchBuddyList());
    EXPECT_TRUE(chat->receivedApplicationEvents().contains("applicationDidFinishLaunchingWithOptions"));
    EXPECT_TRUE(Application::isRegisteredForRemoteNotifications());
    EXPECT_EQ(Application::registeredNotificationTypes(), 7);
}

TEST_F(StartupTest, KeysComeFromTheSettingsWhenGiven)
{
    AppSettings::set("qq-app-id", "1111111111");
    AppSettings::set("wechat-app-id", "wxffffffffffffffff");
    AppSettings::set("messaging-app-key", "acme#scalesapp1");

    launch();

    EXPECT_EQ(QQClient::shared()->appId(), "1111111111");
    EXPECT_EQ(WeChatClient::appId(), "wxffffffffffffffff");
    EXPECT_EQ(ChatClient::sharedClient()->appKey(), "acme#scalesapp1");
}

TEST_F(StartupTest, PushClientIsSetUpOnlyWhenPushMessagesAreOn)
{
    setDefault("CFBundleShortVersionString", "3.1.1");
    setDefault("DoReceivePush", false);
    launch();
    EXPECT_FALSE(PushClient::isSetUp());

    setDefault("DoReceivePush", true);
    launch();
    EXPECT_TRUE(PushClient::isSetUp());
    EXPECT_EQ(PushClient::registeredTypes(), 7);
}

TEST_F(StartupTest, HealthStoreIsCreatedOnceAndTakesTheSignInHeight)
{
    launch();

    ASSERT_TRUE(app()->healthStore());
    HeightSampleStore* heights = HeightSampleStore::shared();
    ASSERT_TRUE(heights);
    app()->healthStore()->requestAuthorizationToShareTypes({HealthQuantityType::Height}, {}, nullptr);
    heights->saveHeightSample(1.72, Clock::now());
    // The store writes on its own queue.
    QList<HealthQuantitySample> samples;
    (void)QTest::qWaitFor([&] {
        samples = app()->healthStore()->samplesOfType(HealthQuantityType::Height);
        return !samples.isEmpty();
    }, 20000);
    ASSERT_EQ(samples.size(), 1);
    EXPECT_DOUBLE_EQ(samples.first().value, 1.72);
    EXPECT_EQ(samples.first().unit, "m");
}

// ---- Life cycle ----

TEST_F(StartupTest, ResigningReleasesTheScaleAndTellsTheMessagingClient)
{
    launch();
    scaleCalls.clear();

    app()->applicationWillResignActive();

    EXPECT_EQ(scaleCalls, QStringList{"disconnect"});
    EXPECT_EQ(ChatClient::sharedClient()->receivedApplicationEvents().last(), "applicationWillResignActive");
}

TEST_F(StartupTest, BecomingActiveConnectsClearsTheBadgeAndAsksTheServer)
{
    launch();
    scaleCalls.clear();
    Application::setApplicationIconBadgeNumber(5);
    server->on("GET", "/api/v5/apps/check_revision.json",
               ScriptedReply::envelope(20000, QVariantMap{{"app", QVariantMap{{"message_flag", "0"}, {"download_url", NullMarker::value()}}}}));
    server->on("GET", "/api/v5/commons/get_holiday_images.json",
               ScriptedReply::envelope(20000, QVariantMap{{"holiday_images", QVariantList{}}}));

    app()->applicationDidBecomeActive();

    EXPECT_EQ(Application::applicationIconBadgeNumber(), 0);
    EXPECT_EQ(scaleCalls, QStringList{"connect"});
    EXPECT_EQ(ChatClient::sharedClient()->receivedApplicationEvents().last(), "applicationDidBecomeActive");
    ASSERT_TRUE(server->waitForRequests(2));
    EXPECT_TRUE(waitUntil([] { return app()->youmustupdate() == "0"; }));
    QStringList paths = requestedPaths(*server);
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"/api/v5/apps/check_revision.json", "/api/v5/commons/get_holiday_images.json"}));
}

TEST_F(StartupTest, NetworkPluginIsLoadedAfterTheFirstWindowIsPaintedNotBefore)
{
    ApplicationLifeCycle lifeCycle;
    lifeCycle.attach();

    ASSERT_TRUE(app()->applicationDidFinishLaunchingWithOptions());
    EXPECT_FALSE(Reachability::shared()->backendStarted());
    EXPECT_TRUE(Reachability::isReachable()) << "until the backend answers the network counts as reachable";

    // On an X server the first paint waits for the window to be shown there, which a busy
    // machine can hold back past one settling of the events.
    TestUi::settle();
    EXPECT_TRUE(waitUntil([] { return Reachability::shared()->backendStarted(); }));
}

// What the first paint needed is recorded in the turn right after it; the held work (threads,
// the network, the first requests) starts a turn later still, after whatever was posted as the
// window painted (the start-up measurement's quit above all).
TEST_F(StartupTest, HeldWorkStartsAfterWhatThePaintingTurnPosted)
{
    ApplicationLifeCycle lifeCycle;
    QStringList order;
    lifeCycle.attach();
    // Watches before the life cycle does, as the measurement's quit does.
    struct PaintWatch : QObject {
        QStringList* order;
        bool seen = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (!seen && event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched)) {
                seen = true;
                QTimer::singleShot(0, this, [this] {
                    *order << QStringLiteral("window turn");
                    QMetaObject::invokeMethod(this, [this] { *order << QStringLiteral("posted then"); }, Qt::QueuedConnection);
                });
            }
            return false;
        }
    } watch;
    watch.order = &order;
    qApp->installEventFilter(&watch);
    lifeCycle.whenFirstPainted([&] { order << QStringLiteral("recorded"); });
    ApplicationLifeCycle::afterFirstPaint(qApp, [&] { order << QStringLiteral("held"); });

    ASSERT_TRUE(app()->applicationDidFinishLaunchingWithOptions());
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.contains(QStringLiteral("held")); }));
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(order, (QStringList{"window turn", "recorded", "posted then", "held"}));
}

TEST_F(StartupTest, OfflineActivationAsksNothing)
{
    launch();
    Reachability::shared()->setForced(false);

    app()->applicationDidBecomeActive();
    spin();

    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
}

// Hidden, the app holds its scale link (a lost link is not made again behind the user's back);
// back on the screen it frees the link before becoming active connects it.
TEST_F(StartupTest, LeavingTheScreenHoldsTheScaleLinkUntilTheAppIsBack)
{
    launch();
    scaleCalls.clear();
    server->on("GET", "/api/v5/apps/check_revision.json",
               ScriptedReply::envelope(20000, QVariantMap{{"app", QVariantMap{{"message_flag", "0"}, {"download_url", NullMarker::value()}}}}));
    server->on("GET", "/api/v5/commons/get_holiday_images.json",
               ScriptedReply::envelope(20000, QVariantMap{{"holiday_images", QVariantList{}}}));

    app()->applicationWillResignActive();
    app()->applicationDidEnterBackground();
    EXPECT_EQ(scaleCalls, (QStringList{"disconnect", "background:1"}));

    app()->applicationWillEnterForeground();
    app()->applicationDidBecomeActive();
    EXPECT_EQ(scaleCalls, (QStringList{"disconnect", "background:1", "background:0", "connect"}));
    ASSERT_TRUE(server->waitForRequests(2));
}

TEST_F(StartupTest, ForegroundWithPasscodePresentsThePasscodeScreenOverTheShownScreen)
{
    setDefault("CFBundleShortVersionString", "3.1.1");
    signInAsOwner();
    launch();
    ASSERT_EQ(rootDescription(), "mainScreen");
    ViewController* shown = root();
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "1234"}});

    app()->applicationWillEnterForeground();
    TestUi::settle();

    EXPECT_EQ(root(), shown);
    EXPECT_TRUE(qobject_cast<VermlockViewController*>(shown->presentedViewController()));
    EXPECT_EQ(ChatClient::sharedClient()->receivedApplicationEvents().last(), "applicationWillEnterForeground");
}

TEST_F(StartupTest, ForegroundWithoutPasscodePresentsNothing)
{
    setDefault("CFBundleShortVersionString", "3.1.1");
    signInAsOwner();
    launch();

    app()->applicationWillEnterForeground();
    TestUi::settle();

    EXPECT_FALSE(root()->presentedViewController());
}

TEST(StartupLifeCycleTransitions, QtStatesBecomeTheDelegateCalls)
{
    using E = ApplicationLifeCycle::Event;
    struct Case {
        Qt::ApplicationState from, to;
        QList<E> events;
    };
    const Case cases[] = {
        {Qt::ApplicationActive, Qt::ApplicationInactive, {E::WillResignActive}},
        {Qt::ApplicationInactive, Qt::ApplicationActive, {E::DidBecomeActive}},
        {Qt::ApplicationActive, Qt::ApplicationHidden, {E::WillResignActive, E::DidEnterBackground}},
        {Qt::ApplicationActive, Qt::ApplicationSuspended, {E::WillResignActive, E::DidEnterBackground}},
        {Qt::ApplicationInactive, Qt::ApplicationHidden, {E::DidEnterBackground}},
        {Qt::ApplicationHidden, Qt::ApplicationActive, {E::WillEnterForeground, E::DidBecomeActive}},
        {Qt::ApplicationSuspended, Qt::ApplicationInactive, {E::WillEnterForeground}},
        {Qt::ApplicationHidden, Qt::ApplicationSuspended, {}},
        {Qt::ApplicationActive, Qt::ApplicationActive, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplicationLifeCycle::eventsForTransition(c.from, c.to), c.events) << c.from << " -> " << c.to;
}

// A window in view is active whichever window has the focus; out of view (minimised, hidden) the
// app has left the screen.
TEST(StartupLifeCycleTransitions, OnlyLeavingTheScreenResigns)
{
    struct Case {
        Qt::ApplicationState qtState;
        bool windowInView;
        Qt::ApplicationState screenState;
    };
    const Case cases[] = {
        {Qt::ApplicationActive, true, Qt::ApplicationActive},
        {Qt::ApplicationInactive, true, Qt::ApplicationActive},
        {Qt::ApplicationInactive, false, Qt::ApplicationHidden},
        {Qt::ApplicationActive, false, Qt::ApplicationHidden},
        {Qt::ApplicationHidden, true, Qt::ApplicationHidden},
        {Qt::ApplicationSuspended, true, Qt::ApplicationSuspended},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplicationLifeCycle::screenState(c.qtState, c.windowInView), c.screenState)
            << c.qtState << " in view " << c.windowInView;

    using E = ApplicationLifeCycle::Event;
    const auto focusLost = ApplicationLifeCycle::eventsForTransition(
        ApplicationLifeCycle::screenState(Qt::ApplicationActive, true),
        ApplicationLifeCycle::screenState(Qt::ApplicationInactive, true));
    EXPECT_EQ(focusLost, QList<E>{});
    const auto minimised = ApplicationLifeCycle::eventsForTransition(
        ApplicationLifeCycle::screenState(Qt::ApplicationActive, true),
        ApplicationLifeCycle::screenState(Qt::ApplicationInactive, false));
    EXPECT_EQ(minimised, (QList<E>{E::WillResignActive, E::DidEnterBackground}));
}

} // namespace
