// The store's write-ahead log goes back into the database file when nobody waits for it, never
// inside a commit, and stays as long as it was; a kill at any moment loses no committed row.
#include "platform/foundation/DiskFlush.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/SqliteDatabase.h"
#include "store/StoreLogCheckpoint.h"
#include "support/QtPrinters.h"
#include "support/SqliteFileAlone.h"
#include "support/TestEnvironment.h"
#include "StoreTestSupport.h"

#include "probes/DiskWaitCounter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <csignal>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kPage = 4096;

QString pathOf(const QString& name)
{
    return TestEnvironment::homePath() + u'/' + name;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 logLength(const QString& path)
{
    return QFileInfo(path + QStringLiteral("-wal")).size();
}

// A connection as the app's store runs one: a log that waits for the disk at no commit.
void openAsTheStore(SqliteDatabase& db)
{
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("PRAGMA journal_mode=WAL")));
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("PRAGMA synchronous=NORMAL")));
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("CREATE TABLE IF NOT EXISTS t (n INTEGER, payload BLOB)")));
}

bool insert(SqliteDatabase& db, qint64 n, int bytes)
{
    return db.executeUpdate(QStringLiteral("INSERT INTO t (n, payload) VALUES (?, ?)"), {n, QByteArray(bytes, 'p')});
}

// Rows of `table` in the database file alone, without its log: what went back into the file.
int rowsInTheFileAlone(const QString& path, const QString& table)
{
    return countInTheFileAlone(path, QStringLiteral("SELECT count(*) FROM ") + table);
}

} // namespace

// Left to SQLite, the commit that takes the log past its length copies it back into the file and
// waits for the disk; taken over, no commit waits, and the owner is told how long the log is.
TEST(StoreLogCheckpointTest, ACommitPastTheLogsLengthWaitsForNothingOnceTakenOver)
{
    for (const bool takenOver : {false, true}) {
        SqliteDatabase db(pathOf(takenOver ? QStringLiteral("taken.sqlite") : QStringLiteral("own.sqlite")));
        openAsTheStore(db);
        int told = -1;
        if (takenOver)
            db.takeOverLogCheckpoints([&told](int pages) { told = pages; });
        const long long before = diskWaits();
        ASSERT_TRUE(insert(db, 1, 1100 * kPage));
        EXPECT_EQ(diskWaits() - before > 0, !takenOver) << (takenOver ? "taken over" : "left to SQLite");
        if (takenOver)
            EXPECT_GE(told, 1100);
    }
}

// The copy puts every committed row into the file, on the disk, and starts the log again: the
// new start changes no byte of the file, the commits after it wait for no disk of their own, and
// they write over the log's first pages, so the log grows no longer than it was.
TEST(StoreLogCheckpointTest, TheCopyFillsTheFileAndStartsTheLogAgain)
{
    const QString path = pathOf(QStringLiteral("store.sqlite"));
    SqliteDatabase db(path);
    openAsTheStore(db);
    int told = -1;
    db.takeOverLogCheckpoints([&told](int pages) { told = pages; });
    for (int n = 1; n <= 300; ++n)
        ASSERT_TRUE(insert(db, n, 3000));
    ASSERT_GE(told, 300);

    const long long before = diskWaits();
    ASSERT_TRUE(db.checkpointLog());
    EXPECT_GT(diskWaits(), before) << "the copy is on the disk";
    EXPECT_EQ(rowsInTheFileAlone(path, QStringLiteral("t")), 300);
    const QByteArray copied = bytesOf(path);
    const qint64 longest = logLength(path);

    ASSERT_TRUE(db.checkpointLog());
    EXPECT_EQ(bytesOf(path), copied) << "what started the log again changed the file";

    const long long afterCopies = diskWaits();
    ASSERT_TRUE(insert(db, 301, 3000));
    EXPECT_LE(told, 5) << "the log went on where it was";
    for (int n = 302; n <= 350; ++n)
        ASSERT_TRUE(insert(db, n, 3000));
    EXPECT_EQ(diskWaits(), afterCopies) << "a commit after the copy waited for the disk";
    EXPECT_EQ(logLength(path), longest);
}

