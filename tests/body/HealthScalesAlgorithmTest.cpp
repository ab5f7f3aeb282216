#include "body/HealthScalesAlgorithm.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NullMarker.h"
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

// The estimate's first five texts (fat, bone, water, metabolic rate, muscle) back from a reading.
QStringList estimateOf(const QStringList& reading)
{
    return {reading[3], reading[10], reading[6], reading[7], reading[9]};
}

struct WorkedRow
{
    Person person;
    QStringList expected;
};

void PrintTo(const WorkedRow& row, std::ostream* os)
{
    const Person& p = row.person;
    *os << "sex " << p.gender << ", " << p.weight << " kg, " << p.height << " cm, age " << p.age
        << ", waist " << p.waistline << ", hip " << p.hip;
}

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

TEST_F(HealthScalesAlgorithmTest, NoHipOrWaistCarriesTheWeightWithZeroEstimates)
{
    const QStringList zeroScale{"0", "3", "70.0", "0.0", "0", "0", "0.0", "0.0", "0", "0.0", "0.0"};
    const QStringList zeroManual{"-1", "-1", "70.0", "0.0", "0", "0", "0.0", "0.0", "0", "0.0", "0.0"};
    for (const char* hip : {"0", "", "0.9"}) {
        QVariantMap record = recordOf({"1", 70, "175", 30, "80", hip});
        EXPECT_EQ(HealthScalesAlgorithm::getDataForBLE20(record, 70), zeroScale) << hip;
        EXPECT_EQ(HealthScalesAlgorithm::getDataForBLEForManual(record, 70), zeroManual) << hip;
    }
    QVariantMap noHip = recordOf({"1", 70, "175", 30, "80", "95"});
    noHip.remove("hip");
    EXPECT_EQ(HealthScalesAlgorithm::getDataForBLE20(noHip, 70), zeroScale);
    EXPECT_EQ(HealthScalesAlgorithm::getDataForBLE20(recordOf({"1", 70, "175", 30, "0", "95"}), 70),
              zeroScale);
}

TEST_F(HealthScalesAlgorithmTest, MissingBirthdayIsNoProfileRatherThanAnAgeOfTwoThousandYears)
{
    const QStringList zeroScale{"0", "3", "70.0", "0.0", "0", "0", "0.0", "0.0", "0", "0.0", "0.0"};
    QVariantMap record = recordOf({"1", 70, "175", 30, "80", "95"});
    for (const QVariant& birthday : {QVariant(), QVariant(QString()), NullMarker::value(),
                                     QVariant(QStringLiteral("-05-01"))}) {
        if (birthday.isValid())
            record.insert("birthday", birthday);
        else
            record.remove("birthday");
        EXPECT_EQ(HealthScalesAlgorithm::getDataForBLE20(record, 70), zeroScale)
            << birthday.toString().toStdString();
    }
}

TEST_F(HealthScalesAlgorithmTest, AgeCountsCalendarYearsOfTheInjectedClock)
{
    const QVariantMap record{{"gender", "1"}, {"height", "175"}, {"birthday", "1985-12-31"},
                             {"waistline", "80"}, {"hip", "95"}};
    const QStringList at30 = HealthScalesAlgorithm::accordingToWeight(70, 175, 30, 1, double(80.0f / 95.0f));
    const QStringList at31 = HealthScalesAlgorithm::accordingToWeight(70, 175, 31, 1, double(80.0f / 95.0f));
    ASSERT_NE(at30, at31);

    Clock::setFixed(QDateTime(QDate(2015, 1, 1), QTime(0, 0)));
    EXPECT_EQ(estimateOf(HealthScalesAlgorithm::getDataForBLE20(record, 70)), at30.mid(0, 5));
    Clock::setFixed(QDateTime(QDate(2016, 1, 1), QTime(0, 0)));
    EXPECT_EQ(estimateOf(HealthScalesAlgorithm::getDataForBLE20(record, 70)), at31.mid(0, 5));
}

