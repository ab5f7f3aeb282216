#include "platform/sdk/ChatClientService.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonFile.h"
#include "platform/foundation/LossOwed.h"
#include "platform/foundation/PasswordKey.h"
#include "platform/sdk/ChatMailbox.h"
#include "platform/sdk/ChatPrivateMessageLog.h"
#include "platform/sdk/ChatServiceFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QUuid>

namespace {

const int kIterations = 10000;

// Clients of other processes change the same file: every read-modify-write holds this lock.
class ServiceFileLock
{
public:
    explicit ServiceFileLock(const QString& storePath) : m_lock(storePath + QStringLiteral(".lock"))
    {
        QDir().mkpath(QFileInfo(storePath).absolutePath());
        m_lock.tryLock(10000);
    }

private:
    QLockFile m_lock;
};

bool isAttachmentKey(const QString& key)
{
    if (key.size() != 32)
        return false;
    for (QChar c : key)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), count / 4);
    return bytes;
}

QByteArray derive(const QString& secret, const QByteArray& salt)
{
    return PasswordKey::pbkdf2(QCryptographicHash::Sha256, secret.toUtf8(), salt, kIterations, 32);
}

QVariantMap hashed(const QString& secret)
{
    const QByteArray salt = randomBytes(16);
    return {{QStringLiteral("salt"), QString::fromLatin1(salt.toBase64())},
            {QStringLiteral("hash"), QString::fromLatin1(derive(secret, salt).toBase64())}};
}

bool fits(const QVariantMap& stored, const QString& secret)
{
    const QByteArray salt = QByteArray::fromBase64(stored.value(QStringLiteral("salt")).toString().toLatin1());
    const QByteArray expected = QByteArray::fromBase64(stored.value(QStringLiteral("hash")).toString().toLatin1());
    if (salt.isEmpty() || expected.isEmpty())
        return false;
    const QByteArray actual = derive(secret, salt);
    unsigned char difference = 0;
    for (int i = 0; i < actual.size() && i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return difference == 0 && actual.size() == expected.size();
}

QVariantMap section(const QVariantMap& state, const char* name)
{
    return state.value(QLatin1String(name)).toMap();
}

// What a real service answers while its own records cannot be read: try again later. It is never
// "no such account", which a caller takes as leave to register the name anew.
ChatError unreadable()
{
    return ChatError{ChatError::ServerNotReachable, QStringLiteral("the service cannot read its records now")};
}

} // namespace

ChatClientService ChatClientService::pinned() const
{
    return ChatClientService(folder());
}

QString ChatClientService::folder() const
{
    return m_folder.isEmpty() ? ChatServiceFolder::path() : m_folder;
}

QString ChatClientService::filePath(const QString& name) const
{
    return ChatServiceFolder::filePathIn(folder(), name);
}

std::optional<QVariantMap> ChatClientService::load() const
{
    // A damaged file is set aside whole: the service starts again from no records, and the
    // phone's chat account is owed a sign-in, which registers it anew.
    const QString path = filePath(QStringLiteral("service.json"));
    const LossOwed lost(path);
    const JsonFile::Result file = JsonFile::readMap(path, FileReading::kDefaultLargest, [&lost] { lost.note(); });
    if (file.state == JsonFile::State::SetAside)
        recordsSetAside().post();
    if (!file.mayWriteOver())
        return std::nullopt;
    return file.map;
}

