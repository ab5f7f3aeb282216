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

struct ScaleWorkedRow
{
    Reading reading;
    QStringList expected;
};

void PrintTo(const Reading& r, std::ostream* os)
{
    *os << "sex " << r.sex << ", " << r.weight << " kg, " << r.height << " cm, age " << r.age
        << ", " << r.resistance << " ohm";
}

void PrintTo(const ScaleWorkedRow& row, std::ostream* os) { PrintTo(row.reading, os); }

class ImpedanceReferenceRows : public testing::TestWithParam<ScaleWorkedRow> {};

TEST_P(ImpedanceReferenceRows, ReproduceEveryPrintedDigit)
{
    const QVariantMap result = compute(GetParam().reading);
    EXPECT_EQ(result.size(), 9);
    EXPECT_EQ(inKeyOrder(result), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    QuenvarScaleAlgorithm, ImpedanceReferenceRows,
    testing::Values(
        ScaleWorkedRow{{"1", 70, "175", "30", 500},
                  {"18.5", "57.1", "6.0", "16.5", "2.9", "58.9", "1602.9", "52.7", "18.6"}},
        ScaleWorkedRow{{"0", 55, "160", "30", 550},
                  {"29.3", "38.9", "4.8", "27.4", "2.3", "48.5", "1209.4", "41.2", "16.5"}},
        // raw body fat 2.1: lifted to 5.1
        ScaleWorkedRow{{"1", 65, "180", "25", 300},
                  {"5.1", "61.7", "3.2", "4.2", "3.1", "68.5", "1702.4", "61.3", "21.6"}},
        // raw body fat above 70, visceral fat above 30, protein below 5
        ScaleWorkedRow{{"0", 120, "150", "70", 900},
                  {"70.0", "36.0", "30.0", "59.7", "2.2", "20.6", "1147.6", "17.5", "5.0"}},
        // visceral fat between 0 and 1 passes unchanged
        ScaleWorkedRow{{"0", 48, "165", "22", 400},
                  {"13.6", "41.4", "0.4", "13.3", "2.5", "59.3", "1265.3", "50.3", "21.2"}}));

TEST(QuenvarScaleAlgorithm, RawBodyFatAtOrBelowZeroGivesNineZeroTexts)
{
    const QStringList zeros(9, QStringLiteral("0"));
    EXPECT_EQ(inKeyOrder(compute({"1", 25, "200", "0", 0})), zeros);    // far below zero
    EXPECT_EQ(inKeyOrder(compute({"1", 53, "150", "24", 102})), zeros); // exactly zero
    EXPECT_EQ(compute({"1", 25, "200", "0", 0}).size(), 9);
}

struct BodyFatBound
{
    Reading reading;
    const char* rawBodyFat; // for the reader of a failure
    QString expected;
};

void PrintTo(const BodyFatBound& b, std::ostream* os) { PrintTo(b.reading, os); }

class BodyFatBounds : public testing::TestWithParam<BodyFatBound> {};

TEST_P(BodyFatBounds, LiftLowAndCapHighValues)
{
    EXPECT_EQ(compute(GetParam().reading).value("bodyFat"), GetParam().expected)
        << "raw body fat " << GetParam().rawBodyFat;
}

INSTANTIATE_TEST_SUITE_P(
    QuenvarScaleAlgorithm, BodyFatBounds,
    testing::Values(BodyFatBound{{"1", 68, "170", "30", 105}, "0.012", "5.1"},
                    BodyFatBound{{"1", 54, "150", "20", 194}, "5 exactly", "5.1"},
                    BodyFatBound{{"1", 75.4f, "170", "30", 106}, "5.005", "5.0"},
                    BodyFatBound{{"1", 141.5f, "150", "20", 325}, "70 exactly", "70.0"},
                    BodyFatBound{{"1", 149.5f, "170", "30", 416}, "70.004", "70.0"}));

TEST(QuenvarScaleAlgorithm, VisceralFatAtOrBelowZeroBecomesOne)
{
    // BMI about 11: the raw visceral fat is about -4.4.
    const QVariantMap result = compute({"1", 40, "190", "30", 1000});
    EXPECT_EQ(result.value("visfat"), QStringLiteral("1.0"));
    // Subcutaneous fat is computed from the bounded value: 0.965 x 15.5 - 0.22 x 1.
    EXPECT_EQ(result.value("subfat"), QStringLiteral("14.7"));
}

TEST(QuenvarScaleAlgorithm, OnlyThe50kHzImpedanceAndTheProfileCount)
{
    const Reading reading{"1", 70, "175", "30", 500};
    const QVariantMap plain = compute(reading, 0);
    EXPECT_EQ(compute(reading, 620), plain);

    QVariantMap withBodyShape{{"sex", "1"}, {"height", "175"}, {"age", "30"},
                              {"waistline", "80"}, {"hip", "95"}};
    EXPECT_EQ(QuenvarScaleAlgorithm().getMeasurementDataWithWeight(70, 500, 0, withBodyShape), plain);
}

TEST(QuenvarScaleAlgorithm, EverySexButOneUsesTheFemaleFormulas)
{
    const QuenvarScaleAlgorithm algorithm;
    const QVariantMap profile{{"height", "160"}, {"age", "30"}};
    const QVariantMap female = algorithm.getFemaleDataWithWeight(55, 550, 0, profile);
    ASSERT_NE(female, algorithm.getMaleDataWithWeight(55, 550, 0, profile));

    for (const QVariant& sex : {QVariant(QStringLiteral("0")), QVariant(QStringLiteral("2")),
                                QVariant(QString()), QVariant()}) {
        QVariantMap user = profile;
        if (sex.isValid())
            user.insert("sex", sex);
        EXPECT_EQ(algorithm.getMeasurementDataWithWeight(55, 550, 0, user), female)
            << "sex " << sex.toString().toStdString();
    }
}

TEST(QuenvarScaleAlgorithm, MissingHeightBoundsVisceralFatToThirty)
{
    const QVariantMap user{{"sex", "1"}, {"age", "30"}};
    EXPECT_EQ(QuenvarScaleAlgorithm().getMeasurementDataWithWeight(70, 500, 0, user).value("visfat"),
              QStringLiteral("30.0"));
}

} // namespace
