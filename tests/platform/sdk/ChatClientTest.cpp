#include "platform/foundation/AppHome.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Reachability.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/ChatClientDelegate.h"
#include "platform/sdk/ChatClientService.h"
#include "platform/sdk/ChatMailbox.h"
#include "platform/sdk/ChatPrivateMessageLog.h"
#include "platform/sdk/ChatServiceFolder.h"

// Defines the disk calls for this program, so that a FailingDisk can fail its reads.
#include "probes/DiskWaitCount.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/Ui.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QTest>

#include <cerrno>
#include <functional>
#include <optional>

#include <sqlite3.h>

#include <sys/stat.h>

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

    // Lets every send reach the service and its outcome come back.
    void settleDeliveries()
    {
        TestUi::settle();
        client->waitForDeliveries();
        TestUi::settle();
    }

    ChatMessage::DeliveryState stateOf(const ChatMessage& message) const
    {
        return client->messageStore()->message(message.messageId).value().deliveryState;
    }

    static QStringList textsWaitingFor(const QString& account)
    {
        QStringList texts;
        for (const ChatMessage& message : ChatClient::sharedClient()->service().takeWaitingMessages(account))
            texts << message.messageBodies.value(0).text;
        return texts;
    }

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

// A message leaves its mailbox only once the phone has stored it: a store that cannot take it
// now (another connection holds it past its wait, a full disk) leaves it waiting in the service,
// and the next take stores it.
TEST_F(ChatClientTest, AMessageThePhoneCannotStoreWaitsInTheMailboxForTheNextTake)
{
    ASSERT_FALSE(registerAccount("alice", "secret"));
    ASSERT_FALSE(registerAccount("bob", "secret"));
    ASSERT_FALSE(login("bob", "secret").error);
    sqlite3* holder = nullptr;
    const QByteArray storePath =
        AppHome::filePath("chat/" + ChatServiceFolder::accountFolderName("bob") + "/messages.sqlite").toUtf8();
    ASSERT_EQ(sqlite3_open(storePath.constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    client->receiveMessage(textMessage("alice", "bob", "存不下也别丢"));
    TestUi::settle();
    EXPECT_TRUE(listener.received.isEmpty());
    EXPECT_EQ(QDir(ChatMailbox("bob").folder()).entryList({"*.json"}, QDir::Files).size(), 1) << "still waiting";

    ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    restartApp();
    ASSERT_FALSE(login("bob", "secret").error);
    ASSERT_EQ(listener.offline.size(), 1);
    EXPECT_EQ(listener.offline.first().messageBodies.value(0).text, "存不下也别丢");
    EXPECT_EQ(client->messageStore()->messageCount("alice", false), 1);
    EXPECT_TRUE(QDir(ChatMailbox("bob").folder()).entryList({"*.json"}, QDir::Files).isEmpty());
}

// A message file the disk fails to give is no broken message: it waits for the next take.
TEST_F(ChatClientTest, AMessageTheDiskFailsToGiveNowWaitsInTheMailbox)
{
    const ChatMailbox mailbox("bob");
    QDir().mkpath(mailbox.folder());
    ASSERT_TRUE(mailbox.deliver(textMessage("alice", "bob", "读不出来也别删")));
    {
        FailingDisk failing = FailingDisk::readsOf("/mailboxes/", EIO);
        EXPECT_TRUE(mailbox.takeAll().isEmpty());
        ASSERT_GT(FailingDisk::failedReads(), 0) << "the read went through the failing disk";
    }
    EXPECT_EQ(QDir(mailbox.folder()).entryList({"*.json"}, QDir::Files).size(), 1) << "still waiting";
    const QList<ChatMessage> taken = mailbox.takeAll();
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken.first().messageBodies.value(0).text, "读不出来也别删");
}

// Only a regular file in a mailbox is a message, read no further than its bound: whatever else a
// local program puts there goes unread, and the take never waits on it.
TEST_F(ChatClientTest, AMailboxReadsOnlyRegularFilesWithinTheirBound)
{
    const ChatMailbox mailbox("bob");
    QDir().mkpath(mailbox.folder());
    ASSERT_TRUE(mailbox.deliver(textMessage("alice", "bob", "只有我是信")));
    const QDir box(mailbox.folder());
    // A real message elsewhere, which a link in the mailbox points at: the link goes, not it.
    const QString elsewhere = box.filePath("../elsewhere.message");
    {
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Json::serialize(textMessage("mallory", "bob", "借来的").toMap()));
    }
    const struct
    {
        const char* name;
        std::function<bool(const QString& path)> make;
    } strangers[] = {
        {"a link to an endless device", [](const QString& path) { return QFile::link("/dev/zero", path); }},
        {"a pipe nobody writes", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a link to a message elsewhere", [&](const QString& path) { return QFile::link(elsewhere, path); }},
        {"a file past the bound",
         [](const QString& path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly)
                    && file.write(QByteArray(int(ChatMailbox::defaultMaxMessageBytes) + 1, ' ')) > 0;
         }},
    };
    int made = 0;
    for (const auto& stranger : strangers) {
        SCOPED_TRACE(stranger.name);
        ASSERT_TRUE(stranger.make(box.filePath(QStringLiteral("0000-%1.json").arg(made++))));
    }
    int dropped = 0;
    const QList<ChatMessage> taken = mailbox.takeAll({}, ChatMailbox::defaultMaxMessageBytes, &dropped);
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken.first().messageBodies.value(0).text, "只有我是信");
    EXPECT_EQ(dropped, made);
    EXPECT_TRUE(box.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty()) << "nothing is left to trip on";
    EXPECT_TRUE(QFile::exists(elsewhere)) << "what a link pointed at stays";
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
    settleDeliveries();

    restartApp();
    ASSERT_FALSE(login("alice", "secret").error);
    EXPECT_EQ(client->messageStore()->message(left.messageId)->deliveryState, ChatMessage::DeliveryState::Failed);
    EXPECT_EQ(client->messageStore()->message(delivered.messageId)->deliveryState, ChatMessage::DeliveryState::Delivered)
        << "only what was still under way";

    client->resendMessage(left.messageId);
    settleDeliveries();
    EXPECT_EQ(client->messageStore()->message(left.messageId)->deliveryState, ChatMessage::DeliveryState::Delivered);
    QStringList reached;
    for (const ChatMessage& message : client->service().takeWaitingMessages("bob"))
        reached << message.messageId;
    reached.sort();
    QStringList expected{delivered.messageId, left.messageId};
    expected.sort();
    EXPECT_EQ(reached, expected) << "each once";
}

