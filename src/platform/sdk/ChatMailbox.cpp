#include "platform/sdk/ChatMailbox.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Json.h"
#include "platform/sdk/ChatServiceFolder.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QUuid>

#include <atomic>
#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

enum class Read { Whole, NotAMessageFile, TooLarge, Failed };

// A message file's bytes: only a regular file's, itself and not a link's, and no more than
// `maxBytes` of them. Opened without waiting, so that a pipe put there holds nobody up.
Read readMessageFile(const QString& path, qint64 maxBytes, QByteArray* bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP || errno == ENXIO ? Read::NotAMessageFile : Read::Failed;
    struct stat status{};
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return Read::Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return Read::NotAMessageFile;
    }
    if (qint64(status.st_size) > maxBytes) {
        ::close(fd);
        return Read::TooLarge;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Read::Failed;
    }
    // One that grew since its size was read is still read no further than the bound.
    *bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Read::Failed;
    return bytes->size() > maxBytes ? Read::TooLarge : Read::Whole;
}

} // namespace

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
    const QStringList names = dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::System, QDir::Name);
    for (const QString& name : names) {
        QByteArray bytes;
        const Read read = readMessageFile(dir.filePath(name), maxMessageBytes, &bytes);
        // A message the disk failed to give now stays for the next look.
        if (read == Read::Failed)
            continue;
        if (read != Read::Whole) {
            // A special file (a link, a device, a pipe) or one too large is no message: it goes
            // unread, the link itself and not what it points at.
            if (QFile::remove(dir.filePath(name)) && dropped)
                ++*dropped;
            continue;
        }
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
