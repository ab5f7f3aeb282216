#include "store/StoreDurability.h"

#include "platform/foundation/DiskFlush.h"
#include "store/QuenvarDBManager.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The log file last kept, folder entry included: a new one (the store opened anew, its log
// removed at the last close) needs its entry kept once.
struct KeptLog {
    std::mutex mutex;
    dev_t device = 0;
    ino_t inode = 0;
};

KeptLog& keptLog()
{
    static KeptLog kept;
    return kept;
}

bool isKept(const struct stat& status)
{
    std::lock_guard<std::mutex> lock(keptLog().mutex);
    return keptLog().device == status.st_dev && keptLog().inode == status.st_ino;
}

void rememberKept(const struct stat& status)
{
    std::lock_guard<std::mutex> lock(keptLog().mutex);
    keptLog().device = status.st_dev;
    keptLog().inode = status.st_ino;
}

QString logOf(const QString& database) { return database + QStringLiteral("-wal"); }

enum class Flush { Kept, Failed, NoDescriptor };

// A flush that could not open what it keeps for want of a descriptor (the process's or the
// system's all taken) has not flushed anything: the commits are still to be written, and a
// later flush keeps them. It is no failed flush, which may have lost them.
Flush unopened()
{
    return errno == EMFILE || errno == ENFILE ? Flush::NoDescriptor : Flush::Failed;
}

Flush keepLogOf(const QString& database)
{
    const int fd = ::open(QFile::encodeName(logOf(database)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        return unopened();
    // No log: the last connection's close copied every commit into the file and removed it.
    if (fd < 0)
        return DiskFlush::keepFile(database) ? Flush::Kept : unopened();
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    const bool kept = known && ::fdatasync(fd) == 0;
    ::close(fd);
    if (!kept)
        return Flush::Failed;
    if (isKept(status))
        return Flush::Kept;
    if (!DiskFlush::keepFolder(QFileInfo(database).path()))
        return unopened();
    rememberKept(status);
    return Flush::Kept;
}

// Asks the flush thread to keep the log, and again after a pause while descriptors are short,
// each pause twice the last up to a second: the answer waits until the flush was made.
void keepLogUntilAnswered(const QString& database, std::function<void(bool kept)> kept, int pause)
{
    auto flush = std::make_shared<std::atomic<Flush>>(Flush::Failed);
    DiskFlush::later([database, flush] {
        flush->store(keepLogOf(database));
        return flush->load() == Flush::Kept;
    }, [database, flush, kept = std::move(kept), pause](bool answer) {
        if (flush->load() != Flush::NoDescriptor) {
            if (kept)
                kept(answer);
            return;
        }
        QTimer::singleShot(pause, [database, kept, pause] {
            keepLogUntilAnswered(database, kept, std::min(pause * 2, 1000));
        });
    });
}

} // namespace

void StoreDurability::afterCommitsKept(std::function<void(bool kept)> kept)
{
    keepLogUntilAnswered(QuenvarDBManager::defaultDBManager()->name(), std::move(kept), 20);
}

bool StoreDurability::keepCommitsNow()
{
    DiskFlush::finish();
    return keepLogOf(QuenvarDBManager::defaultDBManager()->name()) == Flush::Kept;
}

void StoreDurability::startTheLog()
{
    const QString database = QuenvarDBManager::defaultDBManager()->name();
    const QByteArray log = QFile::encodeName(logOf(database));
    struct stat status {};
    // Started by an earlier run: its first weighing keeps its folder's entry with it.
    if (::stat(log.constData(), &status) == 0 && status.st_size > 0)
        return;
    // SQLite would keep a new log's header and folder entry at its first commit, waiting for the
    // disk: started without a wait, they are kept by the flush thread (and a copy of the log back
    // into the file flushes the log first in any case, as SQLite's checkpoint does).
    if (QuenvarDBManager::defaultDBManager()->dataBase()->startLog(false))
        DiskFlush::later([database] { return keepLogOf(database) == Flush::Kept; }, nullptr);
}

void StoreDurability::keepNewStore(const QString& database)
{
    DiskFlush::later([database] { return DiskFlush::keepFile(database) && keepLogOf(database) == Flush::Kept; }, nullptr);
}
