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
