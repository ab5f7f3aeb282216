// A later launch of a signed-in account, started as the program starts it: the measuring tab is
// the first window, the other tabs wait until the user opens them, and what the measuring tab and
// the container ask of the server goes out once that window is painted, its answers showing.
#include "DevServerProcess.h"
#include "PreparedHome.h"
#include "ServerWeighing.h"

#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/StartWorkQuit.h"
#include "app/ApplicationLifeCycle.h"
#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "diary/rules/MoodDiarySyncFlags.h"
#include "measure/ChartCacheCheck.h"
#include "measure/DetectionViewController.h"
#include "measure/HealthStoreWriter.h"
#include "measure/LatestMeasurementDownload.h"
#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/PreferencesText.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "store/ChartSeriesFiles.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreSchema.h"
#include "ui/FirstPaint.h"

#include "support/DiskWaitLog.h"
#include "support/HeldOpen.h"
#include "support/RunUntilQuit.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

// The disk waits of this program are counted, with the thread that waited.
#include "probes/DiskWaitCount.h"
// And the looks at files by their names.
#include "probes/FileLookCount.h"

namespace {

const QString kNewestWeight = QStringLiteral("61.7kg");

class SignedInLaunchTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(serverData.isValid());
        server = std::make_unique<DevServerProcess>(serverData.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        PreparedHome{QStringLiteral("13700137000"), QStringLiteral("pass-1470")}.signInOn(TestEnvironment::homePath());
        uploadNewestMeasurement();
        // The bound scale is near but nobody steps on it.
        AppSettings::set(QStringLiteral("simulated-scale"), QStringLiteral("KM86S"));
        AppSettings::set(QStringLiteral("sim-address"), QStringLiteral("C8:FD:19:A1:B2:C3"));
        ASSERT_TRUE(BleBackend::installFromSettings());
        AppScreens::install();
    }

    void TearDown() override
    {
        TestUi::dismissAlerts();
        TestUi::settle();
        Reachability::shared()->setForced(std::nullopt);
        SignInScreenFactory::setFactory(nullptr);
        TabRootFactory::reset();
        BleBackend::setFactory(nullptr);
    }

    // Every indicator's week series, twenty days ending on `lastDay` as a run that day left them,
    // then `older` when given.
    static void writeWeeksEndingOn(const QDate& lastDay, const QVariantMap& older = {})
    {
        const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
        for (ChartSeriesFiles::Indicator indicator : ChartSeriesFiles::indicators) {
            QVariantList week;
            for (int day = 0; day < 20; ++day)
                week.append(QVariantMap{{"date", lastDay.addDays(-day).toString(Qt::ISODate)}, {"value", "60.5"}});
            if (!older.isEmpty())
                week.append(older);
            ASSERT_TRUE(files.save(indicator, ChartSeriesFiles::Period::Week, week));
        }
    }

    // The newest day of the weight's week series; nothing while there is none.
    static QString newestDayOfTheWeek()
    {
        const QVariantList week = ChartSeriesFiles::forCurrentUser().read(ChartSeriesFiles::Indicator::Weight,
                                                                         ChartSeriesFiles::Period::Week);
        return week.isEmpty() ? QString() : week.first().toMap().value("date").toString();
    }

    // A weighing kept on the server only, as one made on another phone.
    static void uploadNewestMeasurement()
    {
        const QString owner = QuenvarUserDefault::GetCurrentUser().value("serverID").toString();
        ASSERT_FALSE(uploadWeighingToServer(owner, "61.7", "22.4").isEmpty());
    }

    // Started as the program starts: the life cycle first, then the delegate. Nothing has been
    // painted when this returns.
    MainViewController* launch()
    {
        lifeCycle.attach();
        EXPECT_TRUE(AppDelegate::sharedAppDelegate()->applicationDidFinishLaunchingWithOptions());
        return MainViewController::shownContainer();
    }