TEST_F(ChatClientTest, AMessageWrittenBeforeTheChatSignInIsKeptForItsWriterAndGoesOutOnceHeSignsIn)
{
    ASSERT_FALSE(registerAccount("manager", "secret"));
    ASSERT_FALSE(registerAccount("member", "secret"));

    // The app has asked for the manager's sign-in; he writes before it completes.
    client->asyncLoginWithUsername("manager", "secret", nullptr);
    const ChatMessage written = client->sendMessage("member", false, ChatMessageBody::textBody("明早六点跑步"));
    EXPECT_EQ(written.from, "manager");
    EXPECT_EQ(written.deliveryState, ChatMessage::DeliveryState::Failed);
    client->resendMessage(written.messageId);
    settleDeliveries();
    ASSERT_EQ(listener.sent.size(), 1) << "a resend before the sign-in still ends";
    EXPECT_EQ(listener.sent.first().first.messageId, written.messageId);
    EXPECT_EQ(listener.sent.first().first.messageBodies.value(0).text, "明早六点跑步");
    EXPECT_EQ(listener.sent.first().first.deliveryState, ChatMessage::DeliveryState::Failed);
    ASSERT_TRUE(listener.sent.first().second);
    EXPECT_EQ(listener.sent.first().second->code, ChatError::NotSignedIn);
    EXPECT_TRUE(textsWaitingFor("member").isEmpty());

    // Signed in now: the message is among his own, failed, and goes out when resent.
    ASSERT_TRUE(client->isLoggedIn());
    const std::optional<ChatMessage> kept = client->messageStore()->message(written.messageId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->from, "manager");
    EXPECT_EQ(kept->deliveryState, ChatMessage::DeliveryState::Failed);
    EXPECT_EQ(client->latestMessage("member", false)->messageId, written.messageId);
    client->resendMessage(written.messageId);
    settleDeliveries();
    EXPECT_EQ(stateOf(written), ChatMessage::DeliveryState::Delivered);
    const QList<ChatMessage> reached = client->service().takeWaitingMessages("member");
    ASSERT_EQ(reached.size(), 1);
    EXPECT_EQ(reached.first().from, "manager");
}

