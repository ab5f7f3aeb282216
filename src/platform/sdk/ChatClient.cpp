#include "platform/sdk/ChatClient.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Reachability.h"
#include "platform/sdk/ChatClientDelegate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QUuid>

namespace {

QString autoLoginPath()
{
    return AppHome::filePath(QStringLiteral("chat/autoLogin.json"));
}

bool writeFile(const QString& path, const QVariant& content, bool ownerOnly)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(Json::serialize(content));
    if (!file.commit())
        return false;
    if (ownerOnly)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QVariant readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Json::parse(file.readAll());
}

std::optional<ChatError> unreachable()
{
    if (Reachability::isReachable())
        return std::nullopt;
    return ChatError{ChatError::ServerNotReachable, QStringLiteral("server not reachable")};
}

std::optional<ChatError> notSignedIn()
{
    return ChatError{ChatError::NotSignedIn, QStringLiteral("not signed in")};
}

} // namespace

ChatClient::ChatClient(QObject* parent) : QObject(parent)
{
    QPointer<ChatClient> self(this);
    AppHome::addResetHandler([self] {
        if (self)
            self->resetForNewHome();
    });
}

ChatClient* ChatClient::sharedClient()
{
    static ChatClient* client = new ChatClient;
    return client;
}

void ChatClient::resetForNewHome()
{
    m_username.clear();
    m_apnsNickname.clear();
    m_conversations.clear();
    m_applicationEvents.clear();
}

void ChatClient::registerSDKWithAppKey(const QString& appKey, const QString& apnsCertName)
{
    m_appKey = appKey;
    m_apnsCertName = apnsCertName;
}

void ChatClient::applicationDidFinishLaunchingWithOptions(const QVariantMap&)
{
    m_applicationEvents.append(QStringLiteral("applicationDidFinishLaunchingWithOptions"));
    if (isLoggedIn() || !isAutoLoginEnabled())
        return;
    const QVariantMap stored = readFile(autoLoginPath()).toMap();
    const QString username = stored.value(QStringLiteral("username")).toString();
    const QString token = stored.value(QStringLiteral("token")).toString();
    QPointer<ChatClient> self(this);
    MainQueue::post([self, username, token] {
        if (!self)
            return;
        std::optional<ChatError> error = unreachable();
        if (!error && !self->m_service.acceptsAutoLoginToken(username, token))
            error = ChatError{ChatError::WrongPassword, QStringLiteral("automatic sign-in refused")};
        const QVariantMap info = error ? QVariantMap() : QVariantMap{{QStringLiteral("username"), username}};
        if (!error)
            self->signIn(username);
        self->forEachDelegate([&](ChatClientDelegate* d) { d->didLoginWithInfo(info, error); });
        if (!error)
            self->deliverWaitingMessages();
    });
}

void ChatClient::applicationWillResignActive() { m_applicationEvents.append(QStringLiteral("applicationWillResignActive")); }
void ChatClient::applicationDidEnterBackground() { m_applicationEvents.append(QStringLiteral("applicationDidEnterBackground")); }
void ChatClient::applicationWillEnterForeground() { m_applicationEvents.append(QStringLiteral("applicationWillEnterForeground")); }
void ChatClient::applicationDidBecomeActive() { m_applicationEvents.append(QStringLiteral("applicationDidBecomeActive")); }
void ChatClient::applicationWillTerminate() { m_applicationEvents.append(QStringLiteral("applicationWillTerminate")); }

void ChatClient::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray&)
{
    m_applicationEvents.append(QStringLiteral("didRegisterForRemoteNotificationsWithDeviceToken"));
}

void ChatClient::didFailToRegisterForRemoteNotificationsWithError(const QString&)
{
    m_applicationEvents.append(QStringLiteral("didFailToRegisterForRemoteNotificationsWithError"));
}

void ChatClient::didReceiveRemoteNotification(const QVariantMap&)
{
    m_applicationEvents.append(QStringLiteral("didReceiveRemoteNotification"));
}

void ChatClient::didReceiveLocalNotification(const QVariantMap&)
{
    m_applicationEvents.append(QStringLiteral("didReceiveLocalNotification"));
}

void ChatClient::asyncLoginWithUsername(const QString& username, const QString& password, LoginCompletion completion)
{
    QPointer<ChatClient> self(this);
    MainQueue::post([self, username, password, completion] {
        if (!self)
            return;
        std::optional<ChatError> error = unreachable();
        if (!error)
            error = self->m_service.authenticate(username, password);
        const QVariantMap info = error ? QVariantMap() : QVariantMap{{QStringLiteral("username"), username}};
        if (!error)
            self->signIn(username);
        if (completion)
            completion(info, error);
        self->forEachDelegate([&](ChatClientDelegate* d) { d->didLoginWithInfo(info, error); });
        if (!error)
            self->deliverWaitingMessages();
    });
}

void ChatClient::asyncRegisterNewAccount(const QString& username, const QString& password,
                                         RegisterCompletion completion)
{
    QPointer<ChatClient> self(this);
    MainQueue::post([self, username, password, completion] {
        if (!self)
            return;
        std::optional<ChatError> error = unreachable();
        if (!error)
            error = self->m_service.registerAccount(username, password);
        if (completion)
            completion(username, password, error);
    });
}

void ChatClient::signIn(const QString& username)
{
    if (m_username != username)
        m_apnsNickname.clear();
    m_username = username;
    loadConversations();
}

