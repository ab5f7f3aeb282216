// What a measurement's save writes beside its row (health store, history cache, week series, the
// manual entry's keys) is recorded with the row and finished at the next start when a kill or a
// failing disk cut the save short, once, whichever step it hit.
#include "HouseholdFixture.h"

#include "measure/HealthStoreWriter.h"
#include "measure/MeasurementSaveSteps.h"
#include "measure/MeasurementSaving.h"
#include "measure/MeasuringScreenIntake.h"
#include "measure/MeasurementUpload.h"
#include "measure/WeighingState.h"
#include "measure/rules/MeasurementHistoryCache.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartSeriesCache.h"
#include "store/DBSaveSteps.h"
#include "store/HistoryCacheFiles.h"
#include "store/StoreTestSupport.h"
#include "probes/DiskWaitCounter.h"

#include <cerrno>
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

    // A second start on the same home: a writer of its own finishes what is owed.
    void restart()
    {
        HealthStoreWriter again(&store);
        MeasurementSaveSteps(again).finishLeftOver();
        drain(store);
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

TEST_F(MeasurementSaveStepsTest, TheStepsAreOwedWithTheRowAndGoOnceDone)
{
    ASSERT_TRUE(saving->savaMeasuremrnt(ownerReading(), std::nullopt, user("1"), false));
    EXPECT_EQ(stepNames(owedMidway), (QStringList{"health", "history", "week"}))
        << "after the row and before the cache, all but the entry's keys are owed";
    drain(store);

    EXPECT_EQ(stepNames(DBSaveSteps().owed()), QStringList());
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
        const qint64 row = DBData().findTheLastData("1", 1).value("id").toLongLong();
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
        EXPECT_TRUE(DBSaveSteps().owed().isEmpty());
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
    owe(DBData().findTheLastData("1", 1).value("id").toLongLong(), {MeasurementSaveSteps::manualEntry()});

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
    QuenvarUserDefault::SaveManualEntryUserInfo(typed);
    EXPECT_FALSE(saving->savaMeasuremrnt(entry, std::nullopt, user("1"), true)) << "the same second";
    drain(store);
    EXPECT_TRUE(QuenvarUserDefault::GetManualEntryUserInfo().isEmpty());
    EXPECT_TRUE(DBSaveSteps().owed().isEmpty()) << "nothing is owed for a row never stored";
}

// A disk that fails under a weighing: whatever a failed flush or write covers stays owed, nothing
// goes to the server under an identifier that may be lost, the user hears that the weighing was
// not saved, and the next start on a working disk finishes what the store kept.
TEST_F(MeasurementSaveStepsTest, WhatTheDiskDidNotKeepStaysOwedUntilTheNextStart)
{
    struct Case {
        const char* what;
        std::function<FailingDisk()> fail;
        int rowsStored;
        QStringList owedAfter;
        int uploads;
        bool toldNotSaved;
    };
    const std::vector<Case> cases{
        {"every flush fails but the store's own commit (EIO)",
         [] { return FailingDisk::waitsBut("quenvar3.1.1.sqlite", EIO); }, 1, {"health", "history", "week"}, 0, true},
        {"the health store's writes fail (ENOSPC)",
         [] { return FailingDisk::writesTo(qPrintable(HealthStore::fileName()), ENOSPC); }, 1, {"health"}, 1, false},
        {"the history cache cannot be written (ENOSPC)",
         [] { return FailingDisk::writesTo("HistoryMeasurementCache", ENOSPC); }, 1, {"health", "history", "week"}, 0,
         true},
        {"every flush fails, the store's commit too (EIO)", [] { return FailingDisk::waits(EIO); }, 0, {}, 0, true},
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
        }
        EXPECT_EQ(dataRows("1").size(), rowsBefore + c.rowsStored);
        EXPECT_EQ(stepNames(DBSaveSteps().owed()), c.owedAfter);
        EXPECT_EQ(server->requests().size(), requestsBefore + c.uploads);
        EXPECT_EQ(alerts, c.toldNotSaved ? QStringList{"保存失败！"} : QStringList());

        restart();
        EXPECT_TRUE(DBSaveSteps().owed().isEmpty());
        EXPECT_EQ(healthSamples(HealthQuantityType::BodyMass), healthBefore + c.rowsStored);
        EXPECT_EQ(cachedRows(42), cachedBefore + c.rowsStored);
        if (c.rowsStored)
            EXPECT_EQ(newestWeekWeight().value("value").toString(), "7" + QString::number(minute) + ".5");
    }
}
