#include "platform/foundation/AppHome.h"
#include "platform/foundation/Reachability.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/ChatClientDelegate.h"
#include "platform/sdk/ChatPrivateMessageLog.h"

#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct LoginResult {
    bool called = false;
    QVariantMap info;
    std::optional<ChatError> error;
};

class RecordingListener : public ChatClientDelegate
{
public:
    void didReceiveMessage(const ChatMessage& message) override { received.append(message); }
    void didUnreadMessagesCountChanged() override { ++unreadChanges; }
    void didLoginWithInfo(const QVariantMap& info, const std::optional<ChatError>& error) override
    {
        logins.append({true, info, error});
    }
    void didFinishedReceiveOfflineMessages(const QList<ChatMessage>& messages) override { offline.append(messages); }
    void didSendMessage(const ChatMessage& message, const std::optional<ChatError>& error) override
    {
        sent.append({message, error});
    }

    QList<ChatMessage> received;
    QList<std::pair<ChatMessage, std::optional<ChatError>>> sent;
    QList<ChatMessage> offline;
    QList<LoginResult> logins;
    int unreadChanges = 0;
};

class ChatClientTest : public ::testing::Test
{
protected:
    void SetUp() override { client->addDelegate(&listener); }
    void TearDown() override { client->removeDelegate(&listener); }

    LoginResult login(const QString& name, const QString& password)
    {
        LoginResult result;
        client->asyncLoginWithUsername(name, password, [&](const QVariantMap& info, const std::optional<ChatError>& e) {
            result = {true, info, e};
        });
        EXPECT_FALSE(result.called) << "completions never run inside the caller's frame";
        TestUi::settle();
        return result;
    }

    std::optional<ChatError> registerAccount(const QString& name, const QString& password)
    {
        bool called = false;
        std::optional<ChatError> error;
        client->asyncRegisterNewAccount(name, password, [&](const QString&, const QString&, const std::optional<ChatError>& e) {
            called = true;
            error = e;
        });
        TestUi::settle();
        EXPECT_TRUE(called);
        return error;
    }

    static ChatMessage textMessage(const QString& from, const QString& to, const QString& text)
    {
        ChatMessage message;
        message.from = from;
        message.to = to;
        message.messageBodies = {ChatMessageBody::textBody(text)};
        return message;
    }

    // As when the app starts again on the same phone: files stay, the session is gone.
    static void restartApp() { AppHome::setPath(TestEnvironment::homePath()); }

    ChatClient* client = ChatClient::sharedClient();
    RecordingListener listener;
};

TEST_F(ChatClientTest, ServiceErrorsCarryTheirCodes)
{
    ASSERT_FALSE(registerAccount("alice", "secret"));

    struct Case {
        const char* what;
        QString name;
        QString password;
        bool online;
        int code;
    };
    const Case cases[] = {
        {"unknown name", "nobody", "secret", true, ChatError::UserNotFound},
        {"wrong password", "alice", "guess", true, ChatError::WrongPassword},
        {"no network", "alice", "secret", false, ChatError::ServerNotReachable},
    };
    for (const Case& c : cases) {
        Reachability::shared()->setForced(c.online);
        const LoginResult result = login(c.name, c.password);
        ASSERT_TRUE(result.called) << c.what;
        ASSERT_TRUE(result.error) << c.what;
        EXPECT_EQ(result.error->code, c.code) << c.what;
        EXPECT_TRUE(result.info.isEmpty()) << c.what;
        EXPECT_FALSE(client->isLoggedIn()) << c.what;
    }
    Reachability::shared()->setForced(true);

    const auto again = registerAccount("alice", "other");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->code, ChatError::UserAlreadyExists);
    EXPECT_EQ(registerAccount("", "x")->code, ChatError::InvalidAccount);
}

TEST_F(ChatClientTest, SignInTellsTheCompletionAndEveryListener)
{
    ASSERT_FALSE(registerAccount("alice", "secret"));
    const LoginResult result = login("alice", "secret");

    ASSERT_TRUE(result.called);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.info.value("username").toString(), "alice");
    EXPECT_TRUE(client->isLoggedIn());
    EXPECT_EQ(client->loginUsername(), "alice");
    ASSERT_EQ(listener.logins.size(), 1);
    EXPECT_FALSE(listener.logins.first().error);
}

