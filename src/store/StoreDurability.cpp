#include "store/StoreDurability.h"

#include "platform/foundation/DiskFlush.h"
#include "store/QuenvarDBManager.h"
#include "store/SqliteDatabase.h"

#include <QFile>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cerrno>
#include <sys/stat.h>

namespace {

QString logOf(const QString& database) { return database + QStringLiteral("-wal"); }

enum class Flush { Kept, Failed, NoDescriptor };

// The log, and the store's file with `withTheFile`, kept through SQLite's own descriptors (see
// SqliteDatabase::keepCommitted); SQLite keeps the folder's entry of the log with it. No log:
// the last connection's close copied every commit into the file, waited for the disk, and
// removed it.
Flush keepLogOf(const QString& database, bool withTheFile = false)
{
    struct stat status {};
    if (::stat(QFile::encodeName(logOf(database)).constData(), &status) != 0)
        return errno == ENOENT ? Flush::Kept : Flush::Failed;
    switch (SqliteDatabase::keepCommitted(database, withTheFile)) {
    case SqliteDatabase::Kept::Yes:
        return Flush::Kept;
    case SqliteDatabase::Kept::NoDescriptor:
        return Flush::NoDescriptor;
    case SqliteDatabase::Kept::Failed:
        break;
    }
    return Flush::Failed;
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
    QuenvarDBManager::defaultDBManager()->dataBase()->startLogAtFirstWrite([database] {
        DiskFlush::later([database] { return keepLogOf(database) == Flush::Kept; }, nullptr);
    });
}

void StoreDurability::keepNewStore(const QString& database)
{
    DiskFlush::later([database] { return keepLogOf(database, true) == Flush::Kept; }, nullptr);
}
