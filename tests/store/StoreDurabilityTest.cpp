// The main store's commits that wait for no disk are kept on it by the flush thread: one wait for
// the store's log and one for its folder's entry of it, nothing else, and never on the asking
// thread; a failing disk is told. A store made anew is kept so too, and SQLite's lock on the
// store stays all the while.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/DiskFlush.h"
#include "store/DBSaveSteps.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarDB.h"
#include "store/StoreDurability.h"
#include "support/QtPrinters.h"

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
// entries, once each; a commit's keeping then waits for the log and its entry.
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
    EXPECT_EQ(waitsSeen().paths, (QStringList{store + QStringLiteral("-wal"), AppHome::documentsPath()}));
    EXPECT_EQ(waitsSeen().onTheAskingThread, 0);
    diskWaitFileListener() = nullptr;
    // Made so, it holds its tables as any store does.
    SqliteResultSet tables = QuenvarDBManager::defaultDBManager()->dataBase()->executeQuery(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('User', 'Data')"));
    ASSERT_TRUE(tables.next());
    EXPECT_EQ(tables.intForColumnIndex(0), 2);
}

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
        {"the first keeping of the store's log", {}, true, logAndEntry},
        {"a later one", {}, true, logAndEntry},
        {"on a failing disk (EIO)", [] { return FailingDisk::waits(EIO); }, false, {log}},
        {"on the disk working again", {}, true, logAndEntry},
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