    // Launched, then waited for until the measuring tab's chart check has ended and the week's
    // series reaches today.
    MainViewController* launchUntilTheChartsReachToday()
    {
        const quint64 checksBefore = ChartCacheCheck::checksEnded();
        MainViewController* container = launch();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ChartCacheCheck::checksEnded() > checksBefore; }, 10000))
            << "the chart check never ended";
        EXPECT_TRUE(QTest::qWaitFor([&] { return newestDayOfTheWeek() == Clock::today().toString(Qt::ISODate); }, 10000))
            << "the week's series ends on " << newestDayOfTheWeek().toStdString();
        return container;
    }

    // Every wait for the disk from now on until each of `files` was kept there at least once, with
    // what the flush thread was given meanwhile.
    static std::vector<DiskWait> waitsUntilKept(const QStringList& files)
    {
        std::vector<DiskWait> waits;
        const auto allKept = [&] {
            return std::all_of(files.begin(), files.end(), [&](const QString& file) {
                return std::any_of(waits.begin(), waits.end(), [&](const DiskWait& wait) { return wait.path == file; });
            });
        };
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                DiskFlush::finish();
                const std::vector<DiskWait> seen = DiskWaitLog::take();
                waits.insert(waits.end(), seen.begin(), seen.end());
                return allKept();
            },
            10000))
            << "the files were never kept on the disk: " << DiskWaitLog::pathsOf(waits).join(u' ').toStdString();
        return waits;
    }

    // The files among `waits` that `counted` takes which were kept more than once, each with how
    // many times.
    static std::string keptMoreThanOnce(const std::vector<DiskWait>& waits,
                                         const std::function<bool(const QString&)>& counted)
    {
        QMap<QString, int> times;
        for (const DiskWait& wait : waits) {
            if (counted(wait.path))
                ++times[wait.path];
        }
        QStringList twice;
        for (auto it = times.cbegin(); it != times.cend(); ++it) {
            if (it.value() > 1)
                twice.append(QStringLiteral("%1 (%2 times)").arg(it.key()).arg(it.value()));
        }
        return twice.join(u' ').toStdString();
    }

    // Launched, then waited for until the measuring tab shows the newest weighing from the server.
    DetectionViewController* launchUntilTheNewestWeighingShows()
    {
        MainViewController* container = launch();
        auto* measuring = container ? qobject_cast<DetectionViewController*>(container->tabRoot(0)) : nullptr;
        EXPECT_TRUE(measuring) << "no measuring tab";
        if (!measuring)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return weightShown(measuring) == kNewestWeight; }, 10000))
            << "shown: " << weightShown(measuring).toStdString();
        return measuring;
    }

    // What the preferences' file itself says for `key`.
    static QString inThePreferencesFile(const QString& key)
    {
        QFile file(UserDefaults::filePath());
        return file.open(QIODevice::ReadOnly) ? PreferencesText::read(file.readAll()).values.value(key).toString()
                                              : QStringLiteral("unreadable");
    }

    // The preferences the app holds that the file does not hold, or holds otherwise, each with
    // both values: empty when the file keeps all of them. Both sides are compared in the file's
    // text form; a flag down may be absent from the file, as one never raised is.
    static std::string lostFromThePreferencesFile()
    {
        QVariantMap heldHere;
        for (const QString& key : UserDefaults::standard().allKeys())
            heldHere.insert(key, UserDefaults::standard().objectForKey(key));
        const QVariantMap held = PreferencesText::read(PreferencesText::write(heldHere)).values;
        QFile file(UserDefaults::filePath());
        if (!file.open(QIODevice::ReadOnly))
            return "the file is unreadable";
        const QVariantMap inTheFile = PreferencesText::read(file.readAll()).values;
        QStringList lost;
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            const bool absentFlagDown = !inTheFile.contains(it.key()) && it.value().toString() == QLatin1String("false");
            if (inTheFile.value(it.key()) != it.value() && !absentFlagDown)
                lost.append(QStringLiteral("%1 (here %2, in the file %3)")
                                .arg(it.key(), it.value().toString(), inTheFile.value(it.key()).toString()));
        }
        for (auto it = inTheFile.cbegin(); it != inTheFile.cend(); ++it) {
            if (!held.contains(it.key()))
                lost.append(QStringLiteral("%1 (only in the file)").arg(it.key()));
        }
        return lost.join(u' ').toStdString();
    }

    static QString weightShown(DetectionViewController* measuring)
    {
        auto* label = TestUi::find<QLabel>(measuring, "weightDataLabel");
        return label ? label->text() : QStringLiteral("no weight label");
    }

    bool serverWasAsked(const QString& path)
    {
        return QTest::qWaitFor([&] { return server->log().contains(path); }, 10000);
    }

    QTemporaryDir serverData;
    std::unique_ptr<DevServerProcess> server;
    ApplicationLifeCycle lifeCycle;
};

