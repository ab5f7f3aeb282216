#include "platform/sdk/ChatMailbox.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Json.h"
#include "platform/sdk/ChatServiceFolder.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QUuid>

#include <atomic>
#include <chrono>

namespace {

const int kMailboxLockWaitMs = 10000;

} // namespace

ChatMailbox::ChatMailbox(const QString& username, const QString& servicePath)
{
    const QString name = QStringLiteral("mailboxes/") + ChatServiceFolder::accountFolderName(username);
    m_folder = servicePath.isEmpty() ? ChatServiceFolder::filePath(name) : ChatServiceFolder::filePathIn(servicePath, name);
}

bool ChatMailbox::deliver(const ChatMessage& message) const
{
    if (!QDir().mkpath(m_folder))
        return false;
    QLockFile lock(m_folder + QStringLiteral(".lock"));
    if (!lock.tryLock(kMailboxLockWaitMs))
        return false;
    // Named by the message's time, then by when it was delivered (messages of one millisecond
    // keep their order), so a listing in name order is the order of sending.
    static std::atomic<quint64> delivered{0};
    const qint64 nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const QString name = QStringLiteral("%1-%2-%3-%4.json")
                             .arg(message.timestampMs(), 15, 10, QLatin1Char('0'))
                             .arg(nanoseconds, 20, 10, QLatin1Char('0'))
                             .arg(delivered.fetch_add(1), 10, 10, QLatin1Char('0'))
                             .arg(QUuid::createUuid().toString(QUuid::Id128));
    const QByteArray bytes = Json::serialize(message.toMap());
    return AtomicFile::write(QDir(m_folder).filePath(name), bytes.constData(), bytes.size());
}

QList<ChatMessage> ChatMailbox::takeAll(const std::function<bool(const ChatMessage&)>& keep, qint64 maxMessageBytes,
                                        int* dropped) const
{
    QDir dir(m_folder);
    if (!dir.exists())
        return {};
    QLockFile lock(m_folder + QStringLiteral(".lock"));
    if (!lock.tryLock(kMailboxLockWaitMs))
        return {};
    QList<ChatMessage> messages;
    const QStringList names = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (maxMessageBytes >= 0 && file.size() > maxMessageBytes) {
            file.close();
            if (QFile::remove(dir.filePath(name)) && dropped)
                ++*dropped;
            continue;
        }
        const QByteArray bytes = file.readAll();
        // A message the disk failed to give now stays for the next look.
        if (file.error() != QFileDevice::NoError)
            continue;
        file.close();
        const QVariantMap map = Json::parse(bytes).toMap();
        // A file that is no message never becomes one: it goes.
        if (!map.isEmpty()) {
            const ChatMessage message = ChatMessage::fromMap(map);
            if (keep && !keep(message))
                continue;
            messages.append(message);
        }
        QFile::remove(dir.filePath(name));
    }
    return messages;
}