// The app's store: a commit that leaves the log past its length does not copy it; the copy
// follows once the app has been idle a moment, and a copy asked for with nothing committed
// since the last waits for no disk.
TEST(StoreLogCheckpointTest, TheStoresLogGoesBackOnceTheAppIsIdle)
{
    QuenvarDB().createDataBase();
    // The new store is kept on the disk by the flush thread first: only what follows is counted.
    DiskFlush::finish();
    SqliteDatabase& db = StoreTestSupport::db();
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("CREATE TABLE scratch (payload BLOB)")));
    EXPECT_FALSE(QuenvarDBManager::logCheckpointPending());

    const long long before = diskWaits();
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO scratch VALUES (?)"),
                                 {QByteArray((StoreLogCheckpoint::pagesBeforeCheckpoint + 50) * kPage, 'p')}));
    EXPECT_EQ(diskWaits(), before) << "the commit waited for the disk";
    EXPECT_TRUE(QuenvarDBManager::logCheckpointPending());
    EXPECT_EQ(rowsInTheFileAlone(db.path(), QStringLiteral("scratch")), -1) << "copied inside the commit";

    QTRY_VERIFY_WITH_TIMEOUT(!QuenvarDBManager::logCheckpointPending(), 10000);
    EXPECT_GT(diskWaits(), before);
    EXPECT_EQ(rowsInTheFileAlone(db.path(), QStringLiteral("scratch")), 1);

    const long long copied = diskWaits();
    EXPECT_TRUE(QuenvarDBManager::checkpointLogNow());
    EXPECT_EQ(diskWaits(), copied) << "nothing was committed since the copy";
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO scratch VALUES (x'01')")));
    EXPECT_TRUE(QuenvarDBManager::checkpointLogNow());
    EXPECT_GT(diskWaits(), copied);
    EXPECT_EQ(rowsInTheFileAlone(db.path(), QStringLiteral("scratch")), 2);
}

// A process killed at any moment of its commits and copies, an end's emptying of the log among
// them and the log started again by the next write, leaves a whole file holding every row whose
// commit had returned, in order, with none missing between.
TEST(StoreLogCheckpointTest, AKillDuringCommitsAndCopiesLosesNoCommittedRow)
{
    const QString path = pathOf(QStringLiteral("killed.sqlite"));
    auto* committed = static_cast<std::atomic<qint64>*>(
        ::mmap(nullptr, sizeof(std::atomic<qint64>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(committed, MAP_FAILED);
    new (committed) std::atomic<qint64>(0);
    {
        SqliteDatabase made(path);
        openAsTheStore(made);
    }
    for (int round = 0; round < 8; ++round) {
        const qint64 from = committed->load() + 1;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only the connection's own calls here.
            auto db = std::make_shared<SqliteDatabase>(path);
            if (!db->open())
                ::_exit(1);
            db->executeUpdate(QStringLiteral("PRAGMA synchronous=NORMAL"));
            StoreLogCheckpoint checkpoint(db, -1);
            for (qint64 n = from;; ++n) {
                if (!insert(*db, n, 2 * kPage))
                    ::_exit(1);
                committed->store(n);
                if (n % 3 == 0)
                    checkpoint.now();
                if (n % 5 == 0) {
                    checkpoint.atEnd();
                    db->startLogAtFirstWrite(nullptr);
                }
            }
        }
        // Let it commit and copy a few times, then end it wherever it is.
        QTest::qWait(20 + round * 13);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;

        SqliteDatabase db(path);
        ASSERT_TRUE(db.open());
        SqliteResultSet check = db.executeQuery(QStringLiteral("PRAGMA quick_check"));
        ASSERT_TRUE(check.next());
        EXPECT_EQ(check.stringForColumnIndex(0), QStringLiteral("ok")) << round;
        check.close();
        SqliteResultSet rows = db.executeQuery(QStringLiteral("SELECT count(*), min(n), max(n) FROM t"));
        ASSERT_TRUE(rows.next());
        const qint64 last = rows.longLongForColumnIndex(2);
        EXPECT_GE(last, committed->load()) << "a committed row was lost in round " << round;
        EXPECT_EQ(rows.longLongForColumnIndex(0), last) << "rows missing between, round " << round;
        if (last > 0)
            EXPECT_EQ(rows.longLongForColumnIndex(1), 1);
        rows.close();
        // The next round counts on from what the file holds.
        committed->store(last);
    }
    ::munmap(committed, sizeof(std::atomic<qint64>));
}
