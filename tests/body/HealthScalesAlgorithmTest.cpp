#include "body/HealthScalesAlgorithm.h"

#include "platform/foundation/Clock.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class HealthScalesAlgorithmTest : public testing::Test
{
protected:
    void SetUp() override { Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(9, 0))); }
    void TearDown() override { Clock::reset(); }
};

struct Person
{
    const char* gender;
    float weight;
    const char* height;
    int age;
    const char* waistline;
    const char* hip;
};

QVariantMap recordOf(const Person& p)
{
    return {{"gender", QString::fromLatin1(p.gender)},
            {"height", QString::fromLatin1(p.height)},
            {"birthday", QStringLiteral("%1-09-30").arg(2015 - p.age)},
            {"waistline", QString::fromLatin1(p.waistline)},
            {"hip", QString::fromLatin1(p.hip)}};
}

// Slots 2, 3, 6, 7, 9 and 10: weight, fat, water, metabolic rate, muscle, bone.
QStringList estimatedSlots(const QStringList& reading)
{
    return {reading[2], reading[3], reading[6], reading[7], reading[9], reading[10]};
}

struct WorkedRow
{
    Person person;
    QStringList expected;
};

class EstimateReferenceRows : public HealthScalesAlgorithmTest,
                      public testing::WithParamInterface<WorkedRow> {};

TEST_P(EstimateReferenceRows, ReproduceEveryPrintedDigit)
{
    const QStringList reading =
        HealthScalesAlgorithm::getDataForBLE20(recordOf(GetParam().person), GetParam().person.weight);
    ASSERT_EQ(reading.size(), 11);
    EXPECT_EQ(estimatedSlots(reading), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    HealthScalesAlgorithm, EstimateReferenceRows,
    testing::Values(
        WorkedRow{{"1", 70, "175", 30, "80", "95"}, {"70.0", "16.4", "58.0", "1634.5", "54.0", "29.3"}},
        WorkedRow{{"0", 55, "160", 30, "70", "95"}, {"55.0", "27.2", "49.9", "1234.6", "42.4", "24.0"}},
        WorkedRow{{"0", 60, "165", 40, "80", "100"}, {"60.0", "32.0", "46.7", "1251.1", "39.6", "24.5"}},
        WorkedRow{{"0", 60, "165", 40, "79", "100"}, {"60.0", "30.5", "47.7", "1271.3", "40.5", "25.0"}},
        WorkedRow{{"1", 80, "180", 45, "95", "100"}, {"80.0", "27.4", "50.4", "1624.9", "46.9", "29.0"}},
        // fat rate lifted to 5.1
        WorkedRow{{"1", 58, "180", 20, "70", "100"}, {"58.0", "5.1", "65.8", "1558.9", "61.3", "27.5"}},
        // lean mass above the weight
        WorkedRow{{"1", 50, "185", 20, "70", "100"}, {"50.0", "0.0", "0.0", "0.0", "0.0", "0.0"}}));

} // namespace
