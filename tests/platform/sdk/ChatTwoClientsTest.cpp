#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/ChatClientDelegate.h"
#include "platform/sdk/ChatClientService.h"
#include "platform/sdk/ChatServiceFolder.h"

#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

namespace {

class OwnChatClient : public ChatClient
{
public:
    OwnChatClient() = default;
};

class SendAndReceiveListener : public ChatClientDelegate
{
public:
    void didReceiveMessage(const ChatMessage& message) override { received.append(message); }
    void didFinishedReceiveOfflineMessages(const QList<ChatMessage>& messages) override { offline.append(messages); }
    void didSendMessage(const ChatMessage& message, const std::optional<ChatError>& error) override
    {
        sent.append(message);
        sendErrors.append(error);
    }

    QList<ChatMessage> received;
    QList<ChatMessage> offline;
    QList<ChatMessage> sent;
    QList<std::optional<ChatError>> sendErrors;
};

class TakeOverListener : public ChatClientDelegate
{
public:
    void didLoginFromOtherDevice() override { ++takenOver; }
    void didEndSessionByServer() override { ++endedByServer; }
    int takenOver = 0;
    int endedByServer = 0;
};

// Two accounts on one machine, each with a client of its own, meeting in one service folder.
class ChatTwoClientsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ChatServiceFolder::setPath(serviceFolder.path());
        alice.addDelegate(&aliceHears);
        bob.addDelegate(&bobHears);
        registerAndSignIn(alice, "alice");
        registerAndSignIn(bob, "bob");
    }
    void TearDown() override { ChatServiceFolder::setPath(QString()); }

    static void registerAndSignIn(ChatClient& client, const QString& name)
    {
        bool registered = false;
        client.asyncRegisterNewAccount(name, "secret", [&](const QString&, const QString&, const std::optional<ChatError>& e) {
            registered = !e;
        });
        TestUi::settle();
        ASSERT_TRUE(registered);
        signIn(client, name);
    }

    static void signIn(ChatClient& client, const QString& name)
    {
        bool signedIn = false;
        client.asyncLoginWithUsername(name, "secret", [&](const QVariantMap&, const std::optional<ChatError>& e) {
            signedIn = !e;
        });
        TestUi::settle();
        ASSERT_TRUE(signedIn);
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(files.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString writePicture(const QString& name)
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = QDir(files.path()).filePath(name);
        EXPECT_TRUE(picture.save(path, "JPG"));
        return path;
    }

    QTemporaryDir serviceFolder;
    QTemporaryDir files;
    OwnChatClient alice;
    OwnChatClient bob;
    SendAndReceiveListener aliceHears;
    SendAndReceiveListener bobHears;
};

