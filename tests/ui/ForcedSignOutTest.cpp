#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "platform/sdk/PushClient.h"
#include "store/QuenvarUserDefault.h"
#include "ui/CommonHelp.h"
#include "ui/SignOutHooks.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <gtest/gtest.h>

namespace {

const QString kKicked = QStringLiteral("您的账号已在另外一台设备上登录，请重新登录！");

class ForcedSignOutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults::standard().setObject(QStringLiteral("session-key"), QStringLiteral("DefaultSession"));
        LocalNotification reminder;
        reminder.alertBody = QStringLiteral("该称重了");
        reminder.fireDate = QDateTime(QDate(2024, 1, 1), QTime(7, 0));
        reminder.repeatInterval = LocalNotification::Day;
        LocalNotificationCenter::scheduleLocalNotification(reminder);
        PushClient::setAlias(QStringLiteral("1024"), nullptr);
        TestUi::settle();

        // Each step notes what it saw of the steps before it.
        SignOutHooks::setWipeSignedInState([this] {
            log << QStringLiteral("wipe session=%1 alerts=%2")
                       .arg(UserDefaults::standard().contains(QStringLiteral("DefaultSession")) ? "kept" : "removed")
                       .arg(AlertView::shownAlerts().size());
        });
        SignOutHooks::setClearCurrentUser([this] { log << QStringLiteral("clear current user"); });
        SignOutHooks::setReleaseScaleLink([this] {
            log << QStringLiteral("release scale, notifications=%1")
                       .arg(LocalNotificationCenter::scheduledLocalNotifications().size());
        });
    }

    void TearDown() override
    {
        SignOutHooks::setWipeSignedInState(nullptr);
        SignOutHooks::setClearCurrentUser(nullptr);
        SignOutHooks::setReleaseScaleLink(nullptr);
    }

    QStringList log;
};

TEST_F(ForcedSignOutTest, ActsOnceWhileArmedInItsOrder)
{
    UserDefaults::standard().setBool(true, QStringLiteral("appLoadMore"));

    CommonHelp::doSomethingWhenCancle();

    EXPECT_EQ(log, (QStringList{"wipe session=removed alerts=1", "clear current user",
                                "release scale, notifications=1"}));
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("appLoadMore")));
    EXPECT_TRUE(UserDefaults::standard().contains(QStringLiteral("appLoadMore"))) << "disarmed, not forgotten";
    EXPECT_TRUE(LocalNotificationCenter::scheduledLocalNotifications().isEmpty());
    EXPECT_EQ(PushClient::alias(), "");
    ASSERT_EQ(AlertView::shownAlerts().size(), 1);
    EXPECT_EQ(AlertView::topAlert()->message(), kKicked);

    // A burst of failing requests: only the first signs out.
    CommonHelp::doSomethingWhenCancle();
    CommonHelp::doSomethingWhenCancle();
    EXPECT_EQ(log.size(), 3);
    EXPECT_EQ(AlertView::shownAlerts().size(), 1);
}

TEST_F(ForcedSignOutTest, DoesNothingWhenNeverArmed)
{
    CommonHelp::doSomethingWhenCancle();

    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(AlertView::shownAlerts().size(), 0);
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("DefaultSession")), "session-key");
    EXPECT_EQ(LocalNotificationCenter::scheduledLocalNotifications().size(), 1);
    EXPECT_EQ(PushClient::alias(), "1024");
}

// The account taken over elsewhere leaves the phone's chat too: nothing the next account writes
// goes out, or is kept, as the one signed out.
TEST_F(ForcedSignOutTest, SignsTheAccountsChatOut)
{
    ChatClient* chat = ChatClient::sharedClient();
    chat->asyncRegisterNewAccount(QStringLiteral("kicked"), QStringLiteral("secret"), nullptr);
    chat->asyncLoginWithUsername(QStringLiteral("kicked"), QStringLiteral("secret"), nullptr);
    TestUi::settle();
    ASSERT_TRUE(chat->isLoggedIn());
    UserDefaults::standard().setBool(true, QStringLiteral("appLoadMore"));

    CommonHelp::doSomethingWhenCancle();
    const ChatMessage written = chat->sendMessage(QStringLiteral("friend"), false, ChatMessageBody::textBody(QStringLiteral("谁写的")));
    TestUi::settle();

    EXPECT_TRUE(written.from.isEmpty());
    EXPECT_EQ(written.deliveryState, ChatMessage::DeliveryState::Failed);
    EXPECT_FALSE(chat->isLoggedIn());
    chat->asyncLoginWithUsername(QStringLiteral("kicked"), QStringLiteral("secret"), nullptr);
    TestUi::settle();
    EXPECT_FALSE(chat->messageStore()->message(written.messageId)) << "kept for no account";
    EXPECT_TRUE(chat->service().takeWaitingMessages(QStringLiteral("friend")).isEmpty());
}

TEST(ForcedSignOutStoreTest, WipesTheStoreAndTheCurrentUserByDefault)
{
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}, {"name", "王"}});
    UserDefaults::standard().setObject(QStringLiteral("session-key"), QStringLiteral("DefaultSession"));
    UserDefaults::standard().setBool(true, QStringLiteral("appLoadMore"));
    ASSERT_FALSE(QuenvarUserDefault::GetCurrentUser().isEmpty());

    CommonHelp::doSomethingWhenCancle();

    EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty());
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("DefaultSession")));
    EXPECT_EQ(AlertView::shownAlerts().size(), 1);
}

} // namespace