// What one account wrote while its chat was not signed in stays its own, whichever way the phone
// passes to another account: the other never lists it, never sends it, and the writer finds it
// at his next sign-in.
TEST_F(ChatClientTest, WhatOneAccountWroteBeforeItsChatSignInNeverReachesAnotherAccount)
{
    struct Case {
        const char* how;
        bool signOutFirst;
        bool restart;
    };
    const Case cases[] = {
        {"the writer signs out, the other signs in", true, false},
        {"the other signs in over him (a session taken over)", false, false},
        {"the app starts again and the other signs in", false, true},
    };
    ASSERT_FALSE(registerAccount("writer", "secret"));
    ASSERT_FALSE(registerAccount("other", "secret"));
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        restartApp();
        // The writer's chat sign-in fails (no network); he writes all the same.
        Reachability::shared()->setForced(false);
        ASSERT_TRUE(login("writer", "secret").error);
        Reachability::shared()->setForced(true);
        const QString text = QStringLiteral("写给朋友%1").arg(++round);
        const ChatMessage written = client->sendMessage("friend", false, ChatMessageBody::textBody(text));
        EXPECT_EQ(written.deliveryState, ChatMessage::DeliveryState::Failed);

        if (c.signOutFirst) {
            client->asyncLogoff();
            EXPECT_TRUE(client->writingAccount().isEmpty());
        }
        if (c.restart)
            restartApp();
        ASSERT_FALSE(login("other", "secret").error);
        EXPECT_TRUE(client->conversations().isEmpty());
        EXPECT_FALSE(client->messageStore()->message(written.messageId));
        client->resendMessage(written.messageId);
        settleDeliveries();
        EXPECT_TRUE(textsWaitingFor("friend").isEmpty()) << "never sent as another account";

        restartApp();
        ASSERT_FALSE(login("writer", "secret").error);
        const std::optional<ChatMessage> kept = client->messageStore()->message(written.messageId);
        ASSERT_TRUE(kept) << "the writer's own";
        EXPECT_EQ(kept->from, "writer");
        client->resendMessage(written.messageId);
        settleDeliveries();
        EXPECT_EQ(textsWaitingFor("friend"), QStringList{text});
    }
}

TEST_F(ChatClientTest, AMessageWrittenAsNobodyIsKeptNowhere)
{
    ASSERT_FALSE(registerAccount("first", "secret"));
    const ChatMessage written = client->sendMessage("friend", false, ChatMessageBody::textBody("无主的"));
    EXPECT_EQ(written.deliveryState, ChatMessage::DeliveryState::Failed);
    EXPECT_TRUE(written.from.isEmpty());
    client->resendMessage(written.messageId);
    settleDeliveries();
    ASSERT_EQ(listener.sent.size(), 1);
    EXPECT_EQ(listener.sent.first().second->code, ChatError::NotSignedIn);

    ASSERT_FALSE(login("first", "secret").error);
    EXPECT_TRUE(client->conversations().isEmpty());
    EXPECT_TRUE(textsWaitingFor("friend").isEmpty());
}

