// The first launch of a new install, started as the program starts it: the app makes its store
// and its preferences and shows the first welcome page, and the screen never waits for the disk
// meanwhile; the store is kept on the disk by the flush thread.
#include "DevServerProcess.h"
#include "SqliteFileQuery.h"

#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/ApplicationLifeCycle.h"
#include "app/WelcomeViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/kit/Window.h"
#include "store/StoreSchema.h"

#include "support/DiskWaitLog.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class FirstLaunchTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(serverData.isValid());
        server = std::make_unique<DevServerProcess>(serverData.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        AppScreens::install();
    }

    void TearDown() override
    {
        TestUi::dismissAlerts();
        TestUi::settle();
    }

    QTemporaryDir serverData;
    std::unique_ptr<DevServerProcess> server;
    ApplicationLifeCycle lifeCycle;
};

TEST_F(FirstLaunchTest, MakesItsStoreWithTheMainThreadWaitingOnlyForSQLite)
{
    const QString store = AppHome::documentFilePath(StoreSchema::databaseFileName);
    ASSERT_FALSE(QFileInfo::exists(store)) << "a new install";
    const DiskWaitLog log;
    lifeCycle.attach();
    ASSERT_TRUE(AppDelegate::sharedAppDelegate()->applicationDidFinishLaunchingWithOptions());
    Window* window = AppDelegate::sharedAppDelegate()->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(qobject_cast<WelcomeViewController*>(window->rootViewController()));

    // The store's file, its log and their folder's entries reach the disk.
    const QStringList kept{store, store + QStringLiteral("-wal"), AppHome::documentsPath()};
    std::vector<DiskWait> waits;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<DiskWait> seen = DiskWaitLog::take();
            waits.insert(waits.end(), seen.begin(), seen.end());
            const QStringList paths = DiskWaitLog::pathsOf(waits);
            return std::all_of(kept.begin(), kept.end(), [&](const QString& path) { return paths.contains(path); });
        },
        10000))
        << "kept: " << DiskWaitLog::pathsOf(waits).join(QStringLiteral(", ")).toStdString();
    // SQLite's own, making the store on the thread its connection commits on, and nothing else.
    EXPECT_EQ(DiskWaitLog::onTheMainThreadButTheStores(waits, store), QStringList());
    // What it made is a store another program reads, its tables there.
    EXPECT_EQ(querySqliteFile(store, "SELECT name FROM sqlite_master WHERE name IN ('User', 'Data') ORDER BY name"),
              (QList<QStringList>{{QStringLiteral("Data")}, {QStringLiteral("User")}}));
}

} // namespace