TEST_F(SignedInLaunchTest, TheMeasuringTabShowsFirstAndItsRequestsFollowThePaint)
{
    MainViewController* container = launch();
    ASSERT_TRUE(container);
    auto* measuring = qobject_cast<DetectionViewController*>(container->tabRoot(0));
    ASSERT_TRUE(measuring);
    EXPECT_TRUE(measuring->isVisible());
    for (int tab = 1; tab < 5; ++tab)
        EXPECT_EQ(container->tabRoot(tab), nullptr) << "tab " << tab << " waits until it is opened";
    EXPECT_EQ(container->requestFromServerCount(), 0) << "no notice poll before the first paint";
    EXPECT_NE(weightShown(measuring), kNewestWeight) << "the phone does not know the newest weighing yet";
    HealthStore::finishQueuedWork();
    EXPECT_FALSE(HealthStore().isAuthorizedToShare(HealthQuantityType::BodyMass))
        << "the health store is asked once the window is painted";

    EXPECT_TRUE(QTest::qWaitFor([&] { return weightShown(measuring) == kNewestWeight; }, 10000))
        << "the newest weighing from the server shows once the window is up; shown: "
        << weightShown(measuring).toStdString();
    EXPECT_TRUE(serverWasAsked(QStringLiteral("my_notice_list.json"))) << server->log().toStdString();
    HealthStore::finishQueuedWork();
    EXPECT_TRUE(HealthStore().isAuthorizedToShare(HealthQuantityType::BodyMass));
}

// The turn after the first paint sends the start's requests, links the bound scale and asks for
// the health store's grant, and each of them asks for the account's file: only the app's own saves
// change it meanwhile, so that turn looks at it once.
TEST_F(SignedInLaunchTest, TheTurnAfterThePaintLooksAtTheAccountsFileOnce)
{
    static std::atomic<int> looks{0};
    static QByteArray account;
    account = QFile::encodeName(AppHome::documentFilePath(QStringLiteral("currentUser")));
    looks = 0;
    QObject context;
    bool turnEnded = false;
    lifeCycle.attach();
    // Held before the app's own work, so it runs first in that turn; what it posts runs first in
    // the turn after.
    FirstPaint::after(&context, [&] {
        fileLookListener().store([](const char* path) {
            if (account == path)
                ++looks;
        });
        QTimer::singleShot(0, &context, [&] {
            fileLookListener().store(nullptr);
            turnEnded = true;
        });
    });
    ASSERT_TRUE(AppDelegate::sharedAppDelegate()->applicationDidFinishLaunchingWithOptions());
    ASSERT_TRUE(QTest::qWaitFor([&] { return turnEnded; }, 10000)) << "the window was never painted";
    EXPECT_TRUE(serverWasAsked(QStringLiteral("my_notice_list.json"))) << "the turn sent the start's requests";
    EXPECT_EQ(looks.load(), 1);
}

TEST_F(SignedInLaunchTest, ATabTappedBeforeThePaintOpensAndTheRequestsStillGoOut)
{
    MainViewController* container = launch();
    ASSERT_TRUE(container);
    auto* measuring = qobject_cast<DetectionViewController*>(container->tabRoot(0));
    ASSERT_TRUE(measuring);

    TestUi::tap(container->dock()->items().at(3));
    EXPECT_EQ(container->currentViewIndex(), 3);
    ASSERT_NE(container->tabRoot(3), nullptr);
    EXPECT_TRUE(container->tabRoot(3)->isVisible());
    EXPECT_EQ(container->tabRoot(3)->title(), QStringLiteral("系统"));

    EXPECT_TRUE(serverWasAsked(QStringLiteral("v5/measurements.json"))) << server->log().toStdString();
    EXPECT_TRUE(serverWasAsked(QStringLiteral("my_notice_list.json"))) << server->log().toStdString();
    TestUi::tap(container->dock()->items().at(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return weightShown(measuring) == kNewestWeight; }, 10000))
        << "shown: " << weightShown(measuring).toStdString();
}

