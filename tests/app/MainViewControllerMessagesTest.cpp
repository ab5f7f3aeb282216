#include "MainViewControllerFixture.h"

#include "account/SignedInAccountStore.h"
#include "account/rules/ChatAccountCredentials.h"
#include "api/ReplyEnvelope.h"
#include "store/PropertyListFolder.h"
#include "account/rules/ChatSignIn.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ChatMessageNotification.h"
#include "ui/ReachableExplainView.h"

#include <QTest>

namespace {

ChatMessage message(const QString& from, ChatMessageBody body, bool group = false, const QString& chatter = QString())
{
    ChatMessage m;
    m.from = from;
    m.to = group ? chatter : QStringLiteral("alice");
    m.isGroup = group;
    m.conversationChatter = chatter.isEmpty() ? from : chatter;
    m.groupSenderName = QStringLiteral("小明");
    m.messageBodies = {body};
    return m;
}

TEST(ChatMessageNotificationTest, AlertBodyNamesSenderAndStandsForTheFirstPart)
{
    using Kind = ChatMessageBody::Kind;
    const QList<ChatGroup> joined{{"g1", "晨跑团"}};
    struct Case {
        ChatMessage message;
        QString body;
    };
    const Case cases[] = {
        {message("bob", ChatMessageBody::textBody("早上好")), "bob:早上好"},
        {message("bob", ChatMessageBody::ofKind(Kind::Image)), "bob:[图片]"},
        {message("bob", ChatMessageBody::ofKind(Kind::Video)), "bob:[视频]"},
        {message("bob", ChatMessageBody::ofKind(Kind::Location)), "bob:[位置]"},
        {message("bob", ChatMessageBody::ofKind(Kind::Voice)), "bob:[音频]"},
        {message("bob", ChatMessageBody::ofKind(Kind::File)), "bob:"},
        {message("admin", ChatMessageBody::textBody("欢迎")), "[Telvoria]:欢迎"},
        {message("bob", ChatMessageBody::textBody("跑步去"), true, "g1"), "小明(晨跑团):跑步去"},
        // A group the account has not joined (or no longer): the sender's name stays.
        {message("bob", ChatMessageBody::textBody("跑步去"), true, "g9"), "bob:跑步去"},
    };
    for (const Case& c : cases) {
        const LocalNotification n = ChatMessageNotification::notificationForMessage(c.message, joined);
        EXPECT_EQ(n.alertBody, c.body);
        EXPECT_EQ(n.alertAction, "打开");
        EXPECT_TRUE(n.fireDate.isValid());
    }
}

class ContainerChatTest : public MainViewControllerFixture
{
protected:
    void SetUp() override
    {
        MainViewControllerFixture::SetUp();
        QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}, {"account_name", "Alice"}});
    }

    static void storeChatAccount(const QString& name, const QString& password)
    {
        ChatAccountCredentials::save(name, password);
    }

    static void registerOnService(const QString& name, const QString& password)
    {
        ASSERT_FALSE(ChatClient::sharedClient()->service().registerAccount(name, password));
    }

    ChatClient* chat = ChatClient::sharedClient();
};

TEST_F(ContainerChatTest, OpeningTheCommunityTabSignsTheStoredChatAccountIn)
{
    registerOnService("im_alice", "im-secret");
    storeChatAccount("im_alice", "im-secret");
    showContainer();
    tapItem(1);
    EXPECT_FALSE(chat->isLoggedIn()) << "only the community tab signs in";

    tapItem(2);
    TestUi::settle();
    EXPECT_TRUE(chat->isLoggedIn());
    EXPECT_EQ(chat->loginUsername(), "im_alice");
    EXPECT_TRUE(chat->isAutoLoginEnabled());
    EXPECT_EQ(chat->apnsNickname(), "Alice");
}

TEST_F(ContainerChatTest, AnUnknownChatNameIsRegisteredThenSignedIn)
{
    storeChatAccount("im_new", "im-secret");
    storeStartIndex("2");
    showContainer();
    TestUi::settle();

    EXPECT_TRUE(chat->service().hasAccount("im_new")) << "the community tab shown at start signs in at once";
    EXPECT_TRUE(chat->isLoggedIn());
}

