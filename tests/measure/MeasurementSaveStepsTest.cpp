// What a measurement's save writes beside its row (health store, history cache, week series, the
// manual entry's keys) is recorded with the row and finished at the next start when a kill or a
// failing disk cut the save short, once, whichever step it hit.
#include "HouseholdFixture.h"

#include "measure/HealthStoreWriter.h"
#include "measure/MeasurementBacklog.h"
#include "measure/MeasurementSaveSteps.h"
#include "measure/MeasurementSaving.h"
#include "measure/MeasuringScreenIntake.h"
#include "measure/MeasurementUpload.h"
#include "measure/WeighingState.h"
#include "measure/rules/MeasurementHistoryCache.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartSeriesCache.h"
#include "store/ChartSeriesFiles.h"
#include "store/DBSaveSteps.h"
#include "store/HistoryCacheFiles.h"
#include "store/QuenvarDBManager.h"
#include "store/StoreDurability.h"
#include "store/SqliteDatabase.h"
#include "store/StoreTestSupport.h"
#include "probes/DiskWaitCounter.h"

#include <QDirIterator>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QStringList ownerReading(const QString& weight = "65.0")
{
    return {"500", "1", weight, "20.0", "15.0", "7.8", "55.0", "1400", "1", "40.0", "25.0"};
}

QStringList stepNames(const QList<DBSaveSteps::Step>& steps)
{
    QStringList names;
    for (const DBSaveSteps::Step& step : steps)
        names.append(step.name);
    return names;
}

qint64 newestRowId()
{
    return StoreTestSupport::column(QStringLiteral("Data"), QStringLiteral("id")).last().toLongLong();
}

// Puts the steps back as a kill before their marks would have left them.
void owe(qint64 dataId, const QList<DBSaveSteps::Step>& steps)
{
    for (const DBSaveSteps::Step& step : steps)
        StoreTestSupport::db().executeUpdate(QStringLiteral("INSERT INTO SaveStep(data_id, step, detail) VALUES (?, ?, ?)"),
                                             {dataId, step.name, QString::fromUtf8(Json::serialize(step.detail))});
}

} // namespace

class MeasurementSaveStepsTest : public HouseholdTest
{
protected:
    void SetUp() override
    {
        HouseholdTest::SetUp();
        health = std::make_unique<HealthStoreWriter>(&store);
        health->requestAuthorization();
        drain(store);
        MeasurementSaving::Screen screen;
        // The screen is told between the steps: what is owed then is what a kill there leaves.
        screen.refresh = [this](const QVariantMap&, bool) { owedMidway = DBSaveSteps().owed(); };
        saving = std::make_unique<MeasurementSaving>(state, *health, screen);
    }

    // A second start on the same home: a writer of its own finishes what is owed, and keeps it.
    // The run before closed its health store at its quit, its grant in the file.
    void restart()
    {
        HealthStore::closeFile();
        HealthStoreWriter again(&store);
        MeasurementSaveSteps(again).finishLeftOver();
        drain(store);
        waitUntilKept();
    }
    // The files the steps wrote kept on the disk, as when the app goes to the background.
    void keep()
    {
        MeasurementSaveSteps::keepWritten();
        waitUntilKept();
    }
    static void waitUntilKept()
    {
        DiskFlush::finish();
        settle();
    }
    // The steps owed but those keeping upload identifiers until the server answers.
    static QStringList owedBesidesUploads()
    {
        QStringList names = stepNames(DBSaveSteps().owed());
        names.removeAll(DBSaveSteps::uploadStep());
        return names;
    }

    int healthSamples(HealthQuantityType type) const { return int(store.samplesOfType(type).size()); }
    static int cachedRows(int serverId)
    {
        int rows = 0;
        for (const QVariant& day : MeasurementHistoryCache::daysOfUser(serverId))
            rows += day.toList().size();
        return rows;
    }
    static QVariantMap newestWeekWeight()
    {
        return QuenvarUserDefault::GetWeightDataDownloaded_week().value(0).toMap();
    }

    HealthStore store;
    std::unique_ptr<HealthStoreWriter> health;
    WeighingState state;
    std::unique_ptr<MeasurementSaving> saving;
    QList<DBSaveSteps::Step> owedMidway;
};

