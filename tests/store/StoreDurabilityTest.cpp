// The main store's commits, which wait for no disk, are kept on it by SQLite's checkpoint on the
// flush thread: answered kept only once the store's file itself holds them, answered off the
// asking thread, a failing disk told, a reader in the way or a want of descriptors waited out,
// and SQLite's lock on the store kept all the while.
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

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <optional>
#include <vector>

namespace {

QString storePath()
{
    return AppHome::documentFilePath(QStringLiteral("quenvar3.1.1.sqlite"));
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

// The weighings in the store's file alone, without its log: what a power cut that took back
// everything the log held since its last flush would leave.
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

// Asks for the commits so far to be kept; the answer, once it came.
std::optional<bool> keptAnswer()
{
    std::optional<bool> kept;
    StoreDurability::afterCommitsKept([&kept](bool answer) { kept = answer; });
    EXPECT_FALSE(kept.has_value()) << "answered inside the call";
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept.has_value(); }, 10000));
    return kept;
}

} // namespace

// The store's commits are kept on the disk without a descriptor of anyone but SQLite on the
// file: closing one would drop every lock SQLite holds on it for the process.
TEST(StoreDurability, KeepingTheStoreLeavesSqlitesLockOnIt)
{
    QuenvarDB().createDataBase();
    ASSERT_TRUE(lockedForAnotherProgram(storePath())) << "open";
    ASSERT_TRUE(saveAWeighing(1));
    EXPECT_EQ(keptAnswer(), std::optional<bool>(true));
    EXPECT_TRUE(lockedForAnotherProgram(storePath())) << "once a commit is kept";
    EXPECT_TRUE(StoreDurability::keepCommitsNow());
    EXPECT_TRUE(lockedForAnotherProgram(storePath())) << "at the end";
}

// A commit answered kept is in the store's file itself, flushed by SQLite, whatever its log then
// holds; a disk that fails the flush is answered so, and the next keeping, the disk working
// again, keeps what the failed one could not.
TEST(StoreDurability, ACommitAnsweredKeptIsInTheStoresFileItself)
{
    QuenvarDB().createDataBase();
    struct Case {
        const char* what;
        std::function<FailingDisk()> fail;
        bool kept;
    };
    const std::vector<Case> cases{
        {"the first commit into a store made anew", {}, true},
        {"a later one", {}, true},
        {"on a disk that fails its flushes (EIO)", [] { return FailingDisk::waits(EIO); }, false},
        {"on the disk working again", {}, true},
        {"and after it", {}, true},
    };
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(saveAWeighing(++day));
        std::optional<FailingDisk> disk;
        if (c.fail)
            disk.emplace(c.fail());
        EXPECT_EQ(keptAnswer(), std::optional<bool>(c.kept));
        disk.reset();
        if (c.kept)
            EXPECT_EQ(weighingsInTheFileAlone(), day);
    }
    EXPECT_EQ(StoreTestSupport::rowCount(QStringLiteral("Data")), day) << "a failed flush loses no commit of the run";
}

// A connection reading an older state of the store (another program, say) keeps SQLite from
// copying the newer frames back: nothing is flushed past it, and the commits are not answered
// kept while it reads, nor taken for lost. Asked again, the keeping goes through once it ends.
TEST(StoreDurability, AReaderOfAnOlderStateDelaysTheAnswerInsteadOfFailingIt)
{
    QuenvarDB().createDataBase();
    ASSERT_TRUE(saveAWeighing(1));
    ASSERT_EQ(keptAnswer(), std::optional<bool>(true));

    SqliteDatabase reader(storePath());
    ASSERT_TRUE(reader.open());
    ASSERT_TRUE(reader.beginReadTransaction());
    {
        SqliteResultSet rows = reader.executeQuery(QStringLiteral("SELECT count(*) FROM Data"));
        ASSERT_TRUE(rows.next());
        ASSERT_EQ(rows.intForColumnIndex(0), 1);
    }
    ASSERT_TRUE(saveAWeighing(2));
    std::optional<bool> kept;
    StoreDurability::afterCommitsKept([&kept](bool answer) { kept = answer; });
    // The first checkpoint has run and answered.
    DiskFlush::finish();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(kept.has_value()) << "answered while the reader held the frames in the log";
    EXPECT_EQ(weighingsInTheFileAlone(), 1);

    reader.rollback();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept.has_value(); }, 10000));
    EXPECT_TRUE(*kept);
    EXPECT_EQ(weighingsInTheFileAlone(), 2);
}

// A keeping that cannot open the store's log for want of a descriptor has flushed nothing and
// lost nothing: it is made again until a descriptor can be had; the answer waits for it, and
// says the commits are kept.
TEST(StoreDurability, AKeepingWithoutADescriptorIsMadeAgainInsteadOfTakenForAFailure)
{
    QuenvarDB().createDataBase();
    struct Case {
        const char* what;
        int error;
    };
    const std::vector<Case> cases{
        {"the process's descriptors all taken (EMFILE)", EMFILE},
        {"the system's (ENFILE)", ENFILE},
    };
    int day = 0;
    ASSERT_TRUE(saveAWeighing(++day));
    ASSERT_EQ(keptAnswer(), std::optional<bool>(true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(saveAWeighing(++day));
        // The first keeping of a run, which opens its connection to the store.
        StoreDurability::release(storePath());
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
        EXPECT_EQ(weighingsInTheFileAlone(), day);
    }
}

// The app's end keeps what the run committed, in the file itself; a run whose store is not open
// has nothing to keep, and no store is opened for it.
TEST(StoreDurability, TheEndKeepsEveryCommitInTheFile)
{
    QuenvarDB().createDataBase();
    ASSERT_TRUE(saveAWeighing(1));
    ASSERT_TRUE(saveAWeighing(2));
    EXPECT_TRUE(StoreDurability::keepCommitsNow());
    EXPECT_EQ(weighingsInTheFileAlone(), 2);

    QuenvarDBManager::defaultDBManager()->close();
    EXPECT_TRUE(StoreDurability::keepCommitsNow());
    EXPECT_TRUE(QuenvarDBManager::openStorePath().isEmpty()) << "opened for the end";
}