std::optional<ChatError> ChatClient::importDataToNewDatabase()
{
    if (!isLoggedIn())
        return notSignedIn();
    // One storage format only: the account's folder is all there is to prepare.
    if (!QDir().mkpath(QFileInfo(conversationsPath()).absolutePath()))
        return ChatError{ChatError::NotSignedIn, QStringLiteral("cannot prepare the local data")};
    return std::nullopt;
}

std::optional<ChatError> ChatClient::loadDataFromDatabase()
{
    if (!isLoggedIn())
        return notSignedIn();
    loadConversations();
    return std::nullopt;
}

void ChatClient::enableAutoLogin()
{
    if (!isLoggedIn())
        return;
    // A token, not the password, is what stays on the phone; only the user may read it.
    const QString token = m_service.issueAutoLoginToken(m_username);
    writeFile(autoLoginPath(), QVariantMap{{QStringLiteral("username"), m_username}, {QStringLiteral("token"), token}},
              true);
}

void ChatClient::asyncLogoff()
{
    QPointer<ChatClient> self(this);
    MainQueue::post([self] {
        if (!self)
            return;
        QFile::remove(autoLoginPath());
        self->m_username.clear();
        self->m_apnsNickname.clear();
        self->m_conversations.clear();
    });
}

bool ChatClient::isAutoLoginEnabled() const
{
    return !readFile(autoLoginPath()).toMap().value(QStringLiteral("token")).toString().isEmpty();
}

QList<ChatGroup> ChatClient::groupList() const
{
    if (!isLoggedIn())
        return {};
    return m_service.groupsOf(m_username);
}

void ChatClient::addDelegate(ChatClientDelegate* delegate)
{
    if (delegate && !m_delegates.contains(delegate))
        m_delegates.append(delegate);
}

void ChatClient::removeDelegate(ChatClientDelegate* delegate)
{
    m_delegates.removeAll(delegate);
}

void ChatClient::forEachDelegate(const std::function<void(ChatClientDelegate*)>& call)
{
    const QList<ChatClientDelegate*> snapshot = m_delegates;
    for (ChatClientDelegate* delegate : snapshot)
        if (m_delegates.contains(delegate))
            call(delegate);
}

int ChatClient::totalUnreadCount() const
{
    int total = 0;
    for (const ChatConversation& conversation : m_conversations)
        total += conversation.unreadMessagesCount;
    return total;
}

void ChatClient::receiveMessage(ChatMessage message)
{
    if (message.messageId.isEmpty())
        message.messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!message.timestamp.isValid())
        message.timestamp = Clock::now();
    if (message.conversationChatter.isEmpty())
        message.conversationChatter = message.isGroup ? message.to : message.from;

    QStringList recipients;
    if (message.isGroup)
        recipients = m_service.membersOf(message.conversationChatter);
    else
        recipients = {message.to};
    recipients.removeAll(message.from);

    for (const QString& recipient : recipients) {
        if (recipient != m_username) {
            m_service.keepForLater(recipient, message);
            continue;
        }
        QPointer<ChatClient> self(this);
        MainQueue::post([self, message, recipient] {
            if (!self)
                return;
            // Signed out (or switched accounts) before the task ran: the message waits.
            if (self->m_username != recipient) {
                self->m_service.keepForLater(recipient, message);
                return;
            }
            self->addToConversation(message);
            self->saveConversations();
            self->forEachDelegate([&](ChatClientDelegate* d) { d->didReceiveMessage(message); });
            self->forEachDelegate([](ChatClientDelegate* d) { d->didUnreadMessagesCountChanged(); });
        });
    }
}

void ChatClient::addToConversation(const ChatMessage& message)
{
    for (ChatConversation& conversation : m_conversations) {
        if (conversation.chatter == message.conversationChatter && conversation.isGroup == message.isGroup) {
            conversation.messages.append(message);
            ++conversation.unreadMessagesCount;
            return;
        }
    }
    ChatConversation conversation;
    conversation.chatter = message.conversationChatter;
    conversation.isGroup = message.isGroup;
    conversation.unreadMessagesCount = 1;
    conversation.messages.append(message);
    m_conversations.append(conversation);
}

void ChatClient::deliverWaitingMessages()
{
    const QList<ChatMessage> waiting = m_service.takeWaitingMessages(m_username);
    if (waiting.isEmpty())
        return;
    for (const ChatMessage& message : waiting)
        addToConversation(message);
    saveConversations();
    forEachDelegate([&](ChatClientDelegate* d) { d->didFinishedReceiveOfflineMessages(waiting); });
    forEachDelegate([](ChatClientDelegate* d) { d->didUnreadMessagesCountChanged(); });
}

QString ChatClient::conversationsPath() const
{
    // The folder is named by the user name's bytes, so no name can reach outside it.
    const QString folder = QString::fromLatin1(m_username.toUtf8().toHex());
    return AppHome::filePath(QStringLiteral("chat/") + folder + QStringLiteral("/conversations.json"));
}

void ChatClient::loadConversations()
{
    m_conversations.clear();
    for (const QVariant& entry : readFile(conversationsPath()).toList())
        m_conversations.append(ChatConversation::fromMap(entry.toMap()));
}

void ChatClient::saveConversations() const
{
    if (!isLoggedIn())
        return;
    QVariantList list;
    for (const ChatConversation& conversation : m_conversations)
        list.append(conversation.toMap());
    writeFile(conversationsPath(), list, true);
}
