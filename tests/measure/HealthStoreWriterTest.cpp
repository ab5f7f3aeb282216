// The owner's five health samples, the one basal sample per day, and who gets none.
#include "HouseholdFixture.h"

#include "platform/foundation/DiskFlush.h"
#include "measure/HealthStoreWriter.h"
#include "probes/DiskWaitCounter.h"

#include <vector>

class HealthStoreWriterTest : public HouseholdTest
{
protected:
    void SetUp() override
    {
        HouseholdTest::SetUp();
        writer = std::make_unique<HealthStoreWriter>(&store);
        writer->requestAuthorization();
        drain(store);
    }

    QList<HealthQuantitySample> samples(HealthQuantityType type) { return store.samplesOfType(type); }

    static QVariantMap owner() { return {{"usertype", "0"}, {"height", "175"}}; }

    HealthStore store;
    std::unique_ptr<HealthStoreWriter> writer;
};

TEST_F(HealthStoreWriterTest, OwnersMeasurementGivesFiveSamples)
{
    const QDateTime now = Clock::now();
    writer->saveAllToHealthKit({"500", "1", "70.0", "20.0"}, owner(), now);
    drain(store);

    struct Case {
        HealthQuantityType type;
        double value;
        const char* unit;
    };
    const std::vector<Case> cases{
        {HealthQuantityType::BodyMass, 70000, "g"},
        {HealthQuantityType::BodyFatPercentage, 0.20, "%"},
        {HealthQuantityType::BasalEnergyBurned, 1580, "kcal"},
        {HealthQuantityType::BodyMassIndex, 22.9, "count"},
        {HealthQuantityType::LeanBodyMass, 56000, "g"},
    };
    for (const Case& c : cases) {
        const QList<HealthQuantitySample> found = samples(c.type);
        ASSERT_EQ(found.size(), 1) << HealthQuantitySample::identifier(c.type).toStdString();
        EXPECT_NEAR(found.first().value, c.value, 1e-6) << HealthQuantitySample::identifier(c.type).toStdString();
        EXPECT_EQ(found.first().unit, c.unit);
    }
    const HealthQuantitySample basal = samples(HealthQuantityType::BasalEnergyBurned).first();
    EXPECT_EQ(basal.startDate, QDateTime(QDate(2015, 6, 1), QTime(0, 0)));
    EXPECT_EQ(basal.endDate, QDateTime(QDate(2015, 6, 1), QTime(23, 59, 59)));
    EXPECT_EQ(samples(HealthQuantityType::BodyMass).first().startDate, now);
    EXPECT_TRUE(samples(HealthQuantityType::Height).isEmpty());
}

TEST_F(HealthStoreWriterTest, BodyFatAtTheBoundsWritesNeitherFatNorLeanMass)
{
    for (const char* fat : {"5.0", "75.0"}) {
        writer->saveAllToHealthKit({"500", "1", "70.0", fat}, owner(), Clock::now());
        drain(store);
    }
    EXPECT_TRUE(samples(HealthQuantityType::BodyFatPercentage).isEmpty());
    EXPECT_TRUE(samples(HealthQuantityType::LeanBodyMass).isEmpty());
    EXPECT_EQ(samples(HealthQuantityType::BodyMass).size(), 2);
    EXPECT_EQ(samples(HealthQuantityType::BodyMassIndex).size(), 2);
}

TEST_F(HealthStoreWriterTest, OneBasalSamplePerDayTheNewestValue)
{
    // Both before the store answered the first.
    writer->saveAllToHealthKit({"500", "1", "70.0", "20.0"}, owner(), Clock::now());
    writer->saveAllToHealthKit({"500", "1", "72.0", "20.0"}, owner(), Clock::now().addSecs(60));
    // A sample of another source, later the same day, hides nothing.
    store.saveObject(HealthQuantitySample::make(HealthQuantityType::BasalEnergyBurned, 1, "kcal",
                                                QDateTime(QDate(2015, 6, 2), QTime(0, 0)),
                                                QDateTime(QDate(2015, 6, 2), QTime(1, 0))),
                     nullptr);
    drain(store);
    writer->saveAllToHealthKit({"500", "1", "71.0", "20.0"}, owner(), Clock::now().addSecs(120));
    drain(store);

    const auto window = HealthStoreWriter::dayWindowOf(QDate(2015, 6, 1));
    const QList<HealthQuantitySample> basal =
        store.samplesOfType(HealthQuantityType::BasalEnergyBurned, HealthStore::DateWindow{window.start, window.end});
    ASSERT_EQ(basal.size(), 1);
    EXPECT_NEAR(basal.first().value, 1597, 1e-6) << "71 kg at 20 %";
}

// A measurement's samples are one commit: the store waits for the disk once for all of them, also
// when the day's basal sample is replaced, and a measurement written again keeps one of each.
TEST_F(HealthStoreWriterTest, AMeasurementIsOneWriteThatWaitsForTheDiskOnce)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    struct Round {
        QUuid identity;
        const char* weight;
    };
    DiskFlush::finish();
    for (const Round& round : {Round{first, "70.0"}, Round{second, "71.0"}, Round{second, "71.0"}}) {
        bool written = false;
        const long long before = diskWaits();
        writer->saveMeasurement({"500", "1", round.weight, "20.0"}, owner(), Clock::now(), round.identity,
                                [&written](bool success) { written = success; });
        ASSERT_TRUE(waitFor([&] { return written; }));
        EXPECT_EQ(diskWaits() - before, 1) << round.weight;
    }
    for (HealthQuantityType type : HealthStoreWriter::dataTypesToWrite()) {
        if (type != HealthQuantityType::Height)
            EXPECT_EQ(samples(type).size(), type == HealthQuantityType::BasalEnergyBurned ? 1 : 2)
                << HealthQuantitySample::identifier(type).toStdString();
    }
}

TEST_F(HealthStoreWriterTest, OnlyTheOwnerOutsideVisitorModeGetsSamples)
{
    writer->saveAllToHealthKit({"500", "1", "70.0", "20.0"}, {{"usertype", "1"}, {"height", "175"}}, Clock::now());
    QuenvarUserDefault::SaveVistorUser(QVariantMap{{"nick_name", "guest"}, {"height", "180"}});
    writer->saveAllToHealthKit({"500", "1", "70.0", "20.0"}, owner(), Clock::now());
    QuenvarUserDefault::SaveVistorUser(std::nullopt);
    HealthStore::setHealthDataAvailable(false);
    writer->saveAllToHealthKit({"500", "1", "70.0", "20.0"}, owner(), Clock::now());
    drain(store);
    EXPECT_TRUE(samples(HealthQuantityType::BodyMass).isEmpty());
}

TEST_F(HealthStoreWriterTest, DatedReadingGivesSamplesOfItsOwnDate)
{
    const QDateTime taken(QDate(2015, 5, 28), QTime(6, 45));
    writer->saveAllToHealthKit({"500", "1", "70.0", "20.0"}, owner(), taken);
    drain(store);
    EXPECT_EQ(samples(HealthQuantityType::BodyMass).value(0).endDate, taken);
    EXPECT_EQ(samples(HealthQuantityType::BasalEnergyBurned).value(0).startDate, QDateTime(QDate(2015, 5, 28), QTime(0, 0)));
}