// A message is delivered only once every recipient's mailbox kept it: a mailbox the service
// cannot write makes it fail, with its resend, which reaches each recipient once.
TEST_F(ChatClientTest, AMessageTheServiceCannotKeepEndsFailedAndGoesOutWhenResent)
{
    struct Case {
        const char* what;
        QString to;
        bool isGroup;
    };
    const Case cases[] = {{"one-to-one", "bob", false}, {"a group with bob in it", "g1", true}};
    ASSERT_FALSE(registerAccount("alice", "secret"));
    ASSERT_FALSE(registerAccount("bob", "secret"));
    ASSERT_FALSE(registerAccount("carol", "secret"));
    for (const char* member : {"alice", "bob", "carol"})
        client->service().addGroupMember({"g1", "晨跑团"}, member);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartApp();
        ASSERT_FALSE(login("alice", "secret").error);
        listener.sent.clear();
        // Bob's mailbox is a plain file: the service cannot put anything into it.
        const QString mailbox = ChatMailbox("bob").folder();
        QDir(mailbox).removeRecursively();
        QFile blocker(mailbox);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        const ChatMessage sent = client->sendMessage(c.to, c.isGroup, ChatMessageBody::textBody(c.what));
        settleDeliveries();
        EXPECT_EQ(stateOf(sent), ChatMessage::DeliveryState::Failed);
        ASSERT_EQ(listener.sent.size(), 1);
        EXPECT_EQ(listener.sent.first().first.deliveryState, ChatMessage::DeliveryState::Failed);
        ASSERT_TRUE(listener.sent.first().second);
        EXPECT_EQ(listener.sent.first().second->code, ChatError::MessageNotKept);
        for (const ChatPrivateMessageLog::Entry& noted : ChatPrivateMessageLog().lastFromEachSender("bob"))
            EXPECT_NE(noted.text, c.what) << "noted only once kept";

        ASSERT_TRUE(QFile::remove(mailbox));
        client->resendMessage(sent.messageId);
        settleDeliveries();
        EXPECT_EQ(stateOf(sent), ChatMessage::DeliveryState::Delivered);
        EXPECT_EQ(textsWaitingFor("bob"), QStringList{c.what});
        if (c.isGroup) {
            // Carol's mailbox took both sends; her phone keeps the message once.
            restartApp();
            ASSERT_FALSE(login("carol", "secret").error);
            EXPECT_EQ(client->messageStore()->messageCount("g1", true), 1);
        }
    }
}

// The service's files are shared with other processes: a send never makes the screen wait for
// them. While another process holds the recipient's mailbox, the main thread runs on and the
// message shows as being delivered; it is delivered once the mailbox is free.
TEST_F(ChatClientTest, ASendNeverMakesTheMainThreadWaitForTheServicesFiles)
{
    ASSERT_FALSE(registerAccount("alice", "secret"));
    ASSERT_FALSE(registerAccount("bob", "secret"));
    ASSERT_FALSE(login("alice", "secret").error);
    const QString mailbox = ChatMailbox("bob").folder();
    ASSERT_TRUE(QDir().mkpath(mailbox));
    auto held = std::make_unique<QLockFile>(mailbox + ".lock");
    ASSERT_TRUE(held->tryLock(0));

    const ChatMessage sent = client->sendMessage("bob", false, ChatMessageBody::textBody("不用等"));
    // The main thread's tasks all run, the delivery's included, while the mailbox is held.
    TestUi::settle();
    EXPECT_EQ(stateOf(sent), ChatMessage::DeliveryState::Delivering);

    held.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stateOf(sent) != ChatMessage::DeliveryState::Delivering; }, 10000));
    EXPECT_EQ(stateOf(sent), ChatMessage::DeliveryState::Delivered);
    EXPECT_EQ(textsWaitingFor("bob"), QStringList{"不用等"});
}

TEST_F(ChatClientTest, AResendOfAMessageNoLongerStoredEndsFailed)
{
    ASSERT_FALSE(registerAccount("alice", "secret"));
    ASSERT_FALSE(login("alice", "secret").error);
    const ChatMessage message = client->sendMessage("bob", false, ChatMessageBody::textBody("撤回了"));
    settleDeliveries();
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
    client->sendMessage("g1", true, ChatMessageBody::textBody("大家好"));
    client->sendMessage("manager", false, ChatMessageBody::textBody("周六几点"));
    settleDeliveries();

    const QList<ChatPrivateMessageLog::Entry> heard = ChatPrivateMessageLog().lastFromEachSender("manager");
    ASSERT_EQ(heard.size(), 1) << "group messages are not private ones";
    EXPECT_EQ(heard.first().sender, "member");
    EXPECT_EQ(heard.first().text, "周六几点");
    client->service().takeWaitingMessages("manager");
    EXPECT_EQ(ChatPrivateMessageLog().lastFromEachSender("manager").size(), 1) << "kept once taken";
}