bool ChatClientService::save(const QVariantMap& state)
{
    const QString path = filePath(QStringLiteral("service.json"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray bytes = Json::serialize(state);
    return AtomicFile::write(path, bytes.constData(), bytes.size());
}

std::optional<ChatError> ChatClientService::registerAccount(const QString& username, const QString& password)
{
    ServiceFileLock lock(filePath(QStringLiteral("service.json")));
    if (username.isEmpty() || password.isEmpty())
        return ChatError{ChatError::InvalidAccount, QStringLiteral("user name or password is empty")};
    const std::optional<QVariantMap> loaded = load();
    if (!loaded)
        return unreadable();
    QVariantMap state = *loaded;
    QVariantMap accounts = section(state, "accounts");
    if (accounts.contains(username))
        return ChatError{ChatError::UserAlreadyExists, QStringLiteral("user already exists")};
    accounts.insert(username, hashed(password));
    state.insert(QStringLiteral("accounts"), accounts);
    save(state);
    return std::nullopt;
}

std::optional<ChatError> ChatClientService::authenticate(const QString& username, const QString& password) const
{
    const std::optional<QVariantMap> state = load();
    if (!state)
        return unreadable();
    const QVariantMap accounts = section(*state, "accounts");
    if (!accounts.contains(username))
        return ChatError{ChatError::UserNotFound, QStringLiteral("user not found")};
    if (!fits(accounts.value(username).toMap(), password))
        return ChatError{ChatError::WrongPassword, QStringLiteral("wrong password")};
    return std::nullopt;
}

bool ChatClientService::hasAccount(const QString& username) const
{
    return section(load().value_or(QVariantMap()), "accounts").contains(username);
}

QString ChatClientService::issueAutoLoginToken(const QString& username)
{
    ServiceFileLock lock(filePath(QStringLiteral("service.json")));
    const std::optional<QVariantMap> loaded = load();
    if (!loaded)
        return QString();
    const QString token = QString::fromLatin1(randomBytes(24).toBase64());
    QVariantMap state = *loaded;
    QVariantMap tokens = section(state, "tokens");
    tokens.insert(username, hashed(token));
    state.insert(QStringLiteral("tokens"), tokens);
    save(state);
    return token;
}

std::optional<ChatError> ChatClientService::checkAutoLoginToken(const QString& username, const QString& token) const
{
    const ChatError refused{ChatError::WrongPassword, QStringLiteral("automatic sign-in refused")};
    if (token.isEmpty())
        return refused;
    const std::optional<QVariantMap> state = load();
    if (!state)
        return unreadable();
    const QVariantMap tokens = section(*state, "tokens");
    if (tokens.contains(username) && fits(tokens.value(username).toMap(), token))
        return std::nullopt;
    return refused;
}

QString ChatClientService::startSession(const QString& username)
{
    ServiceFileLock lock(filePath(QStringLiteral("service.json")));
    const std::optional<QVariantMap> loaded = load();
    if (!loaded)
        return QString();
    const QString session = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QVariantMap state = *loaded;
    QVariantMap sessions = section(state, "sessions");
    sessions.insert(username, session);
    state.insert(QStringLiteral("sessions"), sessions);
    save(state);
    return session;
}

bool ChatClientService::endSession(const QString& username)
{
    ServiceFileLock lock(filePath(QStringLiteral("service.json")));
    const std::optional<QVariantMap> loaded = load();
    if (!loaded)
        return false;
    QVariantMap state = *loaded;
    // An empty session is one no client holds.
    QVariantMap sessions = section(state, "sessions");
    sessions.insert(username, QString());
    state.insert(QStringLiteral("sessions"), sessions);
    QVariantMap tokens = section(state, "tokens");
    tokens.remove(username);
    state.insert(QStringLiteral("tokens"), tokens);
    return save(state);
}

ChatClientService::SessionState ChatClientService::sessionState(const QString& username, const QString& session) const
{
    // A session that was never recorded, or records that cannot be read now, end nobody's.
    const std::optional<QVariantMap> state = load();
    if (!state || session.isEmpty())
        return SessionState::Held;
    const QVariantMap sessions = section(*state, "sessions");
    if (!sessions.contains(username))
        return SessionState::Held;
    const QString current = sessions.value(username).toString();
    if (current == session)
        return SessionState::Held;
    return current.isEmpty() ? SessionState::Ended : SessionState::TakenOver;
}

QString ChatClientService::stateFolder() const
{
    return QFileInfo(filePath(QStringLiteral("service.json"))).absolutePath();
}

bool ChatClientService::addGroupMember(const ChatGroup& group, const QString& username)
{
    ServiceFileLock lock(filePath(QStringLiteral("service.json")));
    const std::optional<QVariantMap> loaded = load();
    if (!loaded)
        return false;
    QVariantMap state = *loaded;
    QVariantMap groups = section(state, "groups");
    QVariantMap entry = groups.value(group.groupId).toMap();
    QStringList members = entry.value(QStringLiteral("members")).toStringList();
    if (!members.contains(username))
        members.append(username);
    entry.insert(QStringLiteral("subject"), group.groupSubject);
    entry.insert(QStringLiteral("members"), members);
    groups.insert(group.groupId, entry);
    state.insert(QStringLiteral("groups"), groups);
    return save(state);
}

QList<ChatGroup> ChatClientService::groupsOf(const QString& username) const
{
    QList<ChatGroup> list;
    const QVariantMap groups = section(load().value_or(QVariantMap()), "groups");
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
        const QVariantMap entry = it.value().toMap();
        if (entry.value(QStringLiteral("members")).toStringList().contains(username))
            list.append({it.key(), entry.value(QStringLiteral("subject")).toString()});
    }
    return list;
}

std::optional<QStringList> ChatClientService::membersOf(const QString& groupId) const
{
    const std::optional<QVariantMap> state = load();
    if (!state)
        return std::nullopt;
    return section(*state, "groups").value(groupId).toMap().value(QStringLiteral("members")).toStringList();
}

std::optional<ChatError> ChatClientService::accept(ChatMessage& message, const QString& session)
{
    if (!session.isEmpty() && !holdsSession(message.from, session))
        return ChatError{ChatError::NotSignedIn, QStringLiteral("the sender's session has ended")};
    for (ChatMessageBody& body : message.messageBodies) {
        if (body.remoteKey.isEmpty() && !body.localPath.isEmpty()) {
            body.remoteKey = storeAttachment(body.localPath);
            if (body.remoteKey.isEmpty())
                return ChatError{ChatError::FileNotFound, QStringLiteral("attachment cannot be read")};
        }
        if (body.thumbnailRemoteKey.isEmpty() && !body.thumbnailLocalPath.isEmpty())
            body.thumbnailRemoteKey = storeAttachment(body.thumbnailLocalPath);
    }
    if (!keepForRecipients(message))
        return ChatError{ChatError::MessageNotKept, QStringLiteral("the service could not keep the message")};
    return std::nullopt;
}

bool ChatClientService::keepForRecipients(const ChatMessage& message)
{
    // A group whose members cannot be read now reaches nobody: the message is not sent.
    const std::optional<QStringList> members = message.isGroup ? membersOf(message.to) : QStringList{message.to};
    if (!members)
        return false;
    QStringList recipients = *members;
    recipients.removeAll(message.from);
    bool keptForAll = true;
    for (const QString& recipient : recipients)
        keptForAll = keepForLater(recipient, message) && keptForAll;
    return keptForAll;
}

bool ChatClientService::keepForLater(const QString& username, const ChatMessage& message)
{
    if (!ChatMailbox(username, folder()).deliver(message))
        return false;
    if (!message.isGroup)
        ChatPrivateMessageLog(folder()).note(username, message);
    return true;
}

QList<ChatMessage> ChatClientService::takeWaitingMessages(const QString& username,
                                                          const std::function<bool(const ChatMessage&)>& keep)
{
    return ChatMailbox(username, folder()).takeAll(keep);
}

QString ChatClientService::storeAttachment(const QString& localPath)
{
    const QString key = QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(filePath(QStringLiteral("files")));
    if (!AppHome::copyPrivately(localPath, filePath(QStringLiteral("files/") + key)))
        return QString();
    return key;
}

QString ChatClientService::attachmentPath(const QString& key)
{
    // Keys come inside messages from other clients: only the service's own form names a file.
    if (!isAttachmentKey(key))
        return QString();
    return ChatServiceFolder::filePath(QStringLiteral("files/") + key);
}

ChangeNotice& ChatClientService::recordsSetAside()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}

LossOwed ChatClientService::recordsLoss() const
{
    return LossOwed(filePath(QStringLiteral("service.json")));
}
