#include "platform/foundation/AppHome.h"
#include "platform/health/HealthStore.h"
#include "platform/kit/Application.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "platform/sdk/PushClient.h"
#include "platform/sdk/QQClient.h"
#include "platform/sdk/SmsCodeClient.h"
#include "platform/sdk/UsageAnalytics.h"
#include "platform/sdk/WeChatClient.h"
#include "platform/sdk/WeiboClient.h"

#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <gtest/gtest.h>

namespace {

LocalNotification reminder(const QString& tag, QTime time)
{
    LocalNotification n;
    n.fireDate = QDateTime(QDate(2000, 1, 1), time);
    n.repeatInterval = LocalNotification::Day;
    n.alertBody = QStringLiteral("该称重了");
    n.soundName = LocalNotification::defaultSoundName();
    n.applicationIconBadgeNumber = -1;
    n.userInfo = {{tag, tag}};
    return n;
}

TEST(LocalNotificationCenterTest, RecordsSurvivesARestartAndCancelsAll)
{
    LocalNotificationCenter::scheduleLocalNotification(reminder("remindOne", QTime(7, 0)));
    LocalNotificationCenter::scheduleLocalNotification(reminder("remindTwo", QTime(13, 0)));

    // The home's reset drops what is in memory: the next read comes from the file.
    AppHome::setPath(TestEnvironment::homePath());
    const auto scheduled = LocalNotificationCenter::scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 2);
    EXPECT_EQ(scheduled.at(0), reminder("remindOne", QTime(7, 0)));
    EXPECT_EQ(scheduled.at(1).userInfo.value("remindTwo"), "remindTwo");

    LocalNotificationCenter::cancelAllLocalNotifications();
    AppHome::setPath(TestEnvironment::homePath());
    EXPECT_TRUE(LocalNotificationCenter::scheduledLocalNotifications().isEmpty());
}

TEST(LocalNotificationCenterTest, PresentedNowGoesToTheHandlerNotTheSchedule)
{
    QList<LocalNotification> delivered;
    LocalNotificationCenter::setDeliveryHandler([&](const LocalNotification& n) { delivered.append(n); });
    LocalNotification message;
    message.alertBody = QStringLiteral("[Telvoria]:你好");
    LocalNotificationCenter::presentLocalNotificationNow(message);
    EXPECT_TRUE(delivered.isEmpty()) << "never inside the caller's frame";
    TestUi::settle();
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered.first().alertBody, "[Telvoria]:你好");
    EXPECT_TRUE(LocalNotificationCenter::scheduledLocalNotifications().isEmpty());
    LocalNotificationCenter::setDeliveryHandler(nullptr);
}

TEST(PushClientTest, AliasCallbackComesLaterWithTheAlias)
{
    QString answered = QStringLiteral("none");
    int code = -1;
    PushClient::setAlias(QString(), [&](int result, const QSet<QString>&, const QString& alias) {
        code = result;
        answered = alias;
    });
    EXPECT_EQ(answered, "none");
    TestUi::settle();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(answered, "");
    EXPECT_EQ(PushClient::alias(), "");
}

TEST(UsageAnalyticsTest, KeepsOnlyTheRecentPageEvents)
{
    UsageAnalytics::startWithAppkey(QStringLiteral("000000000000000000000000"), 1, QString());
    EXPECT_TRUE(UsageAnalytics::isStarted());
    UsageAnalytics::clearRecentPageEvents();
    for (int i = 0; i < UsageAnalytics::keptEvents + 10; ++i)
        UsageAnalytics::beginLogPageView(QStringLiteral("Page%1").arg(i));
    const auto events = UsageAnalytics::recentPageEvents();
    ASSERT_EQ(events.size(), UsageAnalytics::keptEvents);
    EXPECT_EQ(events.first().page, "Page10");
    EXPECT_EQ(events.last().page, QStringLiteral("Page%1").arg(UsageAnalytics::keptEvents + 9));
}

// Every test program runs many tests in one process when run by hand or by a debugger: what one
// test told a stand-in must not reach the next.
TEST(TestFixtureTest, StartsEveryStandInAfresh)
{
    static bool delivered = false;
    delivered = false;
    PushClient::registerForRemoteNotificationTypes(7);
    PushClient::setupWithOption({});
    PushClient::registerDeviceToken("token");
    PushClient::setAlias(QStringLiteral("1024"), nullptr);
    UsageAnalytics::startWithAppkey(QStringLiteral("key"), 1, QString());
    UsageAnalytics::beginLogPageView(QStringLiteral("Page"));
    WeChatClient::registerApp(QStringLiteral("wx123"), QStringLiteral("Quenvar"));
    WeiboClient::registerApp(QStringLiteral("456"));
    Application::setApplicationIconBadgeNumber(3);
    Application::registerForRemoteNotifications();
    Application::setUrlOpener([](const QUrl&) { return true; });
    LocalNotificationCenter::scheduleLocalNotification(reminder("remindOne", QTime(7, 0)));
    LocalNotificationCenter::setDeliveryHandler([](const LocalNotification&) { delivered = true; });
    SmsCodeClient::getVerificationCodeBySMSWithPhone(QStringLiteral("13800000000"), QStringLiteral("86"), nullptr);
    QQClient::shared()->authorize({QStringLiteral("get_user_info")});
    HealthStore::setHealthDataAvailable(false);
    TestUi::settle();

    const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
    TestEnvironment::PerTestReset next;
    next.OnTestStart(info);

    EXPECT_FALSE(PushClient::isSetUp());
    EXPECT_EQ(PushClient::registeredTypes(), 0);
    EXPECT_EQ(PushClient::deviceToken(), "");
    EXPECT_EQ(PushClient::alias(), "");
    EXPECT_EQ(PushClient::aliasRequests(), 0);
    EXPECT_FALSE(UsageAnalytics::isStarted());
    EXPECT_TRUE(UsageAnalytics::recentPageEvents().isEmpty());
    EXPECT_EQ(WeChatClient::appId(), "");
    EXPECT_EQ(WeiboClient::appKey(), "");
    EXPECT_EQ(Application::applicationIconBadgeNumber(), 0);
    EXPECT_FALSE(Application::isRegisteredForRemoteNotifications());
    EXPECT_TRUE(LocalNotificationCenter::scheduledLocalNotifications().isEmpty());
    EXPECT_EQ(SmsCodeClient::sendRequests(), 0);
    EXPECT_EQ(SmsCodeClient::lastPhone(), "");
    EXPECT_EQ(QQClient::shared()->authorizeRequests(), 0);
    EXPECT_TRUE(HealthStore::isHealthDataAvailable());
    LocalNotificationCenter::presentLocalNotificationNow(reminder("now", QTime(8, 0)));
    TestUi::settle();
    EXPECT_FALSE(delivered) << "the last test's delivery handler is gone";

    next.OnTestEnd(info);
}

} // namespace