struct RatioBound
{
    const char* gender;
    const char* waistline;
    int expectedRow;
};

void PrintTo(const RatioBound& b, std::ostream* os)
{
    *os << "sex " << b.gender << ", waist " << b.waistline << " / hip 100";
}

class RowChoiceAtRatioBounds : public HealthScalesAlgorithmTest,
                               public testing::WithParamInterface<RatioBound> {};

// The ratio is a float quotient compared with double bounds: 85/100 lies just above 0.85,
// 90/100 just below 0.9, 80/100 just above 0.8, and 75/100 is exact.
TEST_P(RowChoiceAtRatioBounds, MatchARatioWellInsideTheExpectedRow)
{
    const int sex = QByteArray(GetParam().gender).toInt();
    // Ratios clearly inside rows 1, 2 and 3 for each sex.
    const double inside[2][3] = {{0.9, 0.77, 0.6}, {0.95, 0.87, 0.6}};
    auto estimate = [&](double ratio) {
        return HealthScalesAlgorithm::accordingToWeight(62, 168, 35, sex, ratio);
    };
    const QStringList rows[3] = {estimate(inside[sex][0]), estimate(inside[sex][1]),
                                 estimate(inside[sex][2])};
    ASSERT_NE(rows[0], rows[1]);
    ASSERT_NE(rows[1], rows[2]);
    ASSERT_NE(rows[0], rows[2]);

    const QVariantMap record{{"gender", GetParam().gender}, {"height", "168"}, {"birthday", "1980-01-01"},
                             {"waistline", GetParam().waistline}, {"hip", "100"}};
    const QStringList reading = HealthScalesAlgorithm::getDataForBLE20(record, 62);
    const QStringList expected = rows[GetParam().expectedRow - 1];
    EXPECT_EQ(estimateOf(reading), expected.mid(0, 5));
}

INSTANTIATE_TEST_SUITE_P(HealthScalesAlgorithm, RowChoiceAtRatioBounds,
                         testing::Values(RatioBound{"1", "84", 3}, RatioBound{"1", "85", 2},
                                         RatioBound{"1", "90", 2}, RatioBound{"1", "91", 1},
                                         RatioBound{"0", "70", 3}, RatioBound{"0", "75", 2},
                                         RatioBound{"0", "79", 2}, RatioBound{"0", "80", 1}));

TEST_F(HealthScalesAlgorithmTest, EverySexButOneUsesTheFemaleTerms)
{
    const QStringList female = HealthScalesAlgorithm::accordingToWeight(60, 165, 40, 0, 0.7);
    EXPECT_NE(HealthScalesAlgorithm::accordingToWeight(60, 165, 40, 1, 0.7), female);
    EXPECT_EQ(HealthScalesAlgorithm::accordingToWeight(60, 165, 40, 2, 0.7), female);
    EXPECT_EQ(HealthScalesAlgorithm::accordingToWeight(60, 165, 40, -1, 0.7), female);
}

TEST_F(HealthScalesAlgorithmTest, BuildersDifferOnlyInImpedanceAndSourceSlots)
{
    const QVariantMap record = recordOf({"0", 55, "160", 30, "70", "95"});
    const QStringList scale = HealthScalesAlgorithm::getDataForBLE20(record, 55.3f);
    const QStringList manual = HealthScalesAlgorithm::getDataForBLEForManual(record, 55.3f);
    EXPECT_EQ(scale.mid(0, 2), (QStringList{"0", "3"}));
    EXPECT_EQ(manual.mid(0, 2), (QStringList{"-1", "-1"}));
    EXPECT_EQ(scale.mid(2), manual.mid(2));
    EXPECT_EQ(scale[2], QStringLiteral("55.3"));
    EXPECT_EQ((QStringList{scale[4], scale[5], scale[8]}), (QStringList{"0", "0", "0"}));
}

} // namespace