// Once the window is painted the start sends each of its requests, links the bound scale (its
// waiting sign turns: the scale is near) and shows what the server answered.
TEST_F(SignedInLaunchTest, TheStartSendsEachRequestLinksTheBoundScaleAndShowsTheAnswers)
{
    MainViewController* container = launch();
    ASSERT_TRUE(container);
    auto* measuring = qobject_cast<DetectionViewController*>(container->tabRoot(0));
    ASSERT_TRUE(measuring);
    auto* waitingSign = TestUi::find<QWidget>(measuring, "waitingSign");
    ASSERT_TRUE(waitingSign);
    EXPECT_FALSE(waitingSign->isVisible()) << "nothing is linked before the first paint";

    for (const char* path : {"my_notice_list.json", "v5/measurements.json", "twentyone_plans/flashing.json",
                             "apps/check_revision.json", "commons/get_holiday_images.json"})
        EXPECT_TRUE(serverWasAsked(QString::fromLatin1(path))) << path << "\n" << server->log().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return waitingSign->isVisible(); }, 10000)) << "the bound scale was not linked";
    EXPECT_TRUE(QTest::qWaitFor([&] { return weightShown(measuring) == kNewestWeight; }, 10000))
        << "shown: " << weightShown(measuring).toStdString();
}

// The last run quit while the owner's mood diaries were on their way: this launch asks for them
// again instead of waiting for that reply for ever.
TEST_F(SignedInLaunchTest, MoodDiariesTheLastRunLeftDownloadingAreAskedForAgain)
{
    const QString owner = QuenvarUserDefault::GetCurrentUser().value("serverID").toString();
    UserDefaults::standard().setBool(true, MoodDiarySyncFlags::downloadingKey(owner));
    UserDefaults::standard().synchronize();

    ASSERT_TRUE(launch());
    EXPECT_TRUE(serverWasAsked(QStringLiteral("diaries/list.json"))) << server->log().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !UserDefaults::standard().boolForKey(MoodDiarySyncFlags::downloadingKey(owner)); }, 10000));
}

// A later start on a home whose health store already holds the grant the measuring tab asks for
// has nothing for the store: its file stays closed and the store's thread unstarted, so the quit
// has nothing of it to wait for.
TEST_F(SignedInLaunchTest, ALaterStartOpensTheHealthStoreOnlyForWorkOfItsOwn)
{
    const QString file = AppHome::filePath(HealthStore::fileName());
    {
        // The run before this one asked for the grant and quit.
        bool granted = false;
        HealthStore().requestAuthorizationToShareTypes(HealthStoreWriter::dataTypesToWrite(), {},
                                                       [&granted](bool success, const QString&) { granted = success; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return granted; }, 10000));
        HealthStore::closeFile();
    }
    ASSERT_FALSE(heldOpen(file));

    // The measuring tab asks for the grant at its first paint, before the newest weighing shows.
    DetectionViewController* measuring = launchUntilTheNewestWeighingShows();
    ASSERT_TRUE(measuring);
    HealthStore::finishQueuedWork();
    EXPECT_FALSE(heldOpen(file));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
}

// A start makes the screen wait for no disk but SQLite's own for the store, whose connection
// commits on the main thread: the first paint, the measuring tab's requests and their answers,
// the scale link's report of Bluetooth. The preferences it changes
// are in their file at once, the link's "Bluetooth was on" among them, and kept on the disk by
// the flush thread.
TEST_F(SignedInLaunchTest, AStartWaitsForTheDiskOffTheMainThreadButForTheStore)
{
    const DiskWaitLog log;
    ASSERT_TRUE(launchUntilTheNewestWeighingShows());
    const QString preferences = UserDefaults::filePath();
    const QString bluetoothOn = QStringLiteral("Default_OpenYourBLE");
    EXPECT_TRUE(QTest::qWaitFor([&] { return inThePreferencesFile(bluetoothOn) == QLatin1String("true"); }, 10000))
        << "the file says " << inThePreferencesFile(bluetoothOn).toStdString();
    std::vector<DiskWait> waits;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<DiskWait> seen = DiskWaitLog::take();
            waits.insert(waits.end(), seen.begin(), seen.end());
            return std::any_of(seen.begin(), seen.end(), [&](const DiskWait& wait) { return wait.path == preferences; });
        },
        10000))
        << "the preferences were never kept on the disk";
    EXPECT_EQ(DiskWaitLog::onTheMainThreadButTheStores(waits, AppHome::documentFilePath(StoreSchema::databaseFileName)),
              QStringList());
}