TEST_F(MeasurementSaveStepsTest, TheStepsAreOwedWithTheRowAndGoOnceKept)
{
    ASSERT_TRUE(saving->savaMeasuremrnt(ownerReading(), std::nullopt, user("1"), false));
    EXPECT_EQ(stepNames(DBSaveSteps().owed()), (QStringList{"health", "history", "week", "upload"}))
        << "owed with the row, before anything else is written";
    drain(store);
    EXPECT_EQ(stepNames(owedMidway), (QStringList{"health", "history", "week", "upload"}))
        << "after the row and before the cache, all but the entry's keys are owed";
    EXPECT_EQ(stepNames(DBSaveSteps().owed()), (QStringList{"history", "week", "upload"}))
        << "the samples are in their store; the files written wait to be kept, the identifier for the server";

    keep();
    EXPECT_EQ(stepNames(DBSaveSteps().owed()), QStringList{"upload"});
    EXPECT_EQ(healthSamples(HealthQuantityType::BodyMass), 1);
    EXPECT_EQ(cachedRows(42), 1);
    EXPECT_EQ(newestWeekWeight(), (QVariantMap{{"date", "2015-06-01"}, {"value", "65.0"}}));
}

TEST_F(MeasurementSaveStepsTest, AKilledSaveIsFinishedOnceAtTheNextStart)
{
    struct Case {
        const char* what;
        bool stepsWrote;  // whether the steps had written before the kill
    };
    const std::vector<Case> cases{
        {"killed once the row was stored", false},
        {"killed after every step wrote, before any was marked", true},
    };
    int minute = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(9, ++minute)));
        const int healthBefore = healthSamples(HealthQuantityType::BodyMass);
        const int cachedBefore = cachedRows(42);
        ASSERT_TRUE(saving->savaMeasuremrnt(ownerReading("6" + QString::number(minute) + ".5"), std::nullopt,
                                            user("1"), false));
        drain(store);
        const qint64 row = newestRowId();
        if (!c.stepsWrote) {
            // Undo what the steps wrote: the state a kill right after the commit leaves.
            for (const HealthQuantitySample& sample : store.samplesOfType(HealthQuantityType::BodyMass))
                if (sample.startDate == Clock::now())
                    store.deleteObject(sample, nullptr);
            QVariantMap days = MeasurementHistoryCache::daysOfUser(42);
            QVariantList today = days.value("2015-06-01").toList();
            today.removeFirst();
            days.insert("2015-06-01", today);
            HistoryCacheFiles::setDays(days, MeasurementHistoryCache::keyForUser(42));
            QuenvarUserDefault::SaveMeasurementForDownload_week(std::nullopt, 1);
            drain(store);
        }
        owe(row, owedMidway);

        restart();
        restart();
        EXPECT_EQ(owedBesidesUploads(), QStringList());
        EXPECT_EQ(healthSamples(HealthQuantityType::BodyMass), healthBefore + 1);
        EXPECT_EQ(healthSamples(HealthQuantityType::BasalEnergyBurned), 1) << "one a day";
        EXPECT_EQ(cachedRows(42), cachedBefore + 1);
        EXPECT_EQ(newestWeekWeight().value("value").toString(), "6" + QString::number(minute) + ".5");
        EXPECT_EQ(dataRows("1").size(), minute);
    }
}

TEST_F(MeasurementSaveStepsTest, AManualEntryStoredBeforeAKillIsNotSavedAgain)
{
    QVariantMap typed = user("1");
    typed.insert("height", "160");
    QuenvarUserDefault::SaveManualEntryUserInfo(typed);
    const QString pending = MeasuringScreenIntake::pendingManualEntryKey();
    const QStringList entry{"-1", "-1", "64.0", "20.0", "15.0", "7.0", "55.0", "0", "0", "40.0", "25.0"};
    UserDefaults::standard().setObject(entry, pending);
    UserDefaults::standard().synchronize();

    // The entry's row is stored; the kill came before the keys went.
    ASSERT_TRUE(saving->savaMeasuremrnt(entry, std::nullopt, user("1"), true));
    drain(store);
    UserDefaults::standard().setObject(entry, pending);
    UserDefaults::standard().synchronize();
    QuenvarUserDefault::SaveManualEntryUserInfo(typed);
    owe(newestRowId(), {MeasurementSaveSteps::manualEntry()});

    restart();
    EXPECT_FALSE(UserDefaults::standard().contains(pending));
    EXPECT_TRUE(QuenvarUserDefault::GetManualEntryUserInfo().isEmpty());

    // The measuring screen then finds nothing left to save.
    MeasuringScreenIntake intake(state, &store, {});
    setOffline();
    intake.viewWillAppear();
    drain(store);
    const QVariantList rows = dataRows("1");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().toMap().value("height").toString(), "160") << "saved for the typed profile";
}

