#include "platform/sdk/ChatClient.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonFile.h"
#include "platform/foundation/LossOwed.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/SerialWorker.h"
#include "platform/sdk/ChatClientDelegate.h"
#include "platform/sdk/ChatMailbox.h"
#include "platform/sdk/ChatServiceFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QUuid>

namespace {

QString autoLoginPath()
{
    return AppHome::filePath(QStringLiteral("chat/autoLogin.json"));
}

// The new file is its owner's alone from the moment it exists.
bool writeFile(const QString& path, const QVariant& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray bytes = Json::serialize(content);
    return AtomicFile::write(path, bytes.constData(), bytes.size());
}

// The automatic sign-in's file: one the disk cannot give now signs nobody in at this start and
// stays for the next; a damaged one is set aside, and the stored account is owed a sign-in, which
// writes the file again.
QVariantMap readAutoLogin()
{
    const LossOwed lost(autoLoginPath());
    const JsonFile::Result file = JsonFile::readMap(autoLoginPath(), 64 * 1024, [&lost] { lost.note(); });
    if (file.state == JsonFile::State::SetAside)
        ChatClient::autoLoginSetAside().post();
    return file.map;
}

// Nobody signs in by himself any more, not even an account owed a sign-in.
void removeAutoLogin()
{
    QFile::remove(autoLoginPath());
    LossOwed(autoLoginPath()).done();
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

ChatClient::~ChatClient() = default;

ChatClient* ChatClient::sharedClient()
{
    static ChatClient* client = new ChatClient;
    return client;
}

void ChatClient::resetForNewHome()
{
    // What is under way writes into this home's service folder: it ends before the home changes,
    // and its outcome, still to come on the main thread, is dropped.
    waitForDeliveries();
    ++m_homeGeneration;
    m_deliveriesUnderWay.clear();
    signOut();
    m_writingAccount.clear();
    ++m_signOutCount;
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
    const QVariantMap stored = readAutoLogin();
    const QString username = stored.value(QStringLiteral("username")).toString();
    const QString token = stored.value(QStringLiteral("token")).toString();
    m_writingAccount = username;
    QPointer<ChatClient> self(this);
    MainQueue::post([self, username, token] {
        if (!self)
            return;
        std::optional<ChatError> error = unreachable();
        if (!error)
            error = self->m_service.checkAutoLoginToken(username, token);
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
    m_writingAccount = username;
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
    if (m_username != username || !m_store) {
        m_username = username;
        m_store = storeOf(username);
    }
    failSendsLeftByAnEarlierRun();
    m_session = m_service.startSession(username);
    delete m_sessionWatcher;
    m_sessionWatcher = new QFileSystemWatcher(this);
    m_sessionWatcher->addPath(m_service.stateFolder());
    connect(m_sessionWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { keepsSession(); });
    delete m_mailboxWatcher;
    m_mailboxWatcher = new QFileSystemWatcher(this);
    const QString mailbox = ChatMailbox(username).folder();
    QDir().mkpath(mailbox);
    m_mailboxWatcher->addPath(mailbox);
    connect(m_mailboxWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { takeMailbox(); });
}

// A message stays "being delivered" only while its delivery runs. One that an earlier run left so
// (the app was killed mid-send) may or may not have reached the service: it shows as failed, with
// its resend, which the receiver takes once even when the first copy did arrive.
void ChatClient::failSendsLeftByAnEarlierRun()
{
    if (!m_store)
        return;
    for (ChatMessage message : m_store->messagesBeingDelivered()) {
        if (m_deliveriesUnderWay.contains(message.messageId))
            continue;
        message.deliveryState = ChatMessage::DeliveryState::Failed;
        m_store->save(message);
    }
}

void ChatClient::startDelivery(const QString& messageId)
{
    m_deliveriesUnderWay.insert(messageId);
    QPointer<ChatClient> self(this);
    MainQueue::post([self, messageId] {
        if (self)
            self->deliver(messageId);
    });
}

bool ChatClient::keepsSession()
{
    if (!isLoggedIn())
        return true;
    const ChatClientService::SessionState state = m_service.sessionState(m_username, m_session);
    if (state == ChatClientService::SessionState::Held)
        return true;
    // Taken over or ended by the service: this client signs out at once, and the next launch
    // signs nobody in again.
    m_writingAccount.clear();
    ++m_signOutCount;
    removeAutoLogin();
    signOut();
    if (state == ChatClientService::SessionState::Ended)
        forEachDelegate([](ChatClientDelegate* d) { d->didEndSessionByServer(); });
    else
        forEachDelegate([](ChatClientDelegate* d) { d->didLoginFromOtherDevice(); });
    return false;
}

void ChatClient::signOut()
{
    delete m_sessionWatcher;
    m_sessionWatcher = nullptr;
    m_session.clear();
    delete m_mailboxWatcher;
    m_mailboxWatcher = nullptr;
    m_username.clear();
    m_apnsNickname.clear();
    m_store.reset();
}

std::optional<ChatError> ChatClient::importDataToNewDatabase()
{
    if (!isLoggedIn())
        return notSignedIn();
    // One storage format only: the account's folder is all there is to prepare.
    if (!QDir().mkpath(localFolder()) || !m_store || !m_store->isOpen())
        return ChatError{ChatError::NotSignedIn, QStringLiteral("cannot prepare the local data")};
    return std::nullopt;
}

std::optional<ChatError> ChatClient::loadDataFromDatabase()
{
    if (!isLoggedIn())
        return notSignedIn();
    return std::nullopt;
}

void ChatClient::enableAutoLogin()
{
    if (!isLoggedIn())
        return;
    // A token, not the password, is what stays on the phone; only the user may read it.
    const QString token = m_service.issueAutoLoginToken(m_username);
    // None issued now: the token kept before, if any, still holds.
    if (token.isEmpty())
        return;
    if (writeFile(autoLoginPath(), QVariantMap{{QStringLiteral("username"), m_username}, {QStringLiteral("token"), token}})) {
        LossOwed(autoLoginPath()).done();
        // Issued by the service: its records hold the account again.
        m_service.recordsLoss().done();
    }
}

ChangeNotice& ChatClient::autoLoginSetAside()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}

bool ChatClient::autoLoginOwed()
{
    readAutoLogin();
    return LossOwed(autoLoginPath()).owed() || sharedClient()->m_service.recordsLoss().owed();
}

void ChatClient::asyncLogoff()
{
    m_writingAccount.clear();
    ++m_signOutCount;
    QPointer<ChatClient> self(this);
    MainQueue::post([self] {
        if (!self)
            return;
        removeAutoLogin();
        self->signOut();
    });
}

bool ChatClient::isAutoLoginEnabled() const
{
    return !readAutoLogin().value(QStringLiteral("token")).toString().isEmpty();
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

QList<ChatConversation> ChatClient::conversations() const
{
    return m_store ? m_store->conversations() : QList<ChatConversation>();
}

int ChatClient::totalUnreadCount() const
{
    int total = 0;
    for (const ChatConversation& conversation : conversations())
        total += conversation.unreadMessagesCount;
    return total;
}

std::optional<ChatMessage> ChatClient::latestMessage(const QString& chatter, bool isGroup) const
{
    return m_store ? m_store->latestMessage(chatter, isGroup) : std::nullopt;
}

void ChatClient::markAllMessagesAsRead(const QString& chatter, bool isGroup)
{
    if (!m_store)
        return;
    m_store->markAllAsRead(chatter, isGroup);
    forEachDelegate([](ChatClientDelegate* d) { d->didUnreadMessagesCountChanged(); });
}

void ChatClient::markMessagePlayed(const QString& messageId)
{
    if (!m_store)
        return;
    if (std::optional<ChatMessage> message = m_store->message(messageId)) {
        message->isPlayed = true;
        m_store->save(*message);
    }
}

void ChatClient::removeMessage(const QString& messageId)
{
    if (m_store)
        m_store->remove(messageId);
}

void ChatClient::removeAllMessages(const QString& chatter, bool isGroup)
{
    if (m_store)
        m_store->removeConversation(chatter, isGroup);
}

void ChatClient::receiveMessage(ChatMessage message)
{
    if (message.messageId.isEmpty())
        message.messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!message.timestamp.isValid())
        message.timestamp = Clock::now();

    m_service.keepForRecipients(message);
    const bool forThisAccount = message.isGroup ? m_service.membersOf(message.to).value_or(QStringList()).contains(m_username)
                                                : message.to == m_username;
    if (isLoggedIn() && message.from != m_username && forThisAccount) {
        // The watcher would notice too, a moment later; taking the mailbox is safe twice.
        QPointer<ChatClient> self(this);
        MainQueue::post([self] {
            if (self)
                self->takeMailbox();
        });
    }
}

ChatMessage ChatClient::received(ChatMessage message) const
{
    if (message.conversationChatter.isEmpty() || !message.isGroup)
        message.conversationChatter = message.isGroup ? message.to : message.from;
    message.isRead = false;
    message.isPlayed = false;
    message.deliveryState = ChatMessage::DeliveryState::Delivered;
    for (ChatMessageBody& body : message.messageBodies) {
        // Paths are the sender's; this side has copies only once it fetched them.
        body.localPath.clear();
        body.thumbnailLocalPath.clear();
        if (!body.remoteKey.isEmpty())
            body.downloadStatus = ChatMessageBody::DownloadStatus::Pending;
        if (!body.thumbnailRemoteKey.isEmpty())
            body.thumbnailDownloadStatus = ChatMessageBody::DownloadStatus::Pending;
    }
    // Thumbnails and voice clips come with the message, as on the phone.
    if (!message.messageBodies.isEmpty()) {
        if (!message.messageBodies.first().thumbnailRemoteKey.isEmpty())
            fetchInto(message, Copy::Thumbnail);
        if (message.firstKind() == ChatMessageBody::Kind::Voice)
            fetchInto(message, Copy::Attachment);
    }
    return message;
}

QList<ChatMessage> ChatClient::takeIncoming()
{
    QList<ChatMessage> taken;
    if (!isLoggedIn() || !m_store)
        return taken;
    // A message leaves the service only once it is stored here: one the store cannot take now
    // waits there for the next take.
    m_service.takeWaitingMessages(m_username, [&](const ChatMessage& incoming) {
        // A message delivered twice (resent after a lost answer) is kept once.
        if (m_store->message(incoming.messageId))
            return true;
        const ChatMessage message = received(incoming);
        if (!m_store->save(message))
            return false;
        taken.append(message);
        return true;
    });
    return taken;
}

void ChatClient::takeMailbox()
{
    const QList<ChatMessage> taken = takeIncoming();
    if (taken.isEmpty())
        return;
    for (const ChatMessage& message : taken)
        forEachDelegate([&](ChatClientDelegate* d) { d->didReceiveMessage(message); });
    forEachDelegate([](ChatClientDelegate* d) { d->didUnreadMessagesCountChanged(); });
}

void ChatClient::deliverWaitingMessages()
{
    const QList<ChatMessage> waiting = takeIncoming();
    if (waiting.isEmpty())
        return;
    forEachDelegate([&](ChatClientDelegate* d) { d->didFinishedReceiveOfflineMessages(waiting); });
    forEachDelegate([](ChatClientDelegate* d) { d->didUnreadMessagesCountChanged(); });
}

ChatMessage ChatClient::sendMessage(const QString& to, bool isGroup, const ChatMessageBody& body)
{
    ChatMessage message;
    message.messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    message.from = m_writingAccount;
    message.to = to;
    message.conversationChatter = to;
    message.isGroup = isGroup;
    message.timestamp = Clock::now();
    message.messageBodies = {body};
    message.isRead = true;
    const bool signedInAsWriter = m_store && !m_writingAccount.isEmpty() && m_writingAccount == m_username;
    message.deliveryState = signedInAsWriter ? ChatMessage::DeliveryState::Delivering : ChatMessage::DeliveryState::Failed;
    if (!signedInAsWriter) {
        // Kept for the writer alone: another account signed in meanwhile never sees it.
        if (!m_writingAccount.isEmpty())
            storeOf(m_writingAccount)->save(message);
        return message;
    }
    m_store->save(message);
    startDelivery(message.messageId);
    return message;
}

void ChatClient::resendMessage(const QString& messageId)
{
    if (!m_store || m_writingAccount != m_username) {
        failResend(messageId, *notSignedIn());
        return;
    }
    std::optional<ChatMessage> message = m_store->message(messageId);
    if (!message) {
        failResend(messageId, ChatError{ChatError::FileNotFound, QStringLiteral("message not stored")});
        return;
    }
    message->deliveryState = ChatMessage::DeliveryState::Delivering;
    m_store->save(*message);
    startDelivery(messageId);
}

void ChatClient::failResend(const QString& messageId, const ChatError& error)
{
    ChatMessage failed;
    if (!m_writingAccount.isEmpty())
        failed = storeOf(m_writingAccount)->message(messageId).value_or(ChatMessage());
    failed.messageId = messageId;
    failed.deliveryState = ChatMessage::DeliveryState::Failed;
    QPointer<ChatClient> self(this);
    MainQueue::post([self, failed, error] {
        if (self)
            self->forEachDelegate([&](ChatClientDelegate* d) { d->didSendMessage(failed, error); });
    });
}

void ChatClient::deliver(const QString& messageId)
{
    if (!m_store) {
        m_deliveriesUnderWay.remove(messageId);
        return;
    }
    std::optional<ChatMessage> stored = m_store->message(messageId);
    if (!stored) {
        m_deliveriesUnderWay.remove(messageId);
        return;
    }
    const std::shared_ptr<ChatMessageStore> store = m_store;
    std::optional<ChatError> error = unreachable();
    if (!error && (!isLoggedIn() || stored->from != m_username || !keepsSession()))
        error = notSignedIn();
    if (error) {
        finishDelivery(store, *stored, error);
        return;
    }
    if (!m_serviceWorker)
        m_serviceWorker = std::make_unique<SerialWorker>(QStringLiteral("chat service"));
    QPointer<ChatClient> self(this);
    m_serviceWorker->post([self, service = m_service.pinned(), message = *stored, store = m_store,
                           session = m_session, generation = m_homeGeneration]() mutable {
        const std::optional<ChatError> error = service.accept(message, session);
        MainQueue::post([self, store, message, error, generation] {
            if (self && self->m_homeGeneration == generation)
                self->finishDelivery(store, message, error);
        });
    });
}

// A message is delivered only once the service kept it; otherwise it shows failed, with its resend.
void ChatClient::finishDelivery(const std::shared_ptr<ChatMessageStore>& store, ChatMessage message,
                                const std::optional<ChatError>& error)
{
    m_deliveriesUnderWay.remove(message.messageId);
    message.deliveryState = error ? ChatMessage::DeliveryState::Failed : ChatMessage::DeliveryState::Delivered;
    // One deleted while it was on its way stays deleted.
    if (store->message(message.messageId))
        store->save(message);
    if (store == m_store)
        forEachDelegate([&](ChatClientDelegate* d) { d->didSendMessage(message, error); });
}

void ChatClient::waitForDeliveries()
{
    if (m_serviceWorker)
        m_serviceWorker->drain();
}

std::optional<ChatError> ChatClient::fetchInto(ChatMessage& message, Copy copy) const
{
    if (message.messageBodies.isEmpty())
        return ChatError{ChatError::FileNotFound, QStringLiteral("message has no attachment")};
    ChatMessageBody& body = message.messageBodies.first();
    const bool thumbnail = copy == Copy::Thumbnail;
    const QString key = thumbnail ? body.thumbnailRemoteKey : body.remoteKey;
    ChatMessageBody::DownloadStatus& status = thumbnail ? body.thumbnailDownloadStatus : body.downloadStatus;
    QString& localPath = thumbnail ? body.thumbnailLocalPath : body.localPath;
    if (!localPath.isEmpty() && QFileInfo::exists(localPath)) {
        status = ChatMessageBody::DownloadStatus::Succeeded;
        return std::nullopt;
    }
    const QString source = ChatClientService::attachmentPath(key);
    const QString suffix = QFileInfo(body.displayName).suffix();
    const QString target = QDir(localFolder()).filePath(QStringLiteral("files/") + key + (thumbnail ? QStringLiteral(".thumb") : QString())
                                                          + (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix));
    std::optional<ChatError> error = unreachable();
    // The key comes from the sender: only once it names one of the service's files does it name
    // a file here.
    if (!error && (source.isEmpty() || !QFileInfo::exists(source)))
        error = ChatError{ChatError::FileNotFound, QStringLiteral("attachment not found")};
    if (!error) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!AppHome::copyPrivately(source, target))
            error = ChatError{ChatError::FileNotFound, QStringLiteral("attachment cannot be copied")};
    }
    if (error) {
        status = ChatMessageBody::DownloadStatus::Failed;
        return error;
    }
    localPath = target;
    status = ChatMessageBody::DownloadStatus::Succeeded;
    return std::nullopt;
}

void ChatClient::fetch(const QString& messageId, Copy copy, FetchCompletion completion)
{
    QPointer<ChatClient> self(this);
    MainQueue::post([self, messageId, copy, completion] {
        if (!self)
            return;
        std::optional<ChatMessage> stored = self->m_store ? self->m_store->message(messageId) : std::nullopt;
        if (!stored) {
            const ChatError error{ChatError::FileNotFound, QStringLiteral("message not stored")};
            if (completion)
                completion(ChatMessage(), error);
            return;
        }
        ChatMessage message = *stored;
        const std::optional<ChatError> error = self->fetchInto(message, copy);
        self->m_store->save(message);
        if (completion)
            completion(message, error);
        self->forEachDelegate([&](ChatClientDelegate* d) { d->didMessageAttachmentsStatusChanged(message, error); });
    });
}

void ChatClient::fetchMessage(const QString& messageId, FetchCompletion completion)
{
    fetch(messageId, Copy::Attachment, std::move(completion));
}

void ChatClient::fetchMessageThumbnail(const QString& messageId, FetchCompletion completion)
{
    fetch(messageId, Copy::Thumbnail, std::move(completion));
}

void ChatClient::asyncFetchAttachment(const QString& messageId)
{
    fetch(messageId, Copy::Attachment, nullptr);
}

QString ChatClient::accountFolder(const QString& username)
{
    return AppHome::filePath(QStringLiteral("chat/") + ChatServiceFolder::accountFolderName(username));
}

std::shared_ptr<ChatMessageStore> ChatClient::storeOf(const QString& username) const
{
    if (m_store && username == m_username)
        return m_store;
    QDir().mkpath(accountFolder(username));
    return std::make_shared<ChatMessageStore>(QDir(accountFolder(username)).filePath(QStringLiteral("messages.sqlite")));
}