// A home last opened days ago, as an earlier run left it: its chart series end then, and the
// measuring tab's check fills them up to today from the server. The screen waits for none of the
// files it writes: the flush thread keeps them (the store's are SQLite's).
TEST_F(SignedInLaunchTest, AStartOnAHomeLastOpenedDaysAgoFillsItsChartsWithoutTheMainThreadWaiting)
{
    const QDate lastOpened = Clock::today().addDays(-10);
    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    ASSERT_NO_FATAL_FAILURE(writeWeeksEndingOn(lastOpened));
    const QString weekFile = files.filePath(ChartSeriesFiles::Indicator::Weight, ChartSeriesFiles::Period::Week);

    const DiskWaitLog log;
    ASSERT_TRUE(launchUntilTheChartsReachToday());
    EXPECT_EQ(DiskWaitLog::onTheMainThreadButTheStores(waitsUntilKept({weekFile}),
                                                     AppHome::documentFilePath(StoreSchema::databaseFileName))
                  .join(u' ')
                  .toStdString(),
              "");
}

// Without a network the check fills the days since the last opening with zero points that only
// hold their places, and marks the day to ask the server from once it can be reached. A power cut
// takes back what is not on the disk yet: places taken back are filled again by the next check,
// but places kept without their mark would stand for the server's word, and the weighings of
// those days would never be asked for. No series file reaches the disk before the mark does.
TEST_F(SignedInLaunchTest, OfflineAStartOnAHomeLastOpenedDaysAgoKeepsItsMarkBeforeAnyFilledSeries)
{
    const QDate lastOpened = Clock::today().addDays(-10);
    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    ASSERT_NO_FATAL_FAILURE(writeWeeksEndingOn(lastOpened));
    const QString preferences = UserDefaults::filePath();
    const QString markKey = ChartCacheCheck::filledOfflineKey(
        QuenvarUserDefault::GetCurrentUser().value("serverID").toInt());
    const auto markInTheFile = [&] { return inThePreferencesFile(markKey); };
    Reachability::shared()->setForced(false);

    const DiskWaitLog log;
    ASSERT_TRUE(launchUntilTheChartsReachToday());
    EXPECT_TRUE(QTest::qWaitFor([&] { return markInTheFile() == lastOpened.toString(Qt::ISODate); }, 10000))
        << "the mark in the preferences: " << markInTheFile().toStdString();
    // Every wait up to the first flush of the preferences that began once the mark was in them.
    std::vector<DiskWait> waits = DiskWaitLog::take();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<DiskWait> seen = DiskWaitLog::take();
            const auto kept = std::find_if(seen.begin(), seen.end(),
                                           [&](const DiskWait& wait) { return wait.path == preferences; });
            waits.insert(waits.end(), seen.begin(), kept);
            return kept != seen.end();
        },
        10000))
        << "the preferences were never kept on the disk after the mark";
    QStringList seriesFirst;
    for (const QString& path : DiskWaitLog::pathsOf(waits)) {
        if (path == files.folder() || path.startsWith(files.folder() + u'/'))
            seriesFirst.append(QFileInfo(path).fileName());
    }
    EXPECT_EQ(seriesFirst.join(u' ').toStdString(), "");
}