TEST_F(ChatTwoClientsTest, EveryKindReachesThePartnerWithItsContent)
{
    const QString picture = writePicture("photo.jpg");
    const QString thumbnail = writePicture("film.jpg");
    const QString voice = writeFile("voice.wav", "RIFF-voice");
    const QString film = writeFile("film.mp4", "mp4-film");

    const QList<ChatMessageBody> bodies = {
        ChatMessageBody::textBody("[):]你好"),
        ChatMessageBody::imageBody(picture),
        ChatMessageBody::voiceBody(voice, 3),
        ChatMessageBody::videoBody(film, thumbnail, 5),
        ChatMessageBody::locationBody(31.2304, 121.4737, "上海市人民广场"),
    };
    for (const ChatMessageBody& body : bodies) {
        const ChatMessage sent = alice.sendMessage("bob", false, body);
        EXPECT_EQ(sent.deliveryState, ChatMessage::DeliveryState::Delivering);
    }
    QTRY_COMPARE(bobHears.received.size(), bodies.size());
    // The sender hears once the service kept each: the partner may have taken it before.
    QTRY_COMPARE(aliceHears.sent.size(), bodies.size());
    for (const auto& error : aliceHears.sendErrors)
        EXPECT_FALSE(error);

    const QList<ChatMessage>& got = bobHears.received;
    for (const ChatMessage& message : got) {
        EXPECT_EQ(message.from, "alice");
        EXPECT_EQ(message.conversationChatter, "alice");
        EXPECT_FALSE(message.isRead);
    }
    EXPECT_EQ(got[0].messageBodies.first().text, "[):]你好");

    // Pictures and films come as thumbnails first; the voice clip comes whole.
    const ChatMessageBody image = got[1].messageBodies.first();
    EXPECT_EQ(image.kind, ChatMessageBody::Kind::Image);
    EXPECT_EQ(image.thumbnailDownloadStatus, ChatMessageBody::DownloadStatus::Succeeded);
    EXPECT_EQ(image.downloadStatus, ChatMessageBody::DownloadStatus::Pending);
    EXPECT_TRUE(image.localPath.isEmpty()) << "never the sender's path";

    const ChatMessageBody clip = got[2].messageBodies.first();
    EXPECT_EQ(clip.downloadStatus, ChatMessageBody::DownloadStatus::Succeeded);
    EXPECT_EQ(clip.duration, 3);
    QFile clipFile(clip.localPath);
    ASSERT_TRUE(clipFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(clipFile.readAll(), "RIFF-voice");

    const ChatMessageBody video = got[3].messageBodies.first();
    EXPECT_EQ(video.thumbnailDownloadStatus, ChatMessageBody::DownloadStatus::Succeeded);
    EXPECT_TRUE(QFile::exists(video.thumbnailLocalPath));
    EXPECT_EQ(video.displayName, "video.mp4");

    const ChatMessageBody place = got[4].messageBodies.first();
    EXPECT_DOUBLE_EQ(place.latitude, 31.2304);
    EXPECT_DOUBLE_EQ(place.longitude, 121.4737);
    EXPECT_EQ(place.address, "上海市人民广场");

    // The full film is fetched on demand, into bob's own folder.
    ChatMessage fetched;
    std::optional<ChatError> fetchError{ChatError{}};
    bob.fetchMessage(got[3].messageId, [&](const ChatMessage& m, const std::optional<ChatError>& e) {
        fetched = m;
        fetchError = e;
    });
    QTRY_VERIFY(!fetchError);
    QFile filmFile(fetched.messageBodies.first().localPath);
    ASSERT_TRUE(filmFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(filmFile.readAll(), "mp4-film");
    EXPECT_EQ(bob.messageStore()->message(got[3].messageId)->messageBodies.first().downloadStatus,
              ChatMessageBody::DownloadStatus::Succeeded);
}

TEST_F(ChatTwoClientsTest, AMessageSentWhileUnreachableFailsAndGoesOutWhenResent)
{
    Reachability::shared()->setForced(false);
    const ChatMessage sent = alice.sendMessage("bob", false, ChatMessageBody::textBody("在吗"));
    QTRY_COMPARE(aliceHears.sent.size(), 1);
    ASSERT_TRUE(aliceHears.sendErrors.first());
    EXPECT_EQ(aliceHears.sendErrors.first()->code, ChatError::ServerNotReachable);
    EXPECT_EQ(alice.messageStore()->message(sent.messageId)->deliveryState, ChatMessage::DeliveryState::Failed);
    TestUi::settle();
    EXPECT_TRUE(bobHears.received.isEmpty());

    Reachability::shared()->setForced(true);
    alice.resendMessage(sent.messageId);
    EXPECT_EQ(alice.messageStore()->message(sent.messageId)->deliveryState, ChatMessage::DeliveryState::Delivering);
    QTRY_COMPARE(bobHears.received.size(), 1);
    EXPECT_EQ(bobHears.received.first().messageId, sent.messageId) << "resent under its own id";
    QTRY_COMPARE(alice.messageStore()->message(sent.messageId)->deliveryState, ChatMessage::DeliveryState::Delivered);
    EXPECT_EQ(alice.messageStore()->messageCount("bob", false), 1) << "no second copy on the sender's side";
}

TEST_F(ChatTwoClientsTest, MessagesForASignedOutAccountArriveAsOfflineMessagesAtItsSignIn)
{
    bob.asyncLogoff();
    TestUi::settle();
    alice.sendMessage("bob", false, ChatMessageBody::textBody("第一条"));
    alice.sendMessage("bob", false, ChatMessageBody::textBody("第二条"));
    QTRY_COMPARE(aliceHears.sent.size(), 2);
    TestUi::settle();
    EXPECT_TRUE(bobHears.received.isEmpty());

    signIn(bob, "bob");
    ASSERT_EQ(bobHears.offline.size(), 2);
    EXPECT_EQ(bobHears.offline[0].messageBodies.first().text, "第一条");
    EXPECT_EQ(bobHears.offline[1].messageBodies.first().text, "第二条");
    EXPECT_TRUE(bobHears.received.isEmpty());
    EXPECT_EQ(bob.totalUnreadCount(), 2);
}

TEST_F(ChatTwoClientsTest, MessagesOfOneMillisecondArriveInTheOrderSent)
{
    Clock::setFixed(Clock::now());
    QStringList sent;
    for (int i = 0; i < 10; ++i) {
        sent.append(QString::number(i));
        alice.sendMessage("bob", false, ChatMessageBody::textBody(sent.last()));
    }
    QTRY_COMPARE(bobHears.received.size(), 10);
    QStringList arrived;
    for (const ChatMessage& message : bobHears.received)
        arrived.append(message.messageBodies.first().text);
    EXPECT_EQ(arrived, sent);
    QStringList stored;
    for (const ChatMessage& message : bob.messageStore()->messagesBefore("alice", false, Clock::now().toMSecsSinceEpoch() + 1, 10))
        stored.append(message.messageBodies.first().text);
    EXPECT_EQ(stored, sent);
    Clock::reset();
}

TEST_F(ChatTwoClientsTest, AMessageDeliveredTwiceIsStoredOnce)
{
    ChatMessage message;
    message.messageId = "same-id";
    message.from = "alice";
    message.to = "bob";
    message.messageBodies = {ChatMessageBody::textBody("一次")};
    alice.receiveMessage(message);
    alice.receiveMessage(message);
    QTRY_COMPARE(bobHears.received.size(), 1);
    TestUi::settle();
    EXPECT_EQ(bobHears.received.size(), 1);
    EXPECT_EQ(bob.messageStore()->messageCount("alice", false), 1);
}

TEST_F(ChatTwoClientsTest, HistoryBeforeATimeComesOldestFirstAndReadsOffTheMainThread)
{
    const QDateTime start = Clock::now();
    for (int i = 0; i < 30; ++i) {
        Clock::setFixed(start.addSecs(i));
        alice.sendMessage("bob", false, ChatMessageBody::textBody(QString::number(i)));
    }
    QTRY_COMPARE(aliceHears.sent.size(), 30);

    const std::shared_ptr<ChatMessageStore> store = alice.messageStore();
    const qint64 before = start.addSecs(25).toMSecsSinceEpoch();
    const QList<ChatMessage> page =
        std::async(std::launch::async, [store, before] { return store->messagesBefore("bob", false, before, 10); }).get();
    ASSERT_EQ(page.size(), 10);
    EXPECT_EQ(page.first().messageBodies.first().text, "15");
    EXPECT_EQ(page.last().messageBodies.first().text, "24");

    alice.removeMessage(page.last().messageId);
    EXPECT_EQ(alice.latestMessage("bob", false)->messageBodies.first().text, "29");
    EXPECT_EQ(store->messagesBefore("bob", false, before, 1).first().messageBodies.first().text, "23");
    alice.removeAllMessages("bob", false);
    EXPECT_FALSE(alice.latestMessage("bob", false));
}

TEST_F(ChatTwoClientsTest, ReadAndPlayedMarksStay)
{
    alice.sendMessage("bob", false, ChatMessageBody::voiceBody(writeFile("v.wav", "RIFF"), 2));
    QTRY_COMPARE(bobHears.received.size(), 1);
    const QString id = bobHears.received.first().messageId;
    EXPECT_EQ(bob.totalUnreadCount(), 1);

    bob.markAllMessagesAsRead("alice", false);
    bob.markMessagePlayed(id);
    EXPECT_EQ(bob.totalUnreadCount(), 0);
    EXPECT_TRUE(bob.messageStore()->message(id)->isPlayed);
}

TEST_F(ChatTwoClientsTest, AnAttachmentKeyFromAMessageCannotNameAFileOutsideTheService)
{
    EXPECT_TRUE(ChatClientService::attachmentPath("../../etc/passwd").isEmpty());
    EXPECT_TRUE(ChatClientService::attachmentPath("").isEmpty());
    EXPECT_FALSE(ChatClientService::attachmentPath("0123456789abcdef0123456789abcdef").isEmpty());
}

QFile::Permissions modeOf(const QString& path)
{
    return QFileInfo(path).permissions()
           & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
              | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

TEST_F(ChatTwoClientsTest, CopiesOfAttachmentsAreTheOwnersOnlyWhateverTheSendersMode)
{
    const QString picture = writePicture("photo.jpg");
    const QString thumbnail = writePicture("film.jpg");
    const QString film = writeFile("film.mp4", "mp4-film");
    const QString voice = writeFile("voice.wav", "RIFF-voice");
    const QFile::Permissions readableByAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions runnableByAll = readableByAll | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(picture, readableByAll);
    QFile::setPermissions(thumbnail, runnableByAll);
    QFile::setPermissions(film, readableByAll);
    QFile::setPermissions(voice, runnableByAll);
    alice.sendMessage("bob", false, ChatMessageBody::imageBody(picture));
    alice.sendMessage("bob", false, ChatMessageBody::voiceBody(voice, 3));
    alice.sendMessage("bob", false, ChatMessageBody::videoBody(film, thumbnail, 5));
    QTRY_COMPARE(bobHears.received.size(), 3);

    const QList<ChatMessage>& got = bobHears.received;
    ChatMessage fetched;
    std::optional<ChatError> fetchError{ChatError{}};
    bob.fetchMessage(got[0].messageId, [&](const ChatMessage& m, const std::optional<ChatError>& e) {
        fetched = m;
        fetchError = e;
    });
    QTRY_VERIFY(!fetchError);
    const ChatMessageBody& clip = got[1].messageBodies.first();
    const ChatMessageBody& video = got[2].messageBodies.first();
    const QString copies[] = {fetched.messageBodies.first().localPath, clip.localPath, video.thumbnailLocalPath,
                              ChatClientService::attachmentPath(clip.remoteKey),
                              ChatClientService::attachmentPath(video.thumbnailRemoteKey)};
    for (const QString& copy : copies) {
        ASSERT_TRUE(QFile::exists(copy)) << "\"" << copy.toStdString() << "\"";
        EXPECT_EQ(modeOf(copy), QFile::ReadOwner | QFile::WriteOwner) << copy.toStdString();
    }
}

TEST_F(ChatTwoClientsTest, AKeyNamingAnotherPlaceMakesNoFolderThereAndTheFetchFails)
{
    const QString home = TestEnvironment::homePath();
    ChatMessageBody body = ChatMessageBody::imageBody(writePicture("photo.jpg"));
    body.remoteKey = "../../../../outside/picture";
    body.thumbnailRemoteKey = "../../../../outside-thumbnail/picture";
    ChatMessage message;
    message.from = "alice";
    message.to = "bob";
    message.messageBodies = {body};
    alice.receiveMessage(message);
    QTRY_COMPARE(bobHears.received.size(), 1);
    const ChatMessage got = bobHears.received.first();
    EXPECT_EQ(got.messageBodies.first().thumbnailDownloadStatus, ChatMessageBody::DownloadStatus::Failed);

    std::optional<ChatError> fetchError;
    bool answered = false;
    bob.fetchMessage(got.messageId, [&](const ChatMessage&, const std::optional<ChatError>& e) {
        fetchError = e;
        answered = true;
    });
    QTRY_VERIFY(answered);
    ASSERT_TRUE(fetchError);
    EXPECT_EQ(fetchError->code, ChatError::FileNotFound);
    // The keys lead from the account's files folder up to the home and beyond it.
    for (const QString& folder : {home + "/outside", home + "/outside-thumbnail", home + "/chat/outside",
                                  home + "/chat/outside-thumbnail", home + "/../outside", home + "/../outside-thumbnail"})
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
}

} // namespace

// The same account signed in on a second client ends the first one's session, as the real
// service does: the first learns it at once, signs out, and nothing it sends goes out as the
// account; the new client goes on.
TEST_F(ChatTwoClientsTest, ASignInElsewhereSignsTheEarlierClientOutBeforeItSendsAnythingMore)
{
    TakeOverListener aliceTakenOver;
    alice.addDelegate(&aliceTakenOver);
    alice.enableAutoLogin();
    alice.sendMessage("bob", false, ChatMessageBody::textBody("still mine"));
    alice.waitForDeliveries();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bobHears.received.size() == 1; }, 5000));

    OwnChatClient elsewhere;
    SendAndReceiveListener elsewhereHears;
    elsewhere.addDelegate(&elsewhereHears);
    signIn(elsewhere, "alice");
    ASSERT_TRUE(QTest::qWaitFor([&] { return aliceTakenOver.takenOver == 1; }, 5000))
        << "told as soon as the service knows, before it sends again";
    EXPECT_FALSE(alice.isLoggedIn());
    EXPECT_FALSE(alice.isAutoLoginEnabled()) << "the next launch signs nobody in";

    // A send from the signed-out client reaches nobody.
    alice.sendMessage("bob", false, ChatMessageBody::textBody("sent by the signed-out one"));
    alice.waitForDeliveries();
    elsewhere.sendMessage("bob", false, ChatMessageBody::textBody("from the new phone"));
    elsewhere.waitForDeliveries();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bobHears.received.size() == 2; }, 5000));
    TestUi::settle();
    ASSERT_EQ(bobHears.received.size(), 2);
    EXPECT_EQ(bobHears.received.last().messageBodies.first().text, "from the new phone");
    EXPECT_TRUE(elsewhere.isLoggedIn());
    EXPECT_EQ(aliceTakenOver.takenOver, 1);

    // The same client signing in again is no take-over.
    TakeOverListener elsewhereTakenOver;
    elsewhere.addDelegate(&elsewhereTakenOver);
    signIn(elsewhere, "alice");
    TestUi::settle();
    EXPECT_EQ(elsewhereTakenOver.takenOver, 0);
    EXPECT_TRUE(elsewhere.isLoggedIn());
}

