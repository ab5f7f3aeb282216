#include "store/StoreDurability.h"

#include "platform/foundation/DiskFlush.h"
#include "store/QuenvarDBManager.h"

#include <QFile>
#include <QFileInfo>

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

bool keepLogOf(const QString& database)
{
    const int fd = ::open(QFile::encodeName(logOf(database)).constData(), O_RDONLY | O_CLOEXEC);
    // No log: the last connection's close copied every commit into the file and removed it.
    if (fd < 0)
        return errno == ENOENT && DiskFlush::keepFile(database);
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    const bool kept = known && ::fdatasync(fd) == 0;
    ::close(fd);
    if (!kept)
        return false;
    if (isKept(status))
        return true;
    if (!DiskFlush::keepFolder(QFileInfo(database).path()))
        return false;
    rememberKept(status);
    return true;
}

} // namespace

void StoreDurability::afterCommitsKept(std::function<void(bool kept)> kept)
{
    const QString database = QuenvarDBManager::defaultDBManager()->name();
    DiskFlush::later([database] { return keepLogOf(database); }, std::move(kept));
}

bool StoreDurability::keepCommitsNow()
{
    DiskFlush::finish();
    return keepLogOf(QuenvarDBManager::defaultDBManager()->name());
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
        DiskFlush::later([database] { return keepLogOf(database); }, nullptr);
}

void StoreDurability::keepNewStore(const QString& database)
{
    DiskFlush::later([database] { return DiskFlush::keepFile(database) && keepLogOf(database); }, nullptr);
}
