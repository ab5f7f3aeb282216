#pragma once

#include "platform/sdk/ChatClientService.h"
#include "platform/sdk/ChatConversation.h"
#include "platform/sdk/ChatError.h"
#include "platform/sdk/ChatGroup.h"
#include "platform/sdk/ChatMessage.h"
#include "platform/sdk/ChatMessageStore.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ChangeNotice;
class ChatClientDelegate;
class QFileSystemWatcher;
class SerialWorker;

// Stands in for the instant-messaging client: set-up and the application's life-cycle calls,
// asynchronous sign-in and registration, automatic sign-in, the push nickname, joined groups,
// the signed-in account's messages (an SQLite store per account under the app's home), sending,
// fetching attachments, and its listeners. Completions and listener calls arrive on the main
// thread as tasks of their own. The service side (accounts, groups, the mailbox of every account,
// attachments) is ChatClientService, in a folder other clients share: a client watches its
// account's mailbox and takes in what other clients (other processes too) deliver there. A sent
// message reaches the service on a thread of its own (the service's files and locks are shared
// with other processes), and is delivered once the service has kept it.
class ChatClient : public QObject
{
    Q_OBJECT
public:
    using LoginCompletion = std::function<void(const QVariantMap& loginInfo, const std::optional<ChatError>& error)>;
    using RegisterCompletion =
        std::function<void(const QString& username, const QString& password, const std::optional<ChatError>& error)>;

    static ChatClient* sharedClient();
    ~ChatClient() override;

    // Set-up.
    void registerSDKWithAppKey(const QString& appKey, const QString& apnsCertName);
    QString appKey() const { return m_appKey; }
    QString apnsCertName() const { return m_apnsCertName; }
    void setIsAutoFetchBuddyList(bool fetches) { m_autoFetchBuddyList = fetches; }
    bool isAutoFetchBuddyList() const { return m_autoFetchBuddyList; }

    // The application's life cycle, handed on by the app delegate. The launch signs the last
    // account in again when automatic sign-in is on.
    void applicationDidFinishLaunchingWithOptions(const QVariantMap& launchOptions);
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const QString& error);
    void didReceiveRemoteNotification(const QVariantMap& payload);
    void didReceiveLocalNotification(const QVariantMap& notification);
    // The names of the calls above, oldest first.
    QStringList receivedApplicationEvents() const { return m_applicationEvents; }

    // Accounts.
    bool isLoggedIn() const { return !m_username.isEmpty(); }
    QString loginUsername() const { return m_username; }
    virtual void asyncLoginWithUsername(const QString& username, const QString& password,
                                        LoginCompletion completion);
    virtual void asyncRegisterNewAccount(const QString& username, const QString& password,
                                         RegisterCompletion completion);
    // The signed-in account's local data: moved into the current storage, then read back.
    std::optional<ChatError> importDataToNewDatabase();
    std::optional<ChatError> loadDataFromDatabase();
    void enableAutoLogin();
    bool isAutoLoginEnabled() const;
    // The automatic sign-in's file found damaged is set aside: heard then, so that the account
    // the app holds signs in again (which writes the file anew). Owed from the move on, across a
    // kill, until then; so is a sign-in after the service's records were set aside
    // (ChatClientService::recordsSetAside()).
    static ChangeNotice& autoLoginSetAside();
    static bool autoLoginOwed();
    // Signs out a moment later, with no answer; the next launch signs nobody in again. From the
    // call on, what the phone's user writes belongs to no account until a sign-in is asked for.
    void asyncLogoff();
    // Grows with every sign-out asked for: a sign-in that takes several steps (register, then
    // sign in) stops when it grew since the sign-in began.
    quint64 signOutCount() const { return m_signOutCount; }
    // The messages stored before a sign-out stay on the phone for the next sign-in.
    void setApnsNickname(const QString& nickname) { m_apnsNickname = nickname; }
    QString apnsNickname() const { return m_apnsNickname; }
    QList<ChatGroup> groupList() const;

    // Listeners; not owned. Removing one during a call is safe.
    void addDelegate(ChatClientDelegate* delegate);
    void removeDelegate(ChatClientDelegate* delegate);
    bool hasDelegate(ChatClientDelegate* delegate) const { return m_delegates.contains(delegate); }

    // The signed-in account's conversations.
    QList<ChatConversation> conversations() const;
    int totalUnreadCount() const;

    // The signed-in account's store, shared with readers on other threads (history pages); null
    // while nobody is signed in.
    std::shared_ptr<ChatMessageStore> messageStore() const { return m_store; }
    std::optional<ChatMessage> latestMessage(const QString& chatter, bool isGroup) const;
    void markAllMessagesAsRead(const QString& chatter, bool isGroup);
    void markMessagePlayed(const QString& messageId);
    void removeMessage(const QString& messageId);
    void removeAllMessages(const QString& chatter, bool isGroup);

    // The account the phone's user writes as: the one whose sign-in was asked for last (by the
    // app or the automatic sign-in at launch), signed in yet or not; empty after a sign-out.
    QString writingAccount() const { return m_writingAccount; }

    // Sends from the writing account to `to` (a user, or a group's id): the message is stored
    // as being delivered and returned at once; didSendMessage tells the outcome, delivered once
    // the service kept it for every recipient. Attachments are copied into the service as they
    // leave. While the writing account is not signed in, the message is kept as failed among
    // that account's own messages, for it to send again once signed in; with no writing account
    // it is kept nowhere.
    ChatMessage sendMessage(const QString& to, bool isGroup, const ChatMessageBody& body);
    // A failed message of the signed-in writing account goes out again under its own id;
    // didSendMessage always tells the outcome, failed when the writing account is not signed
    // in or the message is not stored.
    void resendMessage(const QString& messageId);
    // Waits until every delivery handed to the service so far has reached it; its outcome is
    // then on its way to the main thread (tests).
    void waitForDeliveries();

    using FetchCompletion = std::function<void(const ChatMessage& message, const std::optional<ChatError>& error)>;
    // Copies a received picture's or film's attachment, or its thumbnail, to the phone.
    void fetchMessage(const QString& messageId, FetchCompletion completion);
    void fetchMessageThumbnail(const QString& messageId, FetchCompletion completion);
    // Fetches again without a completion; listeners hear didMessageAttachmentsStatusChanged.
    void asyncFetchAttachment(const QString& messageId);

    // The service delivers a message: at once to the signed-in account, else it waits in the
    // service until its recipient signs in.
    void receiveMessage(ChatMessage message);
    ChatClientService& service() { return m_service; }

