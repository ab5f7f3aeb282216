#include "body/QuenvarScaleAlgorithm.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Reading
{
    const char* sex;
    float weight;
    const char* height;
    const char* age;
    int resistance;
};

QVariantMap compute(const Reading& r, int resistance500 = 0)
{
    const QVariantMap user{{"sex", QString::fromLatin1(r.sex)},
                           {"height", QString::fromLatin1(r.height)},
                           {"age", QString::fromLatin1(r.age)}};
    return QuenvarScaleAlgorithm().getMeasurementDataWithWeight(r.weight, r.resistance,
                                                                resistance500, user);
}

QStringList inKeyOrder(const QVariantMap& result)
{
    QStringList texts;
    for (const char* key : {"bodyFat", "lbm", "visfat", "subfat", "bone", "water", "bmr",
                            "skeletalMuscle", "protein"})
        texts << result.value(QString::fromLatin1(key)).toString();
    return texts;
}

struct WorkedRow
{
    Reading reading;
    QStringList expected;
};

class ImpedanceReferenceRows : public testing::TestWithParam<WorkedRow> {};

TEST_P(ImpedanceReferenceRows, ReproduceEveryPrintedDigit)
{
    const QVariantMap result = compute(GetParam().reading);
    EXPECT_EQ(result.size(), 9);
    EXPECT_EQ(inKeyOrder(result), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    QuenvarScaleAlgorithm, ImpedanceReferenceRows,
    testing::Values(
        WorkedRow{{"1", 70, "175", "30", 500},
                  {"18.5", "57.1", "6.0", "16.5", "2.9", "58.9", "1602.9", "52.7", "18.6"}},
        WorkedRow{{"0", 55, "160", "30", 550},
                  {"29.3", "38.9", "4.8", "27.4", "2.3", "48.5", "1209.4", "41.2", "16.5"}},
        // raw body fat 2.1: lifted to 5.1
        WorkedRow{{"1", 65, "180", "25", 300},
                  {"5.1", "61.7", "3.2", "4.2", "3.1", "68.5", "1702.4", "61.3", "21.6"}},
        // raw body fat above 70, visceral fat above 30, protein below 5
        WorkedRow{{"0", 120, "150", "70", 900},
                  {"70.0", "36.0", "30.0", "59.7", "2.2", "20.6", "1147.6", "17.5", "5.0"}},
        // visceral fat between 0 and 1 passes unchanged
        WorkedRow{{"0", 48, "165", "22", 400},
                  {"13.6", "41.4", "0.4", "13.3", "2.5", "59.3", "1265.3", "50.3", "21.2"}}));

} // namespace