TEST_F(MeasurementSaveStepsTest, AManualEntryRefusedAsAlreadyStoredLetsGoOfItsProfile)
{
    QVariantMap typed = user("1");
    typed.insert("height", "160");
    const QStringList entry{"-1", "-1", "64.0", "20.0", "15.0", "7.0", "55.0", "0", "0", "40.0", "25.0"};
    QuenvarUserDefault::SaveManualEntryUserInfo(typed);
    ASSERT_TRUE(saving->savaMeasuremrnt(entry, std::nullopt, user("1"), true));
    drain(store);
    const QStringList owedForTheStoredRow = stepNames(DBSaveSteps().owed());
    QuenvarUserDefault::SaveManualEntryUserInfo(typed);
    EXPECT_FALSE(saving->savaMeasuremrnt(entry, std::nullopt, user("1"), true)) << "the same second";
    drain(store);
    EXPECT_TRUE(QuenvarUserDefault::GetManualEntryUserInfo().isEmpty());
    EXPECT_EQ(stepNames(DBSaveSteps().owed()), owedForTheStoredRow) << "nothing is owed for a row never stored";
}

// A disk that fails under a weighing: what it did not keep stays owed, and the next start on a
// working disk finishes it; a weighing whose row the disk may have lost is dropped, goes nowhere,
// and the user hears it was not saved.
TEST_F(MeasurementSaveStepsTest, WhatTheDiskDidNotKeepStaysOwedUntilTheNextStart)
{
    struct Case {
        const char* what;
        std::function<FailingDisk()> fail;
        int rowsStored;
        QStringList owedAfter;  // but the upload identifiers
        int uploads;
        bool toldNotSaved;
    };
    const std::vector<Case> cases{
        {"every flush fails but the store's own log's (EIO)",
         [] { return FailingDisk::waitsBut("quenvar3.1.1.sqlite", EIO); }, 1, {"health", "history", "week"}, 1, false},
        {"the health store's writes fail (ENOSPC)",
         [] { return FailingDisk::writesTo(qPrintable(HealthStore::fileName()), ENOSPC); }, 1, {"health"}, 1, false},
        {"the history cache cannot be written (ENOSPC)",
         [] { return FailingDisk::writesTo("HistoryMeasurementCache", ENOSPC); }, 1, {"history"}, 1, false},
        {"every flush fails, the store's log's too (EIO)", [] { return FailingDisk::waits(EIO); }, 0, {}, 0, true},
        {"the store's log cannot be written (ENOSPC)",
         [] { return FailingDisk::writesTo("quenvar3.1.1.sqlite-wal", ENOSPC); }, 0, {}, 0, true},
    };
    server->on("POST", "/api/v5/measurements/synchronize.json", [](const RecordedRequest&) {
        return ScriptedReply::envelope(20000, QVariantMap{{"measurements", QVariantList{}}});
    });
    MeasurementUpload upload({});
    MeasurementSaving::Screen screen;
    QStringList alerts;
    screen.alert = [&alerts](const QString& message) { alerts.append(message); };
    screen.upload = [&upload](const QVariantList& records) { upload.PostMToServer(records); };
    MeasurementSaving failing(state, *health, screen);
    // A first weighing of the run has kept the store's log with its folder's entry: the later ones
    // flush the log alone.
    ASSERT_TRUE(failing.savaMeasuremrnt(ownerReading(), std::nullopt, user("1"), true));
    drain(store);
    ASSERT_TRUE(waitFor([] { return MeasurementUpload::unanswered() == 0; }));
    keep();
    int minute = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        const int rowsBefore = int(dataRows("1").size());
        const qsizetype requestsBefore = server->requests().size();
        const int healthBefore = healthSamples(HealthQuantityType::BodyMass);
        const int cachedBefore = cachedRows(42);
        Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(10, ++minute)));
        {
            FailingDisk disk = c.fail();
            failing.savaMeasuremrnt(ownerReading("7" + QString::number(minute) + ".5"), std::nullopt, user("1"), true);
            drain(store);
            ASSERT_TRUE(waitFor([] { return MeasurementUpload::unanswered() == 0; }));
            // The app goes to the background: what the weighing wrote is to be kept.
            keep();
        }
        EXPECT_EQ(dataRows("1").size(), rowsBefore + c.rowsStored);
        EXPECT_EQ(owedBesidesUploads(), c.owedAfter);
        EXPECT_EQ(server->requests().size(), requestsBefore + c.uploads);
        EXPECT_EQ(alerts, c.toldNotSaved ? QStringList{"保存失败！"} : QStringList());

        restart();
        EXPECT_EQ(owedBesidesUploads(), QStringList());
        EXPECT_EQ(healthSamples(HealthQuantityType::BodyMass), healthBefore + c.rowsStored);
        EXPECT_EQ(cachedRows(42), cachedBefore + c.rowsStored);
        if (c.rowsStored)
            EXPECT_EQ(newestWeekWeight().value("value").toString(), "7" + QString::number(minute) + ".5");
    }
}