TEST_F(ChatClientTest, ThePrivateMessageLogKeepsEachSendersLatestAndReadsTheEarlierSingleFile)
{
    const auto at = [](int minute) { return QDateTime(QDate(2026, 5, 1), QTime(8, minute)); };
    const auto note = [&](const QString& from, const QString& text, int minute) {
        ChatMessage message = textMessage(from, "manager", text);
        message.timestamp = at(minute);
        ChatPrivateMessageLog().note("manager", message);
    };
    // What an earlier version kept, all recipients in one file.
    const QString earlier = ChatServiceFolder::filePath("private-messages.json");
    QDir().mkpath(QFileInfo(earlier).absolutePath());
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Json::serialize(QVariantMap{
        {"manager", QVariantMap{{"old", QVariantMap{{"text", "上个版本"}, {"at", at(1).toMSecsSinceEpoch()}}},
                                {"member", QVariantMap{{"text", "更早的"}, {"at", at(2).toMSecsSinceEpoch()}}}}}}));
    file.close();

    note("member", "第一条", 10);
    note("member", "第二条", 20);
    note("member", "重发的旧消息", 15);
    note("friend", "你好", 5);

    QStringList lines;
    for (const ChatPrivateMessageLog::Entry& entry : ChatPrivateMessageLog().lastFromEachSender("manager"))
        lines << entry.sender + ": " + entry.text;
    EXPECT_EQ(lines, (QStringList{"member: 第二条", "friend: 你好", "old: 上个版本"}));
    EXPECT_TRUE(ChatPrivateMessageLog().lastFromEachSender("member").isEmpty());
}

} // namespace