TEST_F(ContainerChatTest, NoSignInWithoutTheWholeStoredAccount)
{
    storeChatAccount("im_alice", "");
    showContainer();
    tapItem(2);
    TestUi::settle();
    EXPECT_FALSE(chat->isLoggedIn());
    EXPECT_FALSE(chat->service().hasAccount("im_alice"));
}

TEST_F(ContainerChatTest, TheChatAccountKeptByASignInIsTheOneSignedIn)
{
    registerOnService("im1024", "im-secret");
    const QVariantMap record{{"id", 1024},
                             {"terminal_user_session_key", "s"},
                             {"username_im", "im1024"},
                             {"password_im", "im-secret"},
                             {"user_profile", QVariantMap{{"id", 77}, {"account_name", "Alice"}}}};
    SignedInAccountStore::store(record, {});
    storeStartIndex("2");
    showContainer();
    TestUi::settle();

    EXPECT_TRUE(chat->isLoggedIn());
    EXPECT_EQ(chat->loginUsername(), "im1024");
}

TEST_F(ContainerChatTest, AChatAccountAnOlderVersionKeptInItsOwnFileIsStillSignedIn)
{
    registerOnService("im_alice", "im-secret");
    ASSERT_TRUE(PropertyListFolder::documents().save(
        ChatAccountCredentials::legacyFileName(), QVariant(QVariantMap{{"username_im", "im_alice"}, {"password_im", "im-secret"}})));
    storeStartIndex("2");
    showContainer();
    TestUi::settle();

    EXPECT_TRUE(chat->isLoggedIn());
    EXPECT_EQ(UserDefaults::standard().stringForKey("username_im"), "im_alice") << "kept where every sign-in leaves it";
}

// A service that never knows the name, even right after registering it.
class ForgetfulChatClient : public ChatClient
{
public:
    void asyncLoginWithUsername(const QString&, const QString&, LoginCompletion completion) override
    {
        ++logins;
        MainQueue::post([completion] { completion({}, ChatError{ChatError::UserNotFound, "user not found"}); });
    }
    void asyncRegisterNewAccount(const QString& name, const QString& password, RegisterCompletion completion) override
    {
        ++registrations;
        MainQueue::post([=] { completion(name, password, ChatError{ChatError::UserAlreadyExists, "exists"}); });
    }
    int logins = 0;
    int registrations = 0;
};

TEST(ChatSignInTest, UnknownNameIsRegisteredOncePerAttempt)
{
    ForgetfulChatClient client;
    ChatSignIn signIn(nullptr, &client);

    signIn.chatLoginWithUsername("im_ghost", "secret");
    for (int i = 0; i < 20; ++i)
        TestUi::settle();
    EXPECT_EQ(client.registrations, 1);
    EXPECT_EQ(client.logins, 2) << "sign in, register, sign in again, then stop";

    signIn.chatLoginWithUsername("im_ghost", "secret");
    for (int i = 0; i < 20; ++i)
        TestUi::settle();
    EXPECT_EQ(client.registrations, 2) << "a new attempt may register again";
    EXPECT_EQ(client.logins, 4);
}

TEST_F(ContainerChatTest, ChatMessagesBecomeLocalNotificationsOnlyWhileTheAppIsNotInFront)
{
    registerOnService("im_alice", "im-secret");
    registerOnService("bob", "x");
    storeChatAccount("im_alice", "im-secret");
    storeStartIndex("2");
    showContainer();
    TestUi::settle();
    ASSERT_TRUE(chat->isLoggedIn());

    ChatMessage hello = message("bob", ChatMessageBody::textBody("在吗"));
    hello.to = "im_alice";
    chat->receiveMessage(hello);
    TestUi::settle();
    EXPECT_TRUE(LocalNotificationCenter::scheduledLocalNotifications().isEmpty());

    appActive = false;
    chat->receiveMessage(hello);
    // Delivery to the container can take longer than one settle on a loaded machine.
    ASSERT_TRUE(QTest::qWaitFor([] { return !LocalNotificationCenter::scheduledLocalNotifications().isEmpty(); }, 5000));
    TestUi::settle();
    const QList<LocalNotification> scheduled = LocalNotificationCenter::scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1);
    EXPECT_EQ(scheduled.first().alertBody, "bob:在吗");
}