// A weighing whose row was committed while no descriptor could be had to flush the store's log
// with is not lost: nothing was flushed, nothing marked clean. It is not dropped nor told as not
// saved; the screen shows it once the log could be flushed.
TEST_F(MeasurementSaveStepsTest, AWeighingSavedWhileNoDescriptorCanBeHadIsShownOnceKeptNotDropped)
{
    MeasurementSaving::Screen screen;
    QStringList alerts;
    int shown = 0;
    screen.alert = [&alerts](const QString& message) { alerts.append(message); };
    screen.refresh = [&shown](const QVariantMap&, bool) { ++shown; };
    MeasurementSaving weighing(state, *health, screen);
    ASSERT_TRUE(weighing.savaMeasuremrnt(ownerReading("63.0"), std::nullopt, user("1"), false));
    ASSERT_TRUE(waitFor([&shown] { return shown == 1; }));
    Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(13, 0)));
    // As at a run's first weighing, whose keeping opens its connection to the store.
    StoreDurability::release(QuenvarDBManager::defaultDBManager()->name());
    {
        FailingDisk noDescriptor = FailingDisk::opensOf("sqlite-wal", EMFILE);
        ASSERT_TRUE(weighing.savaMeasuremrnt(ownerReading("63.5"), std::nullopt, user("1"), false));
        ASSERT_TRUE(waitFor([] { return FailingDisk::refusedOpens() >= 3; }));
        EXPECT_EQ(alerts, QStringList());
        EXPECT_EQ(shown, 1) << "not shown before it is kept";
    }
    ASSERT_TRUE(waitFor([&shown] { return shown == 2; }));
    drain(store);
    EXPECT_EQ(alerts, QStringList());
    EXPECT_EQ(dataRows("1").size(), 2);
    EXPECT_EQ(newestWeekWeight().value("value").toString(), "63.5");
}

// The files of the steps as an earlier run left them, once it flushed them and the flush failed:
// Linux marked their pages clean, so they read back whole while the disk holds none of them.
// What that run owed is written anew at the next start before a flush marks it done: a bare
// flush of the same files would have nothing to write and succeed.
TEST_F(MeasurementSaveStepsTest, StepsWhoseFlushFailedInAnEarlierRunAreWrittenAnewBeforeMarkedDone)
{
    // The files of the history cache and the week series, each with its inode.
    auto cacheFiles = [] {
        QMap<QString, quint64> found;
        for (const QString& folder : {HistoryCacheFiles::folderPath(), ChartSeriesFiles::forUser("1").folder()}) {
            QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                struct stat status {};
                if (::stat(QFile::encodeName(path).constData(), &status) == 0)
                    found.insert(path, status.st_ino);
            }
        }
        return found;
    };
    const QMap<QString, quint64> before = cacheFiles();
    ASSERT_TRUE(saving->savaMeasuremrnt(ownerReading("64.5"), std::nullopt, user("1"), false));
    drain(store);
    ASSERT_EQ(owedBesidesUploads(), (QStringList{"history", "week"}));
    QStringList stepFiles;
    const QMap<QString, quint64> after = cacheFiles();
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            stepFiles.append(it.key());
    }
    ASSERT_GE(stepFiles.size(), 2) << "the history's month and the week series";
    {
        // The earlier run's flush, its own: this run knows nothing of it.
        FailingDisk disk = FailingDisk::waits(EIO);
        for (const QString& path : std::as_const(stepFiles)) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            EXPECT_NE(::fdatasync(fd), 0);
            ::close(fd);
        }
    }

    restart();
    EXPECT_EQ(owedBesidesUploads(), QStringList());
    for (const QString& path : std::as_const(stepFiles))
        EXPECT_FALSE(FailingDisk::lostOnTheDisk(path.toStdString())) << path.toStdString() << " marked done, not on the disk";
    EXPECT_EQ(cachedRows(42), 1);
    EXPECT_EQ(newestWeekWeight().value("value").toString(), "64.5");
}

