#include "store/StoreDurability.h"

#include "platform/foundation/DiskFlush.h"
#include "store/QuenvarDBManager.h"
#include "store/SqliteDatabase.h"
#include "store/StoreLog.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>

namespace {

enum class Flush { Kept, Failed, Again };

// The connection the flush thread asks SQLite's checkpoints on, open from one keep to the next:
// SQLite flushes the log's folder at a connection's first flush of a log it opened, which a
// connection made for each keep waited for at every weighing. Closed before the app's own
// connection to its store closes (see StoreDurability::release()).
struct Keeper {
    std::mutex mutex;
    std::unique_ptr<SqliteDatabase> connection;

    void close() { connection.reset(); }
};

Keeper& keeper()
{
    static auto* kept = new Keeper;
    return *kept;
}

// The process's or the system's descriptors all taken: nothing was flushed, nor lost, and a
// later checkpoint keeps it all.
Flush failedOrAgain(const SqliteDatabase& connection)
{
    const int error = connection.lastSystemError();
    if (error == EMFILE || error == ENFILE)
        return Flush::Again;
    qCWarning(lcStore) << "the store's commits could not be kept:" << connection.lastErrorMessage();
    return Flush::Failed;
}

Flush keepCommitsOf(const QString& database)
{
    // No log: the last connection's close copied every commit into the file, waited for the
    // disk, and removed it; there is nothing to open a connection for.
    if (!QFileInfo::exists(database + QStringLiteral("-wal")))
        return Flush::Kept;
    Keeper& kept = keeper();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    // Another store's, or a file since moved aside or removed (one made anew at the path is
    // another file): its log is not this store's.
    if (kept.connection && (kept.connection->path() != database || kept.connection->fileHasMoved()))
        kept.close();
    if (!kept.connection) {
        auto connection = std::make_unique<SqliteDatabase>(database);
        if (!connection->open())
            return failedOrAgain(*connection);
        // Its close, were it the last, would copy the log back and remove it by its name, which
        // may then be another store's: the app's own connection does that at its close.
        connection->setCheckpointOnClose(false);
        // A checkpoint flushes the log and the file at this setting, as SQLite's own copies back do.
        connection->executeUpdate(QStringLiteral("PRAGMA synchronous=FULL"));
        // A read opens the log beside the file, as every connection does.
        SqliteResultSet version = connection->executeQuery(QStringLiteral("PRAGMA schema_version"));
        const bool read = version.next();
        version.close();
        if (!read)
            return failedOrAgain(*connection);
        kept.connection = std::move(connection);
    }
    switch (kept.connection->checkpoint()) {
    case SqliteDatabase::Checkpoint::Whole:
        return Flush::Kept;
    case SqliteDatabase::Checkpoint::Partly:
        qCDebug(lcStore) << "the log could not all go back now; asked again";
        return Flush::Again;
    case SqliteDatabase::Checkpoint::Failed:
        break;
    }
    const Flush failed = failedOrAgain(*kept.connection);
    kept.close();
    return failed;
}

// Asks the flush thread to keep the store's commits, and again after a pause while SQLite cannot
// copy the whole log now, each pause twice the last up to a second: the answer waits until the
// checkpoint was made.
void keepUntilAnswered(const QString& database, std::function<void(bool kept)> kept, int pause)
{
    auto flush = std::make_shared<std::atomic<Flush>>(Flush::Failed);
    DiskFlush::later([database, flush] {
        flush->store(keepCommitsOf(database));
        return flush->load() == Flush::Kept;
    }, [database, flush, kept = std::move(kept), pause](bool answer) {
        if (flush->load() != Flush::Again) {
            if (kept)
                kept(answer);
            return;
        }
        QTimer::singleShot(pause, [database, kept, pause] {
            keepUntilAnswered(database, kept, std::min(pause * 2, 1000));
        });
    });
}

} // namespace

void StoreDurability::afterCommitsKept(std::function<void(bool kept)> kept)
{
    keepUntilAnswered(QuenvarDBManager::defaultDBManager()->name(), std::move(kept), 20);
}

bool StoreDurability::keepCommitsNow()
{
    DiskFlush::finish();
    const QString open = QuenvarDBManager::openStorePath();
    return open.isEmpty() || keepCommitsOf(open) == Flush::Kept;
}

void StoreDurability::release(const QString& path)
{
    Keeper& kept = keeper();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.connection && kept.connection->path() == path)
        kept.close();
}