TEST_F(ContainerChatTest, AContainerThatIsGoneHearsNoMoreMessages)
{
    registerOnService("im_alice", "im-secret");
    storeChatAccount("im_alice", "im-secret");
    storeStartIndex("2");
    showContainer();
    TestUi::settle();
    auto* gone = container.data();
    EXPECT_TRUE(chat->hasDelegate(gone));
    window.setRootViewController(new QuenvarBaseViewController);
    TestUi::settle();
    EXPECT_FALSE(chat->hasDelegate(gone));
}

class NoticePollTest : public MainViewControllerFixture
{
protected:
    void answer(const QVariant& data, const std::optional<ClientError>& error = std::nullopt)
    {
        ASSERT_FALSE(noticeRequests.isEmpty());
        noticeRequests.last().block(data, error);
        TestUi::settle();
    }
    void pushAndPop()
    {
        container->selectedViewController()->pushViewController(new PushedScreen, false);
        container->selectedViewController()->popViewController(false);
        TestUi::settle();
    }
    bool markShown() const
    {
        ImageView* mark = container->systemMessageMark();
        return mark->isVisibleTo(container->dock()) && ViewAnimation::alpha(mark) == 1.0;
    }
};

TEST_F(NoticePollTest, OnePollInFlightAtATime)
{
    saveOwner("321");
    showContainer();
    ASSERT_EQ(noticeRequests.size(), 1) << "the first tab's stack polls as it first shows";
    EXPECT_EQ(noticeRequests.first().parameters, (QVariantMap{{"user_id", "321"}, {"page", "1"}}));
    EXPECT_EQ(container->requestFromServerCount(), 1);

    pushAndPop();
    tapItem(3);
    EXPECT_EQ(noticeRequests.size(), 1) << "polls asked for while one is out are dropped";

    answer(QVariantMap{{"data_num", "0"}});
    EXPECT_EQ(container->requestFromServerCount(), 0);
    pushAndPop();
    EXPECT_EQ(noticeRequests.size(), 2);
}

TEST_F(NoticePollTest, ReplySetsTheMarksAndStoresTheFlags)
{
    showContainer();
    // The community and system pages, built once opened, hear each reply.
    tapItem(2);
    tapItem(3);
    tapItem(0);
    EXPECT_FALSE(markShown());
    EXPECT_FALSE(container->privateMessageMark()->isVisibleTo(container->dock()));

    const QVariantMap reply{{"friend_notice_flag", 1}, {"data_num", "3"}, {"data_num_undo", "2"},
                            {"temp_measure_num_show_flag", "1"}};
    answer(reply);
    EXPECT_TRUE(markShown());
    EXPECT_EQ(roots[2]->redPointFlags, QList<int>{1});
    ASSERT_EQ(roots[3]->systemLists.size(), 1);
    EXPECT_EQ(roots[3]->systemLists.first(), reply);
    EXPECT_EQ(UserDefaults::standard().objectForKey("friend_notice_flag").toInt(), 1);
    EXPECT_EQ(UserDefaults::standard().stringForKey("temp_measure_num_show_flag"), "1");
    EXPECT_FALSE(container->privateMessageMark()->isVisibleTo(container->dock())) << "nothing shows it";

    pushAndPop();
    answer(QVariantMap{{"friend_notice_flag", "0"}, {"data_num", "0"}});
    EXPECT_FALSE(markShown()) << "no unread notices hides a mark shown before";
    EXPECT_EQ(ViewAnimation::alpha(container->systemMessageMark()), 0.0);
    EXPECT_EQ(roots[2]->redPointFlags, (QList<int>{1, 0}));
}

