// The main store's commits that wait for no disk are kept on it by the flush thread: one wait for
// the store's log and one for its folder's entry of it, nothing else, and never on the asking
// thread; a failing disk is told. A store made anew is kept so too, and SQLite's lock on the
// store stays all the while.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/DiskFlush.h"
#include "store/DBSaveSteps.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarDB.h"
#include "store/SqliteDatabase.h"
#include "store/StoreDurability.h"
#include "support/QtPrinters.h"
#include "StoreTestSupport.h"

#include "probes/DiskWaitCounter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace {

struct Waits {
    std::mutex mutex;
    QStringList paths;
    int onTheAskingThread = 0;
};

Waits& waitsSeen()
{
    static Waits waits;
    return waits;
}

void recordWait(int fd)
{
    const QString path = QString::fromStdString(pathOfDescriptor(fd));
    std::lock_guard<std::mutex> lock(waitsSeen().mutex);
    waitsSeen().paths.append(path);
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        ++waitsSeen().onTheAskingThread;
}

// Whether another program finds a lock of this process's SQLite on the store: the shared lock
// each of its connections holds on the file while open. Without it, another program that opens
// and closes the store takes itself for the last one and deletes the live log.
bool lockedForAnotherProgram(const QString& store)
{
    const QByteArray path = QFile::encodeName(store);
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls safe after a fork of a program with threads.
        const int fd = ::open(path.constData(), O_RDONLY);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 0x40000000;  // SQLite's lock bytes, from its pending byte on
        probe.l_len = 512;
        const bool locked = fd >= 0 && ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        ::_exit(locked ? 1 : 0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

} // namespace

// A store made anew and the commits into it are kept on the disk without a descriptor of anyone
// but SQLite on the file: closing one would drop every lock SQLite holds on it for the process.
TEST(StoreDurability, KeepingTheStoreLeavesSqlitesLockOnIt)
{
    const QString store = AppHome::documentFilePath(QStringLiteral("quenvar3.1.1.sqlite"));
    QuenvarDB().createDataBase();
    ASSERT_TRUE(lockedForAnotherProgram(store)) << "open";
    DiskFlush::finish();
    EXPECT_TRUE(lockedForAnotherProgram(store)) << "once the new store is kept";

    ASSERT_NE(DBSaveSteps().saveRowOwing({{"userid", "1"}, {"weight", "60.0"}, {"serverID", "0"},
                                          {"date", QStringLiteral("2015-06-01 08:00:00")}},
                                         "1", {}),
              0);
    std::optional<bool> kept;
    StoreDurability::afterCommitsKept([&kept](bool answer) { kept = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept.has_value(); }, 5000));
    EXPECT_TRUE(*kept);
    EXPECT_TRUE(lockedForAnotherProgram(store)) << "once a commit is kept";
    EXPECT_TRUE(StoreDurability::keepCommitsNow());
    EXPECT_TRUE(lockedForAnotherProgram(store)) << "at the end";
}

// The first launch of a new install: the store is made with no wait on the thread that makes it
// (SQLite waited six times), and the flush thread keeps its file, its log and their folder's
// entries, once each; a commit's keeping then waits for the log alone, its entry kept already.
TEST(StoreDurability, ANewStoreIsMadeWithoutAWaitAndKeptByTheFlushThread)
{
    const QString store = AppHome::documentFilePath(QStringLiteral("quenvar3.1.1.sqlite"));
    ASSERT_FALSE(QFileInfo::exists(store));
    diskWaitFileListener() = &recordWait;
    waitsSeen().paths.clear();
    waitsSeen().onTheAskingThread = 0;
    QuenvarDB().createDataBase();
    EXPECT_EQ(waitsSeen().onTheAskingThread, 0);
    DiskFlush::finish();
    {
        std::lock_guard<std::mutex> lock(waitsSeen().mutex);
        EXPECT_EQ(waitsSeen().paths, (QStringList{store, store + QStringLiteral("-wal"), AppHome::documentsPath()}));
        waitsSeen().paths.clear();
    }
    ASSERT_NE(DBSaveSteps().saveRowOwing({{"userid", "1"}, {"weight", "60.0"}, {"serverID", "0"},
                                          {"date", QStringLiteral("2015-06-01 08:00:00")}},
                                         "1", {}),
              0);
    std::optional<bool> kept;
    StoreDurability::afterCommitsKept([&kept](bool answer) { kept = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept.has_value(); }, 5000));
    EXPECT_TRUE(*kept);
    EXPECT_EQ(waitsSeen().paths, (QStringList{store + QStringLiteral("-wal")}));
    EXPECT_EQ(waitsSeen().onTheAskingThread, 0);
    diskWaitFileListener() = nullptr;
    // Made so, it holds its tables as any store does.
    SqliteResultSet tables = QuenvarDBManager::defaultDBManager()->dataBase()->executeQuery(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('User', 'Data')"));
    ASSERT_TRUE(tables.next());
    EXPECT_EQ(tables.intForColumnIndex(0), 2);
}