// The server down, the network there: the start's requests are refused, and the check fills the
// days since the last opening and marks them in the preferences. The downloads the start sent
// (the newest weighing, the mood diaries) raise their flags of work under way and lower them
// again; the mark reaches the file and the quit writes nothing more: the preferences are written
// once in the start.
TEST_F(SignedInLaunchTest, AStartOnAHomeLastOpenedDaysAgoWithTheServerDownWritesThePreferencesOnce)
{
    const QDate lastOpened = Clock::today().addDays(-10);
    ASSERT_NO_FATAL_FAILURE(writeWeeksEndingOn(lastOpened));
    const QString owner = QuenvarUserDefault::GetCurrentUser().value("serverID").toString();
    const QString markKey = ChartCacheCheck::filledOfflineKey(owner.toInt());
    const auto inode = [] {
        struct stat st {};
        return ::stat(QFile::encodeName(UserDefaults::filePath()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    // The diaries not downloaded yet: the start asks for them.
    UserDefaults::standard().removeObjectForKey(MoodDiarySyncFlags::hasSavedKey(owner));
    UserDefaults::standard().synchronize();
    server->stop();

    ASSERT_TRUE(launchUntilTheChartsReachToday());
    EXPECT_TRUE(QTest::qWaitFor([&] { return inThePreferencesFile(markKey) == lastOpened.toString(Qt::ISODate); }, 10000))
        << "the mark in the preferences: " << inThePreferencesFile(markKey).toStdString();
    const ino_t marked = inode();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !MoodDiarySyncFlags::isBusy(owner)
                   && !UserDefaults::standard().boolForKey(LatestMeasurementDownload::gettingKey());
        },
        10000))
        << "the start's downloads never ended";
    // What the quit does.
    EXPECT_TRUE(UserDefaults::standard().keepNow());
    EXPECT_EQ(inode(), marked) << "the preferences were written again at the quit";
    EXPECT_EQ(inThePreferencesFile(MoodDiarySyncFlags::downloadingKey(owner)), "");
}

// The first start after a sign-in, on a home that kept its chart series from an earlier run:
// the account's file, the rank the server sends and the week series filled up to today each
// reach the disk once. The start read the account's file back from the store and the newest
// weighing's point (a day the series holds already) into the series, and wrote both again.
TEST_F(SignedInLaunchTest, AFirstStartAfterASignInWritesEachFileOnce)
{
    const QDate lastOpened = Clock::today().addDays(-10);
    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    // And the day of the weighing kept on the server (ServerWeighing.h).
    ASSERT_NO_FATAL_FAILURE(writeWeeksEndingOn(lastOpened, QVariantMap{{"date", "2024-02-10"}, {"value", "61.7"}}));
    const QString folder = files.folder();
    const QString weekFile = files.filePath(ChartSeriesFiles::Indicator::Weight, ChartSeriesFiles::Period::Week);
    const QString accountFile = AppHome::documentFilePath(QStringLiteral("currentUser"));
    const auto weekEnds = [&] {
        const QVariantList week = files.read(ChartSeriesFiles::Indicator::Weight, ChartSeriesFiles::Period::Week);
        return week.isEmpty() ? QString() : week.first().toMap().value("date").toString() + u'/' + week.last().toMap().value("date").toString();
    };

    const DiskWaitLog log;
    MainViewController* container = launchUntilTheChartsReachToday();
    ASSERT_TRUE(container);
    auto* measuring = qobject_cast<DetectionViewController*>(container->tabRoot(0));
    ASSERT_TRUE(measuring);
    EXPECT_TRUE(QTest::qWaitFor([&] { return weightShown(measuring) == kNewestWeight; }, 10000))
        << "shown: " << weightShown(measuring).toStdString();
    const QString filled = Clock::today().toString(Qt::ISODate) + QStringLiteral("/2024-02-10");
    EXPECT_TRUE(QTest::qWaitFor([&] { return weekEnds() == filled; }, 10000)) << weekEnds().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QuenvarUserDefault::GetCurrentUser().value("rank").toString() != "0"; }, 10000))
        << "the server's rank never reached the account's file";

    const std::vector<DiskWait> waits = waitsUntilKept({weekFile, accountFile});
    EXPECT_EQ(keptMoreThanOnce(waits, [&](const QString& path) { return path == accountFile || path.startsWith(folder + u'/'); }),
              "");
}