protected:
    // One shared client in the app; tests may make clients of their own.
    explicit ChatClient(QObject* parent = nullptr);

private:
    enum class Copy { Attachment, Thumbnail };

    void resetForNewHome();
    void signIn(const QString& username);
    // The account's own messages: the signed-in store, or the account's file opened for it.
    std::shared_ptr<ChatMessageStore> storeOf(const QString& username) const;
    void signOut();
    void deliverWaitingMessages();
    void failSendsLeftByAnEarlierRun();
    void startDelivery(const QString& messageId);
    void failResend(const QString& messageId, const ChatError& error);
    void takeMailbox();
    QList<ChatMessage> takeIncoming();
    ChatMessage received(ChatMessage message) const;
    void deliver(const QString& messageId);
    void finishDelivery(const std::shared_ptr<ChatMessageStore>& store, ChatMessage message,
                        const std::optional<ChatError>& error);
    std::optional<ChatError> fetchInto(ChatMessage& message, Copy copy) const;
    void fetch(const QString& messageId, Copy copy, FetchCompletion completion);
    QString localFolder() const { return accountFolder(m_username); }
    static QString accountFolder(const QString& username);
    void forEachDelegate(const std::function<void(ChatClientDelegate*)>& call);
    // False, once the client signed out and said so, when the account signed in elsewhere since.
    bool keepsSession();

    ChatClientService m_service;
    QString m_appKey;
    QString m_apnsCertName;
    bool m_autoFetchBuddyList = false;
    QStringList m_applicationEvents;
    QString m_username;
    QString m_writingAccount;
    quint64 m_signOutCount = 0;
    QString m_apnsNickname;
    std::shared_ptr<ChatMessageStore> m_store;
    QFileSystemWatcher* m_mailboxWatcher = nullptr;
    // The session this client's sign-in started, and the watch that learns when another ended it.
    QString m_session;
    QFileSystemWatcher* m_sessionWatcher = nullptr;
    QList<ChatClientDelegate*> m_delegates;
    // The messages this run handed to delivery and has not heard the outcome of.
    QSet<QString> m_deliveriesUnderWay;
    // Made at the first delivery: no thread runs before it is needed.
    std::unique_ptr<SerialWorker> m_serviceWorker;
    // Outcomes that come back after the home changed belong to no one here.
    quint64 m_homeGeneration = 0;
};