// Each commit is kept with one wait, for the log: its folder's entry is kept once, by the first
// keeping of the log (the store's making here), and again only by the keeping after one that
// failed, which makes its connection to the store anew (a weighing waited for the folder too).
TEST(StoreDurability, ACommitIsKeptWithOneWaitForTheStoresLogOffTheAskingThread)
{
    QuenvarDB().createDataBase();
    // The new store's file, log and folder entry are kept first (the test above).
    DiskFlush::finish();
    const QString log = AppHome::documentFilePath(QStringLiteral("quenvar3.1.1.sqlite-wal"));
    struct Case {
        const char* what;
        std::function<FailingDisk()> fail;
        bool kept;
        QStringList waits;
    };
    diskWaitFileListener() = &recordWait;
    const QStringList logAndEntry{log, AppHome::documentsPath()};
    const std::vector<Case> cases{
        {"the first keeping of a commit", {}, true, {log}},
        {"a later one", {}, true, {log}},
        {"on a failing disk (EIO)", [] { return FailingDisk::waits(EIO); }, false, {log}},
        {"on the disk working again", {}, true, logAndEntry},
        {"and after it", {}, true, {log}},
    };
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        waitsSeen().paths.clear();
        waitsSeen().onTheAskingThread = 0;
        std::optional<FailingDisk> disk;
        if (c.fail)
            disk.emplace(c.fail());
        ASSERT_NE(DBSaveSteps().saveRowOwing({{"userid", "1"}, {"weight", "60.0"}, {"serverID", "0"},
                                              {"date", QStringLiteral("2015-06-0%1 08:00:00").arg(++day)}},
                                             "1", {}),
                  0);
        std::optional<bool> kept;
        StoreDurability::afterCommitsKept([&kept](bool answer) { kept = answer; });
        EXPECT_FALSE(kept.has_value()) << "answered inside the call";
        ASSERT_TRUE(QTest::qWaitFor([&] { return kept.has_value(); }, 5000));
        EXPECT_EQ(*kept, c.kept);
        EXPECT_EQ(waitsSeen().paths, c.waits);
        EXPECT_EQ(waitsSeen().onTheAskingThread, 0);
    }
    diskWaitFileListener() = nullptr;
}

