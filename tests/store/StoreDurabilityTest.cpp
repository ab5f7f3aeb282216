// The main store's commits that wait for no disk are kept on it by the flush thread: one wait for
// the store's log, its folder's entry with the first keeping of a new log, nothing else, and
// never on the asking thread; a failing disk is told.
#include "platform/foundation/AppHome.h"
#include "store/DBSaveSteps.h"
#include "store/QuenvarDB.h"
#include "store/StoreDurability.h"
#include "support/QtPrinters.h"

#include "probes/DiskWaitCounter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <cerrno>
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

} // namespace

TEST(StoreDurability, ACommitIsKeptWithOneWaitForTheStoresLogOffTheAskingThread)
{
    QuenvarDB().createDataBase();
    const QString log = AppHome::documentFilePath(QStringLiteral("quenvar3.1.1.sqlite-wal"));
    struct Case {
        const char* what;
        std::function<FailingDisk()> fail;
        bool kept;
        QStringList waits;
    };
    const std::vector<Case> cases{
        {"the first keeping of the store's log", {}, true, {log, AppHome::documentsPath()}},
        {"a later one", {}, true, {log}},
        {"on a failing disk (EIO)", [] { return FailingDisk::waits(EIO); }, false, {log}},
        {"on the disk working again", {}, true, {log}},
    };
    diskWaitFileListener() = &recordWait;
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
        EXPECT_EQ(waitsSeen().paths, QStringList{log}) << "the log's flush, made once it could be opened";
    }
    diskWaitFileListener() = nullptr;
}