TEST_F(ChatClientTest, NoPasswordIsKeptInTheClearOnThePhone)
{
    ASSERT_FALSE(registerAccount("alice", "pa55word-in-clear"));
    ASSERT_FALSE(login("alice", "pa55word-in-clear").error);
    client->enableAutoLogin();

    QDirIterator files(TestEnvironment::homePath(), QDir::Files, QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("pa55word-in-clear")) << file.fileName().toStdString();
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

TEST_F(ChatClientTest, AutomaticSignInAfterARestartUsesTheStoredToken)
{
    ASSERT_FALSE(registerAccount("alice", "secret"));
    ASSERT_FALSE(login("alice", "secret").error);
    EXPECT_FALSE(client->isAutoLoginEnabled());
    client->enableAutoLogin();
    EXPECT_TRUE(client->isAutoLoginEnabled());

    restartApp();
    EXPECT_FALSE(client->isLoggedIn());
    listener.logins.clear();
    client->applicationDidFinishLaunchingWithOptions({});
    TestUi::settle();

    EXPECT_TRUE(client->isLoggedIn());
    EXPECT_EQ(client->loginUsername(), "alice");
    ASSERT_EQ(listener.logins.size(), 1);
    EXPECT_FALSE(listener.logins.first().error);
}

TEST_F(ChatClientTest, MessagesReachTheSignedInAccountOrWaitForItsSignIn)
{
    ASSERT_FALSE(registerAccount("alice", "secret"));
    ASSERT_FALSE(registerAccount("bob", "secret"));

    // Bob is signed out: the message waits in the service.
    client->receiveMessage(textMessage("alice", "bob", "while you were out"));
    TestUi::settle();
    EXPECT_TRUE(listener.received.isEmpty());

    ASSERT_FALSE(login("bob", "secret").error);
    ASSERT_EQ(listener.offline.size(), 1);
    EXPECT_EQ(listener.offline.first().messageBodies.first().text, "while you were out");

    client->receiveMessage(textMessage("alice", "bob", "hello"));
    EXPECT_TRUE(listener.received.isEmpty()) << "delivered as a task of its own";
    TestUi::settle();
    ASSERT_EQ(listener.received.size(), 1);
    EXPECT_EQ(listener.received.first().conversationChatter, "alice");

    ASSERT_EQ(client->conversations().size(), 1);
    EXPECT_EQ(client->messageStore()->messageCount("alice", false), 2);
    EXPECT_EQ(client->totalUnreadCount(), 2);
    EXPECT_GE(listener.unreadChanges, 2);

    // The conversations are kept on the phone across a restart.
    restartApp();
    EXPECT_TRUE(client->conversations().isEmpty());
    ASSERT_FALSE(login("bob", "secret").error);
    EXPECT_FALSE(client->importDataToNewDatabase());
    EXPECT_FALSE(client->loadDataFromDatabase());
    ASSERT_EQ(client->conversations().size(), 1);
    EXPECT_EQ(client->latestMessage("alice", false)->messageBodies.first().text, "hello");
}

TEST_F(ChatClientTest, LocalDataNeedsASignedInAccount)
{
    ASSERT_TRUE(client->importDataToNewDatabase());
    EXPECT_EQ(client->loadDataFromDatabase()->code, ChatError::NotSignedIn);
    EXPECT_TRUE(client->groupList().isEmpty());
}

TEST_F(ChatClientTest, GroupMessagesReachMembersAndJoinedGroupsAreTheAccountsOwn)
{
    ASSERT_FALSE(registerAccount("alice", "secret"));
    ASSERT_FALSE(registerAccount("bob", "secret"));
    client->service().addGroupMember({"g1", "晨跑团"}, "alice");
    client->service().addGroupMember({"g1", "晨跑团"}, "bob");
    client->service().addGroupMember({"g2", "别的群"}, "alice");

    ASSERT_FALSE(login("bob", "secret").error);
    EXPECT_EQ(client->groupList(), (QList<ChatGroup>{{"g1", "晨跑团"}}));

    ChatMessage message = textMessage("alice", "g1", "跑步去");
    message.isGroup = true;
    message.groupSenderName = "小爱";
    client->receiveMessage(message);
    TestUi::settle();
    ASSERT_EQ(listener.received.size(), 1);
    EXPECT_EQ(listener.received.first().conversationChatter, "g1");
    EXPECT_TRUE(listener.received.first().isGroup);
}

TEST_F(ChatClientTest, AListenerMayLeaveDuringACall)
{
    class LeavingListener : public ChatClientDelegate
    {
    public:
        void didLoginWithInfo(const QVariantMap&, const std::optional<ChatError>&) override
        {
            ++calls;
            ChatClient::sharedClient()->removeDelegate(this);
        }
        int calls = 0;
    } leaving;
    client->addDelegate(&leaving);
    ASSERT_FALSE(registerAccount("alice", "secret"));
    login("alice", "secret");
    login("alice", "secret");
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_EQ(listener.logins.size(), 2) << "the others still hear of every sign-in";
}

TEST_F(ChatClientTest, AUserNameCannotPlaceFilesOutsideTheChatFolder)
{
    const QString name = "../../escape";
    ASSERT_FALSE(registerAccount(name, "secret"));
    ASSERT_FALSE(registerAccount("bob", "secret"));
    ASSERT_FALSE(login(name, "secret").error);
    client->receiveMessage(textMessage("bob", name, "hi"));
    TestUi::settle();
    ASSERT_EQ(listener.received.size(), 1);

    const QString chatFolder = QDir(TestEnvironment::homePath()).filePath("chat");
    QDirIterator inside(TestEnvironment::homePath(), QDir::Files, QDirIterator::Subdirectories);
    int conversationFiles = 0;
    while (inside.hasNext()) {
        const QString path = QFileInfo(inside.next()).absoluteFilePath();
        if (path.endsWith("messages.sqlite") && ++conversationFiles)
            EXPECT_TRUE(path.startsWith(QFileInfo(chatFolder).absoluteFilePath() + "/")) << path.toStdString();
    }
    EXPECT_EQ(conversationFiles, 1);
    EXPECT_FALSE(QFile::exists(QDir(TestEnvironment::homePath()).filePath("../escape")));
}

TEST_F(ChatClientTest, LifeCycleCallsAreHandedOn)
{
    client->registerSDKWithAppKey("quenvar#bodyscale", "quenvarPush");
    client->setIsAutoFetchBuddyList(true);
    client->applicationWillResignActive();
    client->applicationDidEnterBackground();
    client->applicationWillEnterForeground();
    client->applicationDidBecomeActive();

    EXPECT_EQ(client->appKey(), "quenvar#bodyscale");
    EXPECT_EQ(client->apnsCertName(), "quenvarPush");
    EXPECT_TRUE(client->isAutoFetchBuddyList());
    EXPECT_EQ(client->receivedApplicationEvents(),
              (QStringList{"applicationWillResignActive", "applicationDidEnterBackground",
                           "applicationWillEnterForeground", "applicationDidBecomeActive"}));
}

TEST_F(ChatClientTest, AMessageAKilledRunLeftBeingDeliveredShowsFailedAtTheNextSignInAndGoesOutWhenResent)
{
    ASSERT_FALSE(registerAccount("alice", "secret"));
    ASSERT_FALSE(login("alice", "secret").error);
    // What a run killed between storing a sent message and delivering it leaves behind.
    ChatMessage left = textMessage("alice", "bob", "在吗");
    left.messageId = "left-by-a-kill";
    left.conversationChatter = "bob";
    left.timestamp = QDateTime::currentDateTime();
    left.isRead = true;
    left.deliveryState = ChatMessage::DeliveryState::Delivering;
    ASSERT_TRUE(client->messageStore()->save(left));
    const ChatMessage delivered = client->sendMessage("bob", false, ChatMessageBody::textBody("到了"));
    TestUi::settle();

    restartApp();
    ASSERT_FALSE(login("alice", "secret").error);
    EXPECT_EQ(client->messageStore()->message(left.messageId)->deliveryState, ChatMessage::DeliveryState::Failed);
    EXPECT_EQ(client->messageStore()->message(delivered.messageId)->deliveryState, ChatMessage::DeliveryState::Delivered)
        << "only what was still under way";

    client->resendMessage(left.messageId);
    TestUi::settle();
    EXPECT_EQ(client->messageStore()->message(left.messageId)->deliveryState, ChatMessage::DeliveryState::Delivered);
    QStringList reached;
    for (const ChatMessage& message : client->service().takeWaitingMessages("bob"))
        reached << message.messageId;
    reached.sort();
    QStringList expected{delivered.messageId, left.messageId};
    expected.sort();
    EXPECT_EQ(reached, expected) << "each once";
}

TEST_F(ChatClientTest, AMessageWrittenBeforeTheChatSignInIsKeptAndGoesOutOnceTheAccountSignsIn)
{
    ASSERT_FALSE(registerAccount("manager", "secret"));
    ASSERT_FALSE(registerAccount("member", "secret"));

    const ChatMessage written = client->sendMessage("member", false, ChatMessageBody::textBody("明早六点跑步"));
    EXPECT_EQ(written.deliveryState, ChatMessage::DeliveryState::Failed);
    client->resendMessage(written.messageId);
    TestUi::settle();
    ASSERT_EQ(listener.sent.size(), 1) << "a resend with nobody signed in still ends";
    EXPECT_EQ(listener.sent.first().first.messageId, written.messageId);
    EXPECT_EQ(listener.sent.first().first.messageBodies.value(0).text, "明早六点跑步");
    EXPECT_EQ(listener.sent.first().first.deliveryState, ChatMessage::DeliveryState::Failed);
    ASSERT_TRUE(listener.sent.first().second);
    EXPECT_EQ(listener.sent.first().second->code, ChatError::NotSignedIn);

    // The app is closed before its chat sign-in; at the next start the account finds it.
    restartApp();
    ASSERT_FALSE(login("manager", "secret").error);
    const std::optional<ChatMessage> kept = client->messageStore()->message(written.messageId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->from, "manager");
    EXPECT_EQ(kept->deliveryState, ChatMessage::DeliveryState::Failed);
    EXPECT_EQ(client->latestMessage("member", false)->messageId, written.messageId);

    client->resendMessage(written.messageId);
    TestUi::settle();
    EXPECT_EQ(client->messageStore()->message(written.messageId)->deliveryState, ChatMessage::DeliveryState::Delivered);
    const QList<ChatMessage> reached = client->service().takeWaitingMessages("member");
    ASSERT_EQ(reached.size(), 1);
    EXPECT_EQ(reached.first().from, "manager");

    // Handed over once: a later sign-in finds nothing more to take.
    restartApp();
    ASSERT_FALSE(login("manager", "secret").error);
    EXPECT_EQ(client->messageStore()->messageCount("member", false), 1);
}

TEST_F(ChatClientTest, WhatWasWrittenBeforeASignOutNeverReachesTheNextAccount)
{
    ASSERT_FALSE(registerAccount("second", "secret"));
    client->sendMessage("friend", false, ChatMessageBody::textBody("写给朋友"));
    client->asyncLogoff();
    TestUi::settle();

    ASSERT_FALSE(login("second", "secret").error);
    EXPECT_TRUE(client->conversations().isEmpty());
}

TEST_F(ChatClientTest, AResendOfAMessageNoLongerStoredEndsFailed)
{
    ASSERT_FALSE(registerAccount("alice", "secret"));
    ASSERT_FALSE(login("alice", "secret").error);
    const ChatMessage message = client->sendMessage("bob", false, ChatMessageBody::textBody("撤回了"));
    TestUi::settle();
    client->removeMessage(message.messageId);
    listener.sent.clear();

    client->resendMessage(message.messageId);
    EXPECT_TRUE(listener.sent.isEmpty()) << "told as a task of its own";
    TestUi::settle();
    ASSERT_EQ(listener.sent.size(), 1);
    EXPECT_EQ(listener.sent.first().first.messageId, message.messageId);
    EXPECT_EQ(listener.sent.first().first.deliveryState, ChatMessage::DeliveryState::Failed);
    ASSERT_TRUE(listener.sent.first().second);
    EXPECT_EQ(listener.sent.first().second->code, ChatError::FileNotFound);
}

TEST_F(ChatClientTest, TheServiceNotesTheLastOneToOneMessageEachSenderWroteAnAccount)
{
    ASSERT_FALSE(registerAccount("member", "secret"));
    ASSERT_FALSE(login("member", "secret").error);
    client->service().addGroupMember({"g1", "晨跑团"}, "member");
    client->service().addGroupMember({"g1", "晨跑团"}, "manager");
    client->sendMessage("manager", false, ChatMessageBody::textBody("在吗"));
    TestUi::settle();
    client->sendMessage("g1", true, ChatMessageBody::textBody("大家好"));
    TestUi::settle();
    client->sendMessage("manager", false, ChatMessageBody::textBody("周六几点"));
    TestUi::settle();

    const QList<ChatPrivateMessageLog::Entry> heard = ChatPrivateMessageLog().lastFromEachSender("manager");
    ASSERT_EQ(heard.size(), 1) << "group messages are not private ones";
    EXPECT_EQ(heard.first().sender, "member");
    EXPECT_EQ(heard.first().text, "周六几点");
    client->service().takeWaitingMessages("manager");
    EXPECT_EQ(ChatPrivateMessageLog().lastFromEachSender("manager").size(), 1) << "kept once taken";
}

} // namespace