// The service itself ends the account's session (its password was reset on another phone): the
// client learns it at once, told apart from a sign-in elsewhere, signs out, and what it still
// sends reaches nobody; the automatic sign-in of the next launch is refused. Another account's
// session goes on.
TEST_F(ChatTwoClientsTest, ASessionTheServiceEndedSignsTheClientOutToldApartFromATakeOver)
{
    TakeOverListener aliceEnded;
    TakeOverListener bobEnded;
    alice.addDelegate(&aliceEnded);
    bob.addDelegate(&bobEnded);
    alice.enableAutoLogin();

    ASSERT_TRUE(ChatClientService::inFolder(serviceFolder.path()).endSession("alice"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return aliceEnded.endedByServer == 1; }, 5000)) << "told without a send";
    EXPECT_EQ(aliceEnded.takenOver, 0);
    EXPECT_FALSE(alice.isLoggedIn());
    EXPECT_FALSE(alice.isAutoLoginEnabled());

    const ChatMessage late = alice.sendMessage("bob", false, ChatMessageBody::textBody("after the reset"));
    alice.waitForDeliveries();
    bob.sendMessage("alice", false, ChatMessageBody::textBody("bob goes on"));
    bob.waitForDeliveries();
    TestUi::settle();
    EXPECT_EQ(late.deliveryState, ChatMessage::DeliveryState::Failed);
    EXPECT_TRUE(bobHears.received.isEmpty());
    EXPECT_TRUE(bob.isLoggedIn());
    EXPECT_EQ(bobEnded.endedByServer + bobEnded.takenOver, 0);
    EXPECT_TRUE(bobHears.sendErrors.value(0) == std::nullopt);

    // Signed in again with the password, the account chats again.
    signIn(alice, "alice");
    alice.sendMessage("bob", false, ChatMessageBody::textBody("back again"));
    alice.waitForDeliveries();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bobHears.received.size() == 1; }, 5000));
    EXPECT_EQ(bobHears.received.first().messageBodies.first().text, "back again");
}