// The service's records the disk does not give: a failed read is read again; while every read
// fails the service answers as one that cannot be reached (never "no such account", which invites
// a new registration) and writes nothing over them; a damaged file is kept aside and the service
// starts from no records.
TEST_F(ChatClientTest, ServiceRecordsTheDiskFailsToReadAreNeverWrittenOver)
{
    const QString records = ChatServiceFolder::filePath("service.json");
    ASSERT_FALSE(registerAccount("alice", "secret"));
    const QByteArray sound = TestFiles::bytes(records);
    ASSERT_FALSE(sound.isEmpty());
    const struct {
        const char* what;
        std::optional<QByteArray> file;
        int failedReads;  // below 0: every one
        std::optional<int> registered;  // the error registering "carol" met
        std::optional<int> signedIn;    // the error signing "alice" in met
    } cases[] = {
        {"no file", std::nullopt, 0, std::nullopt, ChatError::UserNotFound},
        {"one failed read", sound, 1, std::nullopt, std::nullopt},
        {"every read failing", sound, -1, ChatError::ServerNotReachable, ChatError::ServerNotReachable},
        {"cut inside an entry", sound.left(sound.size() / 2), 0, std::nullopt, ChatError::UserNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        client->asyncLogoff();
        TestUi::settle();
        QFile::remove(records);
        QFile::remove(records + ".unreadable");
        if (c.file)
            ASSERT_TRUE(TestFiles::write(records, *c.file));
        std::optional<FailingDisk> failing;
        if (c.failedReads != 0)
            failing.emplace(FailingDisk::readsOf("service.json", EIO, c.failedReads));

        const std::optional<ChatError> registered = registerAccount("carol", "other");
        const std::optional<ChatError> signedIn = login("alice", "secret").error;

        EXPECT_EQ(registered ? std::optional<int>(registered->code) : std::nullopt, c.registered);
        EXPECT_EQ(signedIn ? std::optional<int>(signedIn->code) : std::nullopt, c.signedIn);
        if (c.failedReads < 0) {
            failing.reset();
            EXPECT_EQ(TestFiles::bytes(records), sound) << "written over while it could not be read";
            EXPECT_FALSE(login("alice", "secret").error) << "the disk healed";
        }
        const bool damaged = c.file && *c.file != sound;
        EXPECT_EQ(TestFiles::bytes(records + ".unreadable"), damaged ? *c.file : QByteArray()) << "kept aside";
    }
}

// A group whose members the service cannot read now reaches nobody: the send ends failed, and
// goes out once resent.
TEST_F(ChatClientTest, AGroupMessageWhoseMembersCannotBeReadIsNotSent)
{
    ASSERT_FALSE(registerAccount("alice", "secret"));
    ASSERT_FALSE(registerAccount("bob", "secret"));
    ASSERT_TRUE(client->service().addGroupMember({"g1", "晨跑团"}, "alice"));
    ASSERT_TRUE(client->service().addGroupMember({"g1", "晨跑团"}, "bob"));
    ASSERT_FALSE(login("alice", "secret").error);
    listener.sent.clear();
    ChatMessage sent;
    {
        FailingDisk failing = FailingDisk::readsOf("service.json", EIO);
        sent = client->sendMessage("g1", true, ChatMessageBody::textBody("集合"));
        settleDeliveries();
        EXPECT_FALSE(client->service().addGroupMember({"g1", "晨跑团"}, "carol"));
    }
    ASSERT_EQ(listener.sent.size(), 1);
    EXPECT_TRUE(listener.sent.first().second);
    EXPECT_EQ(stateOf(sent), ChatMessage::DeliveryState::Failed);
    EXPECT_TRUE(textsWaitingFor("bob").isEmpty());
    EXPECT_EQ(client->service().membersOf("g1"), (QStringList{"alice", "bob"}));

    client->resendMessage(sent.messageId);
    settleDeliveries();
    EXPECT_EQ(stateOf(sent), ChatMessage::DeliveryState::Delivered);
    EXPECT_EQ(textsWaitingFor("bob"), QStringList{"集合"});
}

// The automatic sign-in's file, or the service's records, as the disk fails to give them at a
// start: a failed read is read again; while every read fails nobody is signed in at this start and
// the token stays for the next; a damaged file is kept aside, and a sign-in is owed (heard, and
// kept across a kill) until one writes the file anew.
TEST_F(ChatClientTest, AnAutomaticSignInTheDiskFailsToGiveStaysForTheNextStart)
{
    ASSERT_FALSE(registerAccount("alice", "secret"));
    ASSERT_FALSE(login("alice", "secret").error);
    client->enableAutoLogin();
    const QString file = AppHome::filePath("chat/autoLogin.json");
    const QByteArray token = TestFiles::bytes(file);
    ASSERT_FALSE(token.isEmpty());
    const struct {
        const char* what;
        const char* failing;  // the path part whose reads fail, or nothing
        int failedReads;      // below 0: every one
        QByteArray bytes;     // the file at the start
        bool signedIn;
        std::optional<int> error;
    } cases[] = {
        {"a sound file", nullptr, 0, token, true, std::nullopt},
        {"one failed read", "autoLogin.json", 1, token, true, std::nullopt},
        {"every read failing", "autoLogin.json", -1, token, false, std::nullopt},
        {"the service's records, every read failing", "service.json", -1, token, false, ChatError::ServerNotReachable},
        {"cut inside the token", nullptr, 0, token.left(token.size() - 8), false, std::nullopt},
    };
    int heard = 0;
    QObject hearing;
    ChatClient::autoLoginSetAside().listen(&hearing, [&heard] { ++heard; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(TestFiles::write(file, c.bytes));
        QFile::remove(file + ".unreadable");
        restartApp();
        listener.logins.clear();
        {
            std::optional<FailingDisk> failing;
            if (c.failing)
                failing.emplace(FailingDisk::readsOf(c.failing, EIO, c.failedReads));
            client->applicationDidFinishLaunchingWithOptions({});
            TestUi::settle();
        }
        EXPECT_EQ(client->isLoggedIn(), c.signedIn);
        if (c.error) {
            ASSERT_EQ(listener.logins.size(), 1);
            ASSERT_TRUE(listener.logins.first().error);
            EXPECT_EQ(listener.logins.first().error->code, *c.error) << "not a refused token";
        }
        const bool damaged = c.bytes != token;
        EXPECT_EQ(TestFiles::bytes(file), damaged ? QByteArray() : token) << "the token stays for the next start";
        EXPECT_EQ(TestFiles::bytes(file + ".unreadable"), damaged ? c.bytes : QByteArray()) << "kept aside";
        EXPECT_EQ(heard, damaged ? 1 : 0);
        heard = 0;
        restartApp();
        EXPECT_EQ(ChatClient::autoLoginOwed(), damaged) << "owed across a restart";
        if (damaged) {
            ASSERT_FALSE(login("alice", "secret").error);
            client->enableAutoLogin();
            EXPECT_FALSE(ChatClient::autoLoginOwed()) << "the file is written anew";
            ASSERT_TRUE(TestFiles::write(file, token));
        }
    }
}

// The service's records found damaged at a start: kept aside as they were, the service starts from
// no records, and the phone's chat account is owed a sign-in (heard, and kept across a restart)
// until one registers it anew and writes the automatic sign-in again.
TEST_F(ChatClientTest, DamagedServiceRecordsOweTheStoredAccountASignIn)
{
    ASSERT_FALSE(registerAccount("alice", "secret"));
    ASSERT_FALSE(login("alice", "secret").error);
    client->enableAutoLogin();
    const QString records = ChatServiceFolder::filePath("service.json");
    ASSERT_FALSE(TestFiles::bytes(records).isEmpty());
    const QByteArray garbage(200, '\xa7');
    ASSERT_TRUE(TestFiles::write(records, garbage));
    int heard = 0;
    QObject hearing;
    ChatClientService::recordsSetAside().listen(&hearing, [&heard] { ++heard; });
    restartApp();

    client->applicationDidFinishLaunchingWithOptions({});
    TestUi::settle();

    EXPECT_FALSE(client->isLoggedIn()) << "the token is not the service's any more";
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(TestFiles::bytes(records + ".unreadable"), garbage) << "kept aside as it was";
    restartApp();
    EXPECT_TRUE(ChatClient::autoLoginOwed()) << "owed across a restart";
    const auto refused = login("alice", "secret").error;
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, ChatError::UserNotFound);
    ASSERT_FALSE(registerAccount("alice", "secret"));
    ASSERT_FALSE(login("alice", "secret").error);
    client->enableAutoLogin();
    EXPECT_FALSE(ChatClient::autoLoginOwed());
}

// A sender's note in the private-message log as the disk fails to give it: a failed read is read
// again; while every read fails the sender is left out of this listing and the note stays for the
// next; a damaged note is kept aside and the sender's next message starts a new one.
TEST_F(ChatClientTest, APrivateMessageNoteTheDiskFailsToGiveIsLeftOutNotLost)
{
    ChatPrivateMessageLog log;
    ChatMessage message = textMessage("alice", "bob", "周六几点");
    message.timestamp = QDateTime::fromMSecsSinceEpoch(1700000000000);
    log.note("bob", message);
    const QString folder = ChatServiceFolder::filePath("private-messages/" + ChatServiceFolder::accountFolderName("bob"));
    const QStringList notes = QDir(folder).entryList({"*.json"}, QDir::Files);
    ASSERT_EQ(notes.size(), 1);
    const QString note = QDir(folder).filePath(notes.first());
    const QByteArray sound = TestFiles::bytes(note);
    const struct {
        const char* what;
        int failedReads;  // below 0: every one
        QByteArray bytes;
        QStringList listed;
    } cases[] = {
        {"a sound note", 0, sound, {"周六几点"}},
        {"one failed read", 1, sound, {"周六几点"}},
        {"every read failing", -1, sound, {}},
        {"cut inside the text", 0, sound.left(sound.size() / 2), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(TestFiles::write(note, c.bytes));
        QFile::remove(note + ".unreadable");
        QStringList listed;
        {
            std::optional<FailingDisk> failing;
            if (c.failedReads != 0)
                failing.emplace(FailingDisk::readsOf("/private-messages/", EIO, c.failedReads));
            for (const ChatPrivateMessageLog::Entry& entry : log.lastFromEachSender("bob"))
                listed << entry.text;
        }
        EXPECT_EQ(listed, c.listed);
        const bool damaged = c.bytes != sound;
        EXPECT_EQ(TestFiles::bytes(note), damaged ? QByteArray() : sound) << "left as it was";
        EXPECT_EQ(TestFiles::bytes(note + ".unreadable"), damaged ? c.bytes : QByteArray()) << "kept aside";
    }
}
