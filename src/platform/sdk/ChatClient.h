#pragma once

#include "platform/sdk/ChatClientService.h"
#include "platform/sdk/ChatConversation.h"
#include "platform/sdk/ChatError.h"
#include "platform/sdk/ChatGroup.h"
#include "platform/sdk/ChatMessage.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class ChatClientDelegate;

// Stands in for the instant-messaging client: set-up and the application's life-cycle calls,
// asynchronous sign-in and registration, automatic sign-in, the push nickname, joined groups,
// the signed-in account's conversations (kept in a file per account under the app's home) and
// its listeners. Completions and listener calls arrive on the main thread as tasks of their own.
// The service side (accounts, groups, messages for signed-out accounts) is ChatClientService.
class ChatClient : public QObject
{
    Q_OBJECT
public:
    using LoginCompletion = std::function<void(const QVariantMap& loginInfo, const std::optional<ChatError>& error)>;
    using RegisterCompletion =
        std::function<void(const QString& username, const QString& password, const std::optional<ChatError>& error)>;

    static ChatClient* sharedClient();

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
    // Signs out a moment later, with no answer; the next launch signs nobody in again.
    void asyncLogoff();
    void setApnsNickname(const QString& nickname) { m_apnsNickname = nickname; }
    QString apnsNickname() const { return m_apnsNickname; }
    QList<ChatGroup> groupList() const;

    // Listeners; not owned. Removing one during a call is safe.
    void addDelegate(ChatClientDelegate* delegate);
    void removeDelegate(ChatClientDelegate* delegate);
    bool hasDelegate(ChatClientDelegate* delegate) const { return m_delegates.contains(delegate); }

    // The signed-in account's conversations.
    QList<ChatConversation> conversations() const { return m_conversations; }
    int totalUnreadCount() const;

    // The service delivers a message: at once to the signed-in account, else it waits in the
    // service until its recipient signs in.
    void receiveMessage(ChatMessage message);
    ChatClientService& service() { return m_service; }

protected:
    // One shared client in the app; tests may make clients of their own.
    explicit ChatClient(QObject* parent = nullptr);

private:
    void resetForNewHome();
    void signIn(const QString& username);
    void addToConversation(const ChatMessage& message);
    void deliverWaitingMessages();
    void loadConversations();
    void saveConversations() const;
    QString conversationsPath() const;
    void forEachDelegate(const std::function<void(ChatClientDelegate*)>& call);

    ChatClientService m_service;
    QString m_appKey;
    QString m_apnsCertName;
    bool m_autoFetchBuddyList = false;
    QStringList m_applicationEvents;
    QString m_username;
    QString m_apnsNickname;
    QList<ChatConversation> m_conversations;
    QList<ChatClientDelegate*> m_delegates;
};