// A resend asked for right after a save (another member's weighing, readings stored on the scale)
// sends the new row only once its commit is on the disk, as the weighing's own upload waits: a
// row the disk may have lost is dropped and told as not saved, and the server must not hold it.
TEST_F(MeasurementSaveStepsTest, AResendRightAfterASaveSendsTheRowOnlyOnceItIsKept)
{
    struct Case {
        const char* what;
        bool diskFails;
        int rowsStored;
    };
    const std::vector<Case> cases{
        {"the store's log is kept", false, 1},
        {"every flush fails, the store's log's too (EIO)", true, 0},
    };
    int nextId = 700;
    server->on("POST", "/api/v5/measurements/synchronize.json", [&nextId](const RecordedRequest& request) {
        QVariantList answers;
        for (const QVariant& entry : Json::parse(request.field("json").toUtf8()).toMap().value("measurements").toList()) {
            const QVariantMap e = entry.toMap();
            answers.append(QVariantMap{{"measurement", QVariantMap{{"data_id", ++nextId},
                                                                   {"local_updated_at", e.value("local_updated_at")},
                                                                   {"user_id", e.value("user_id")}}}});
        }
        return ScriptedReply::envelope(20000, QVariantMap{{"measurements", answers}});
    });
    MeasurementUpload upload({});
    MeasurementSaving::Screen screen;
    QStringList alerts;
    screen.alert = [&alerts](const QString& message) { alerts.append(message); };
    MeasurementSaving mothers(state, *health, screen);
    int minute = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        const qsizetype requestsBefore = server->requests().size();
        const int rowsBefore = int(dataRows("2").size());
        Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(12, ++minute)));
        {
            std::optional<FailingDisk> disk;
            if (c.diskFails)
                disk.emplace(FailingDisk::waits(EIO));
            ASSERT_TRUE(mothers.savaMeasuremrnt(ownerReading("5" + QString::number(minute) + ".5"), std::nullopt,
                                                user("2"), false));
            upload.syncMeasurement();
            drain(store);
            ASSERT_TRUE(waitFor([] { return !MeasurementBacklog::isRunning() && MeasurementUpload::unanswered() == 0; }));
        }
        EXPECT_EQ(server->requests().size(), requestsBefore + c.rowsStored);
        const QVariantList rows = dataRows("2");
        ASSERT_EQ(rows.size(), rowsBefore + c.rowsStored);
        if (c.rowsStored)
            EXPECT_EQ(rows.first().toMap().value("serverID").toString(), QString::number(nextId));
        EXPECT_EQ(alerts, c.diskFails ? QStringList{"保存失败！"} : QStringList());
    }
}

// What the next start no longer owes is forgotten, not done: a measurement deleted meanwhile does
// not come back into the history cache, and a row that got its server id by another road lets go
// of its upload identifier.
TEST_F(MeasurementSaveStepsTest, TheNextStartForgetsWhatIsNoLongerOwed)
{
    Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(11, 0)));
    ASSERT_TRUE(saving->savaMeasuremrnt(ownerReading("66.0"), std::nullopt, user("1"), false));
    Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(11, 1)));
    ASSERT_TRUE(saving->savaMeasuremrnt(ownerReading("67.0"), std::nullopt, user("1"), false));
    drain(store);
    const QStringList rows = StoreTestSupport::column(QStringLiteral("Data"), QStringLiteral("id"));
    ASSERT_EQ(rows.size(), 2);
    const QString deleted = rows.first();
    const QString answered = rows.last();

    // The older one is deleted, from the store and the history cache, before its files were kept;
    // the newer one gets its server id from a download.
    ASSERT_TRUE(StoreTestSupport::db().executeUpdate(QStringLiteral("DELETE FROM Data WHERE id = ?"), {deleted}));
    QVariantMap days = MeasurementHistoryCache::daysOfUser(42);
    QVariantList today = days.value("2015-06-01").toList();
    today.removeLast();
    days.insert("2015-06-01", today);
    HistoryCacheFiles::setDays(days, MeasurementHistoryCache::keyForUser(42));
    DBData().DoUpdateData({QVariantMap{{"id", answered}, {"serverID", "930"}, {"date", "2015-06-01 11:01:00"}}});

    restart();
    EXPECT_EQ(cachedRows(42), 1) << "the deleted measurement stays out";
    EXPECT_TRUE(DBSaveSteps().owed().isEmpty());
}