TEST_F(NoticePollTest, ATabBuiltAfterTheReplyGetsTheNewestCountsWhenTheUserOpensIt)
{
    showContainer();
    ASSERT_TRUE(roots[2].isNull() && roots[3].isNull()) << "the community and system tabs are not built yet";
    answer(QVariantMap{{"friend_notice_flag", 1}, {"data_num", "2"}, {"data_num_undo", "2"}});
    pushAndPop();
    const QVariantMap newest{{"friend_notice_flag", 0}, {"data_num", "4"}, {"data_num_undo", "4"}};
    answer(newest);
    EXPECT_TRUE(markShown()) << "the dock's mark does not wait for the tab";

    tapItem(3);
    ASSERT_FALSE(roots[3].isNull());
    EXPECT_EQ(roots[3]->systemLists, QList<QVariantMap>{newest}) << "only the newest list, once";
    tapItem(2);
    ASSERT_FALSE(roots[2].isNull());
    EXPECT_EQ(roots[2]->redPointFlags, QList<int>{0});

    // Once built, a tab hears each reply as it comes.
    pushAndPop();
    answer(QVariantMap{{"friend_notice_flag", 1}, {"data_num", "0"}});
    EXPECT_EQ(roots[2]->redPointFlags, (QList<int>{0, 1}));
    EXPECT_EQ(roots[3]->systemLists.size(), 2);
}

TEST_F(NoticePollTest, FailedPollKeepsTheMarksAndFreesTheNextPoll)
{
    showContainer();
    tapItem(3);
    answer(QVariantMap{{"data_num", "5"}});
    pushAndPop();
    answer(QVariant(), ClientError(QStringLiteral("亲，网络不给力哦！"), 0));

    EXPECT_EQ(container->requestFromServerCount(), 0);
    EXPECT_TRUE(markShown());
    EXPECT_EQ(roots[3]->systemLists.size(), 1);
    pushAndPop();
    EXPECT_EQ(noticeRequests.size(), 3);
}

TEST_F(NoticePollTest, LostSessionSignsOutAndShowsTheSignInScreen)
{
    UserDefaults::standard().setBool(true, "appLoadMore");
    showContainer();
    answer(QVariant(), ClientError(SessionKickedMessage, 0));

    auto* root = qobject_cast<NavigationController*>(window.rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->rootViewController()->objectName(), "signInScreen");
    EXPECT_FALSE(UserDefaults::standard().boolForKey("appLoadMore"));
    ASSERT_NE(AlertView::topAlert(), nullptr);
    EXPECT_EQ(AlertView::topAlert()->message(), SessionKickedMessage);
    TestUi::settle();
    EXPECT_TRUE(container.isNull());
    EXPECT_TRUE(TestUi::answerAlert(0)) << "the notice lies above the new sign-in screen";
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
}

TEST_F(NoticePollTest, NoPollWithoutNetwork)
{
    Reachability::shared()->setForced(false);
    showContainer();
    pushAndPop();
    EXPECT_TRUE(noticeRequests.isEmpty());
    EXPECT_EQ(container->requestFromServerCount(), 0);
}

TEST_F(NoticePollTest, AReplyForAContainerThatIsGoneIsDropped)
{
    showContainer();
    window.setRootViewController(new QuenvarBaseViewController);
    TestUi::settle();
    ASSERT_TRUE(container.isNull());
    answer(QVariantMap{{"data_num", "3"}, {"friend_notice_flag", "1"}});
    EXPECT_FALSE(UserDefaults::standard().contains("friend_notice_flag"));
}

class OfflineBannerTest : public MainViewControllerFixture
{
};

TEST_F(OfflineBannerTest, ShownOverTheWholeScreenUntilTapped)
{
    Reachability::shared()->setForced(false);
    showContainer();
    ReachableExplainView* banner = container->reachableExplainView();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->geometry(), QRect(0, 0, 320, 568));
    EXPECT_FALSE(dockShown());
    const QRect inView(0, 568 - 284, 320, 284);
    EXPECT_TRUE(QTest::qWaitFor([&] { return banner->picture()->geometry() == inView; }, 5000))
        << "slid up into view";
    TestUi::saveScreenshot(&window, "container_offline_banner");

    QPointer<ReachableExplainView> tapped(banner);
    TestUi::tap(banner);
    EXPECT_TRUE(dockShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tapped.isNull(); }, 5000)) << "gone once the picture slid away";
    TestUi::settle();
    EXPECT_EQ(container->reachableExplainView(), nullptr);
}

TEST_F(OfflineBannerTest, NotShownWithANetwork)
{
    showContainer();
    EXPECT_EQ(container->reachableExplainView(), nullptr);
    EXPECT_TRUE(dockShown());
}

} // namespace