// A flush that cannot open the store's log for want of a descriptor has flushed nothing and lost
// nothing: the commits are still to be written, and no failed flush has marked them clean. It is
// made again until a descriptor can be had; the answer waits for it, and says they are kept.
TEST(StoreDurability, AFlushWithoutADescriptorIsMadeAgainInsteadOfTakenForAFailure)
{
    QuenvarDB().createDataBase();
    const QString log = AppHome::documentFilePath(QStringLiteral("quenvar3.1.1.sqlite-wal"));
    struct Case {
        const char* what;
        int error;
    };
    const std::vector<Case> cases{
        {"the process's descriptors all taken (EMFILE)", EMFILE},
        {"the system's (ENFILE)", ENFILE},
    };
    int day = 0;
    auto saveARow = [&day] {
        return DBSaveSteps().saveRowOwing({{"userid", "1"}, {"weight", "60.0"}, {"serverID", "0"},
                                           {"date", QStringLiteral("2015-07-0%1 08:00:00").arg(++day)}},
                                          "1", {});
    };
    // The log's first keeping, its folder's entry with it.
    ASSERT_NE(saveARow(), 0);
    std::optional<bool> first;
    StoreDurability::afterCommitsKept([&first](bool answer) { first = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, 5000));
    ASSERT_TRUE(*first);
    diskWaitFileListener() = &recordWait;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        waitsSeen().paths.clear();
        ASSERT_NE(saveARow(), 0);
        // The first keeping of a run, which opens its connection to the store.
        SqliteDatabase::releaseLogKeeper(QuenvarDBManager::defaultDBManager()->name());
        std::optional<bool> kept;
        {
            FailingDisk noDescriptor = FailingDisk::opensOf("sqlite-wal", c.error);
            StoreDurability::afterCommitsKept([&kept](bool answer) { kept = answer; });
            ASSERT_TRUE(QTest::qWaitFor([] { return FailingDisk::refusedOpens() >= 3; }, 10000))
                << "tried again while no descriptor can be had";
            EXPECT_FALSE(kept.has_value()) << "no answer while nothing could be flushed";
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return kept.has_value(); }, 10000));
        EXPECT_TRUE(*kept);
        EXPECT_EQ(waitsSeen().paths, (QStringList{log, AppHome::documentsPath()}))
            << "the log's flush, made once it could be opened";
    }
    diskWaitFileListener() = nullptr;
}

namespace {

QString storePath()
{
    return AppHome::documentFilePath(QStringLiteral("quenvar3.1.1.sqlite"));
}

qint64 storeLogLength()
{
    const QFileInfo log(storePath() + QStringLiteral("-wal"));
    return log.exists() ? log.size() : -1;
}

// The weighings in the store's file alone, without its log: what a start that reads no log finds.
int weighingsInTheFileAlone()
{
    const QString alone = storePath() + QStringLiteral("-alone");
    for (const char* part : {"", "-wal", "-shm"})
        QFile::remove(alone + QLatin1String(part));
    if (!QFile::copy(storePath(), alone))
        return -1;
    SqliteDatabase copy(alone);
    if (!copy.open())
        return -1;
    SqliteResultSet rows = copy.executeQuery(QStringLiteral("SELECT count(*) FROM Data"));
    return rows.next() ? rows.intForColumnIndex(0) : -1;
}

bool saveAWeighing(int day)
{
    return DBSaveSteps().saveRowOwing({{"userid", "1"}, {"weight", "60.0"}, {"serverID", "0"},
                                       {"date", QStringLiteral("2015-08-%1 08:00:00").arg(day, 2, 10, QChar(u'0'))}},
                                      "1", {})
           != 0;
}

// The process ends as the app's does, without closing its store: the next run opens it anew.
void endTheRunAndStartAnother()
{
    QuenvarDBManager::defaultDBManager()->dataBase()->setCheckpointOnClose(false);
    QuenvarDBManager::defaultDBManager()->close();
    QuenvarDB().createDataBase();
}

} // namespace