// A home an earlier version signed in on and ran once: that version put the server's rank into
// the store alone, so the account's file still says 0, and it never marked the newest weighing as
// fetched. This version's first start takes the account's file back from the store and fetches
// that weighing, whose rank the file then holds already, and marks it fetched beside the start's
// other changes of the preferences. The account's file reaches the disk once, and it and the
// preferences hold, on the disk, all that a later start reads. (The start's changes of the
// preferences are gathered a second at a time, so a busy machine keeps them in two flushes: how
// many it takes is the start-up benchmark's to count, not a verdict.)
TEST_F(SignedInLaunchTest, AFirstStartOnAHomeAnEarlierVersionRanWritesTheAccountOnceAndKeepsThePreferences)
{
    QVariantMap account = QuenvarUserDefault::GetCurrentUser();
    const QString userId = account.value("id").toString();
    ASSERT_FALSE(userId.isEmpty());
    // The rank the server gives its only weighing user.
    const QString serverRank = QStringLiteral("100.0");
    DBUser().mergeWithUserNumber(serverRank, userId);
    account.insert(QStringLiteral("rank"), QStringLiteral("0"));
    QuenvarUserDefault::SaveCurrentUser(account);
    UserDefaults::standard().removeObjectForKey(LatestMeasurementDownload::doneKey());
    UserDefaults::standard().synchronize();
    const QString accountFile = AppHome::documentFilePath(QStringLiteral("currentUser"));
    const QString preferences = UserDefaults::filePath();
    const QString owner = account.value("serverID").toString();
    const auto markInTheFile = [] { return inThePreferencesFile(LatestMeasurementDownload::doneKey()); };

    const DiskWaitLog log;
    ASSERT_TRUE(launchUntilTheNewestWeighingShows());
    EXPECT_TRUE(QTest::qWaitFor([&] { return markInTheFile() == owner; }, 10000))
        << "the mark in the preferences: " << markInTheFile().toStdString();
    std::vector<DiskWait> waits = waitsUntilKept({accountFile, preferences});
    // Whatever is owed to the disk still is kept now, and counted.
    EXPECT_TRUE(UserDefaults::standard().keepNow());
    DiskFlush::finish();
    const std::vector<DiskWait> rest = DiskWaitLog::take();
    waits.insert(waits.end(), rest.begin(), rest.end());

    EXPECT_EQ(keptMoreThanOnce(waits, [&](const QString& path) { return path == accountFile; }), "");
    EXPECT_TRUE(std::any_of(waits.begin(), waits.end(), [&](const DiskWait& wait) { return wait.path == preferences; }))
        << "the preferences were never kept on the disk";
    EXPECT_EQ(lostFromThePreferencesFile(), "");
    EXPECT_EQ(markInTheFile(), owner);
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("rank").toString(), serverRank);
    EXPECT_EQ(DBUser().readWithUid(userId).value_or(QVariantMap()).value("rank").toString(), serverRank);
}

// Every wait for the disk takes this long, as on a slow card or under a tracer.
void slowDiskWait(int)
{
    QThread::msleep(200);
}

// The program's standard output, taken into a file while one lives.
class CapturedOutput
{
public:
    CapturedOutput()
    {
        if (!m_file.open())
            return;
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~CapturedOutput() { release(); }
    QByteArray text()
    {
        release();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void release()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

qint64 printedTime(const QByteArray& printed, const QByteArray& name)
{
    for (const QByteArray& line : printed.split('\n')) {
        if (line.startsWith(name + ' '))
            return line.mid(name.size() + 1).toLongLong();
    }
    return -1;
}

// The start measured to its end (as the start-up benchmark runs the program) on a disk whose every
// flush is slow: the files the start writes are kept one after another on the flush thread, each
// telling the screen's thread when it is done, and the start still ends once that thread has had
// nothing to do for its quiet spell, not at the cap for starts that never go quiet.
TEST_F(SignedInLaunchTest, AStartOnASlowDiskReachesItsEnd)
{
    diskWaitFileListener() = &slowDiskWait;
    CapturedOutput output;
    ASSERT_TRUE(launch());
    // A busy machine stretches the slow disk's work past the program's usual cap of ten seconds;
    // only a start that never goes quiet comes to this one.
    StartWorkQuit::install(45000);
    const bool ended = runUntilQuit();
    diskWaitFileListener() = nullptr;
    DiskFlush::finish();
    const QByteArray printed = output.text();
    ASSERT_TRUE(ended) << "the start never ended";
    const qint64 lastWorkEnded = printedTime(printed, "start-ended");
    const qint64 quit = printedTime(printed, "quit");
    ASSERT_GT(lastWorkEnded, 0) << printed.constData();
    // Ended by its quiet spell (150 ms), not by the cap while the work went on.
    EXPECT_GE(quit - lastWorkEnded, 150 * 1000000LL) << printed.constData();
}

} // namespace