// The app's end copies the store's log into its file and leaves it empty, whatever the run did with
// it, so the next start has no log to read or check. That run starts a log only at its first write:
// the writing thread waits for nothing, and the flush thread keeps the log before the write is
// answered kept. A run that writes nothing ends with nothing to copy and no wait.
TEST(StoreDurability, TheEndLeavesNoLogAndTheNextRunStartsOneOnlyAtItsFirstWrite)
{
    struct Case {
        const char* what;
        std::function<void(int& day)> run;
    };
    const std::vector<Case> cases{
        {"a run that saved a weighing", [](int& day) { ASSERT_TRUE(saveAWeighing(++day)); }},
        {"a run that copied its log back when hidden, then saved nothing",
         [](int& day) {
             ASSERT_TRUE(saveAWeighing(++day));
             ASSERT_TRUE(QuenvarDBManager::checkpointLogNow());
             ASSERT_GT(storeLogLength(), 0) << "the copy starts the log again";
         }},
        {"a run that saved nothing on the log a killed run left",
         [](int& day) {
             ASSERT_TRUE(saveAWeighing(++day));
             endTheRunAndStartAnother();
             ASSERT_GT(storeLogLength(), 0);
         }},
    };
    QuenvarDB().createDataBase();
    DiskFlush::finish();
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run(day);
        EXPECT_TRUE(QuenvarDBManager::emptyLogAtEnd());
        EXPECT_EQ(storeLogLength(), 0);
        EXPECT_EQ(weighingsInTheFileAlone(), day) << "every weighing is in the file itself";

        // The next run: its start and its reads leave the log empty and wait for nothing.
        endTheRunAndStartAnother();
        DiskFlush::finish();
        diskWaitFileListener() = &recordWait;
        waitsSeen().paths.clear();
        waitsSeen().onTheAskingThread = 0;
        StoreDurability::startTheLog();
        EXPECT_EQ(StoreTestSupport::rowCount(QStringLiteral("Data")), day);
        DiskFlush::finish();
        EXPECT_EQ(storeLogLength(), 0) << "a read started the log";
        EXPECT_EQ(waitsSeen().paths, QStringList());

        // Its first write starts the log with no wait of its own, and is answered kept only once
        // the flush thread has kept the new log with its folder's entry.
        ASSERT_TRUE(saveAWeighing(++day));
        EXPECT_GT(storeLogLength(), 0);
        EXPECT_EQ(waitsSeen().onTheAskingThread, 0) << "the first write waited for the new log";
        std::optional<bool> kept;
        StoreDurability::afterCommitsKept([&kept](bool answer) { kept = answer; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return kept.has_value(); }, 5000));
        EXPECT_TRUE(*kept);
        {
            std::lock_guard<std::mutex> lock(waitsSeen().mutex);
            EXPECT_EQ(waitsSeen().paths.mid(0, 2), (QStringList{storePath() + QStringLiteral("-wal"), AppHome::documentsPath()}))
                << "the new log and its folder's entry are kept first";
        }
        EXPECT_EQ(waitsSeen().onTheAskingThread, 0);
        diskWaitFileListener() = nullptr;
        EXPECT_TRUE(QuenvarDBManager::emptyLogAtEnd());
        EXPECT_EQ(storeLogLength(), 0);
        EXPECT_EQ(weighingsInTheFileAlone(), day);
        endTheRunAndStartAnother();
    }

    // A run that writes nothing: nothing to copy at its end.
    StoreDurability::startTheLog();
    EXPECT_EQ(StoreTestSupport::rowCount(QStringLiteral("Data")), day);
    DiskFlush::finish();
    diskWaitFileListener() = &recordWait;
    waitsSeen().paths.clear();
    EXPECT_TRUE(QuenvarDBManager::emptyLogAtEnd());
    EXPECT_EQ(waitsSeen().paths, QStringList());
    diskWaitFileListener() = nullptr;
    EXPECT_EQ(storeLogLength(), 0);
}

// Another connection reading the store keeps its log from being emptied: the end says so and
// leaves the log as it was, every weighing still read from it, and a later end empties it.
TEST(StoreDurability, AnEndThatCannotEmptyTheLogLeavesItWhole)
{
    QuenvarDB().createDataBase();
    ASSERT_TRUE(saveAWeighing(1));
    ASSERT_TRUE(saveAWeighing(2));
    const qint64 length = storeLogLength();
    ASSERT_GT(length, 0);
    {
        SqliteDatabase reader(storePath());
        ASSERT_TRUE(reader.open());
        ASSERT_TRUE(reader.beginReadTransaction());
        SqliteResultSet rows = reader.executeQuery(QStringLiteral("SELECT count(*) FROM Data"));
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.intForColumnIndex(0), 2);
        EXPECT_FALSE(QuenvarDBManager::emptyLogAtEnd()) << "emptied under a reader";
        EXPECT_EQ(storeLogLength(), length);
        rows.close();
        reader.rollback();
    }
    EXPECT_EQ(StoreTestSupport::rowCount(QStringLiteral("Data")), 2);
    EXPECT_TRUE(QuenvarDBManager::emptyLogAtEnd());
    EXPECT_EQ(storeLogLength(), 0);
    EXPECT_EQ(weighingsInTheFileAlone(), 2);
}
