#include "history/HistoryIndicatorValues.h"
#include "reports/DeepAssessmentValues.h"
#include "reports/IndicatorJudging.h"
#include "reports/ReportBands.h"
#include "ReportFixtures.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QStringList keys(const QList<IndicatorEntry>& entries)
{
    QStringList result;
    for (const IndicatorEntry& e : entries)
        result << e.key;
    return result;
}

// True when `part` keeps the order of `whole`.
bool isInOrder(const QStringList& part, const QStringList& whole)
{
    int at = 0;
    for (const QString& key : part) {
        at = whole.indexOf(key, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

// "in", "out" or "-" (not judged) for one indicator.
QString verdict(const IndicatorJudging& judged, const QString& key)
{
    if (keys(judged.standard()).contains(key))
        return QStringLiteral("in");
    if (keys(judged.unStandard()).contains(key))
        return QStringLiteral("out");
    return QStringLiteral("-");
}

struct BandCase {
    const char* name;
    bool female;
    ReportInputs::ValueSlot slot;
    const char* value;
    const char* key;
    const char* expected;
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name << " " << c.value; }

class IndicatorBandTest : public ::testing::TestWithParam<BandCase>
{
};

TEST_P(IndicatorBandTest, SortsTheIndicatorByItsBand)
{
    const BandCase& c = GetParam();
    ReportFixture fixture;
    if (c.female)
        fixture.woman("160").set(ReportInputs::Weight, "50.00");
    fixture.set(c.slot, QString::fromLatin1(c.value));

    const IndicatorJudging judged(fixture.inputs(), 30);

    EXPECT_EQ(verdict(judged, QString::fromLatin1(c.key)), QString::fromLatin1(c.expected));
}

using S = ReportInputs;
INSTANTIATE_TEST_SUITE_P(
    Bands, IndicatorBandTest,
    ::testing::Values(
        // Bounds are standard; short texts are padded; five characters are out unread.
        BandCase{"bmi low edge", false, S::BMI, "18.5", "BMI", "in"},
        BandCase{"bmi high edge", false, S::BMI, "25.0", "BMI", "in"},
        BandCase{"bmi above", false, S::BMI, "25.1", "BMI", "out"},
        BandCase{"bmi one digit", false, S::BMI, "9.5", "BMI", "out"},
        BandCase{"bmi too long", false, S::BMI, "100.0", "BMI", "out"},
        BandCase{"bmi negative", false, S::BMI, "-1.0", "BMI", "out"},
        BandCase{"fat man edge", false, S::BodyFat, "21.0", "fatRate", "in"},
        BandCase{"fat man above", false, S::BodyFat, "21.1", "fatRate", "out"},
        BandCase{"fat man low", false, S::BodyFat, "10.9", "fatRate", "out"},
        BandCase{"fat woman edge", true, S::BodyFat, "31.0", "fatRate", "in"},
        BandCase{"fat woman low", true, S::BodyFat, "20.9", "fatRate", "out"},
        BandCase{"skeletal man", false, S::Muscle, "49.0", "skeletalMuscle", "in"},
        BandCase{"skeletal man low", false, S::Muscle, "48.9", "skeletalMuscle", "out"},
        BandCase{"skeletal woman", true, S::Muscle, "40.0", "skeletalMuscle", "in"},
        BandCase{"skeletal woman high", true, S::Muscle, "50.1", "skeletalMuscle", "out"},
        BandCase{"visceral edge", false, S::VisceralFat, "9.0", "visceralFatLevel", "in"},
        BandCase{"visceral above", false, S::VisceralFat, "9.5", "visceralFatLevel", "out"},
        BandCase{"visceral ten", false, S::VisceralFat, "10.0", "visceralFatLevel", "out"},
        BandCase{"visceral negative", false, S::VisceralFat, "-1.0", "visceralFatLevel", "in"},
        BandCase{"water above max", false, S::Water, "70.0", "waterContent", "in"},
        BandCase{"water man low", false, S::Water, "54.9", "waterContent", "out"},
        BandCase{"water woman", true, S::Water, "45.0", "waterContent", "in"},
        BandCase{"subfat man low edge", false, S::SubcutaneousFat, "8.6", "subcutaneousFatRate", "in"},
        BandCase{"subfat man below", false, S::SubcutaneousFat, "8.5", "subcutaneousFatRate", "out"},
        BandCase{"subfat man above", false, S::SubcutaneousFat, "16.8", "subcutaneousFatRate", "out"},
        BandCase{"subfat woman", true, S::SubcutaneousFat, "26.7", "subcutaneousFatRate", "in"},
        BandCase{"body age equal", false, S::BodyAge, "30.0", "bodyAge", "out"},
        BandCase{"body age younger", false, S::BodyAge, "29.0", "bodyAge", "in"},
        BandCase{"body age too long", false, S::BodyAge, "100.0", "bodyAge", "out"},
        BandCase{"bone man 70 kg", false, S::Bone, "2.8", "boneMass", "in"},
        BandCase{"bone man 70 kg high", false, S::Bone, "3.1", "boneMass", "out"},
        BandCase{"bone too long", false, S::Bone, "10.0", "boneMass", "out"},
        BandCase{"bmr standard", false, S::BasalMetabolicRate, "1558.2", "basalMetabolicRate", "in"},
        BandCase{"bmr below", false, S::BasalMetabolicRate, "1558.1", "basalMetabolicRate", "out"},
        BandCase{"bmr three digits", false, S::BasalMetabolicRate, "998.0", "basalMetabolicRate", "out"},
        BandCase{"bmr too long", false, S::BasalMetabolicRate, "10000.0", "basalMetabolicRate", "out"},
        BandCase{"protein stored", false, S::Protein, "16.0", "protein", "in"},
        BandCase{"protein low", false, S::Protein, "15.9", "protein", "out"},
        BandCase{"muscle above max", false, S::Sinew, "60.0", "muscleMass", "in"},
        BandCase{"muscle low", false, S::Sinew, "43.9", "muscleMass", "out"},
        BandCase{"weight low edge", false, S::Weight, "59.85", "weight", "in"},
        BandCase{"weight high edge", false, S::Weight, "73.15", "weight", "in"},
        BandCase{"weight above", false, S::Weight, "73.16", "weight", "out"},
        BandCase{"weight triple digits", false, S::Weight, "105.20", "weight", "out"}));

TEST(IndicatorJudgingTest, StandardWeightAndMetabolicRateBoundsFollowHeightSexAndAge)
{
    ReportFixture man;
    const IndicatorTexts& m = IndicatorJudging(man.inputs(), 30).texts();
    // (175 - 80) x 0.7 = 66.5 kg.
    EXPECT_EQ(m.weightStandardMin, "059.85");
    EXPECT_EQ(m.weightStandardMax, "073.15");
    EXPECT_EQ(m.weightPartLowMin, "053.20");
    EXPECT_EQ(m.weightPartHighMax, "079.80");
    EXPECT_EQ(m.weight, "070.00");
    // (0.0061 x 175 + 0.0128 x 70 - 0.1529) x 24 x 37.7 - 80.
    EXPECT_EQ(m.basalMetabolicRateStandard, "1558.2");

    ReportFixture woman;
    woman.woman("160").set(ReportInputs::Weight, "50.00");
    const IndicatorTexts& w = IndicatorJudging(woman.inputs(), 15).texts();
    // (1.37 x 160 - 110) x 0.45 = 49.14 kg; the factor is 41.2 below 16, 36.8 at 18 to 19.
    EXPECT_EQ(w.weightStandardMin, "044.23");
    EXPECT_EQ(w.weightStandardMax, "054.05");
    EXPECT_EQ(w.basalMetabolicRateStandard, "1366.7");
    const IndicatorTexts& w18 = IndicatorJudging(woman.inputs(), 18).texts();
    EXPECT_EQ(w18.basalMetabolicRateStandard, "1212.2");
}

TEST(IndicatorJudgingTest, BandConstantsDependOnSex)
{
    ReportFixture man;
    man.set(ReportInputs::ScaleType, "2.0").set(ReportInputs::Waistline, "85").set(ReportInputs::Hip, "95");
    const IndicatorTexts m = IndicatorJudging(man.inputs(), 30).texts();
    ReportFixture woman = man;
    woman.woman("175");
    const IndicatorTexts w = IndicatorJudging(woman.inputs(), 30).texts();

    const QStringList manBounds{m.bmiStandardMin, m.bmiStandardMax, m.fatRateStandardMin, m.fatRateStandardMax,
                                m.fatRatePartFatMax, m.skeletalMuscleStandardMin, m.skeletalMuscleStandardMax,
                                m.visceralFatLevelStandardMax, m.visceralFatLevelPartHighMax,
                                m.waterContentStandardMin, m.waterContentStandardMax,
                                m.subcutaneousFatRateStandardMin, m.subcutaneousFatRateStandardMax,
                                m.waistHipRatioMax, m.proteinStandardMin, m.proteinStandardMax};
    const QStringList womanBounds{w.bmiStandardMin, w.bmiStandardMax, w.fatRateStandardMin, w.fatRateStandardMax,
                                  w.fatRatePartFatMax, w.skeletalMuscleStandardMin, w.skeletalMuscleStandardMax,
                                  w.visceralFatLevelStandardMax, w.visceralFatLevelPartHighMax,
                                  w.waterContentStandardMin, w.waterContentStandardMax,
                                  w.subcutaneousFatRateStandardMin, w.subcutaneousFatRateStandardMax,
                                  w.waistHipRatioMax, w.proteinStandardMin, w.proteinStandardMax};
    EXPECT_EQ(manBounds, (QStringList{"18.5", "25.0", "11.0", "21.0", "26.0", "49.0", "59.0", "09.0", "14.0",
                                      "55.0", "65.0", "08.6", "16.7", "0.90", "16.0", "18.0"}));
    EXPECT_EQ(womanBounds, (QStringList{"18.5", "25.0", "21.0", "31.0", "36.0", "40.0", "50.0", "09.0", "14.0",
                                        "45.0", "60.0", "18.5", "26.7", "0.80", "14.0", "16.0"}));
}

TEST(IndicatorJudgingTest, BoundsOfAValueTooLongToCompareStayUnset)
{
    ReportFixture fixture;
    fixture.set(ReportInputs::BodyFat, "100.0").set(ReportInputs::Water, "100.0");

    const IndicatorTexts& t = IndicatorJudging(fixture.inputs(), 30).texts();

    EXPECT_TRUE(t.fatRateStandardMin.isNull());
    EXPECT_TRUE(t.fatRatePartFatMax.isNull());
    EXPECT_TRUE(t.waterContentStandardMin.isNull());
    EXPECT_EQ(t.bmiStandardMin, "18.5") << "BMI bounds are always set";
}

struct BandByBodyCase {
    bool male;
    const char* weight;
    const char* boneLower;
    const char* boneUpper;
};

void PrintTo(const BandByBodyCase& c, std::ostream* os) { *os << (c.male ? "man " : "woman ") << c.weight; }

class BoneBandTest : public ::testing::TestWithParam<BandByBodyCase>
{
};

// The weight is read as a number: 60.00 kg is up to the first limit, 105.20 kg above the second.
TEST_P(BoneBandTest, ChosenByWeightAsANumber)
{
    const BandByBodyCase& c = GetParam();
    const ReportBand band = ReportBands::boneMass(c.male, QString::fromLatin1(c.weight).toDouble());
    EXPECT_EQ(band.lower, QString::fromLatin1(c.boneLower));
    EXPECT_EQ(band.upper, QString::fromLatin1(c.boneUpper));

    ReportFixture fixture;
    if (!c.male)
        fixture.woman("160");
    fixture.set(ReportInputs::Weight, QString::fromLatin1(c.weight));
    const IndicatorTexts& t = IndicatorJudging(fixture.inputs(), 30).texts();
    EXPECT_EQ(t.boneMassStandardMin, band.lower) << "the report page uses the same band";
}

INSTANTIATE_TEST_SUITE_P(Weights, BoneBandTest,
                         ::testing::Values(BandByBodyCase{true, "59.99", "2.4", "2.6"},
                                           BandByBodyCase{true, "60.00", "2.4", "2.6"},
                                           BandByBodyCase{true, "60.01", "2.8", "3.0"},
                                           BandByBodyCase{true, "74.99", "2.8", "3.0"},
                                           BandByBodyCase{true, "75.00", "3.1", "3.3"},
                                           BandByBodyCase{true, "105.20", "3.1", "3.3"},
                                           BandByBodyCase{false, "45.00", "1.7", "1.9"},
                                           BandByBodyCase{false, "50.00", "2.1", "2.3"},
                                           BandByBodyCase{false, "60.00", "2.4", "2.6"}));

TEST(IndicatorJudgingTest, MuscleMassBandFollowsHeight)
{
    struct Case {
        bool male;
        const char* height;
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {{true, "159.9", "38.5", "46.5"}, {true, "160", "44.0", "52.4"},
                          {true, "170", "44.0", "52.4"},   {true, "170.5", "49.4", "59.4"},
                          {false, "149", "29.1", "34.7"},  {false, "150", "32.9", "37.5"},
                          {false, "160", "32.9", "37.5"},  {false, "161", "36.5", "42.5"}};
    for (const Case& c : cases) {
        ReportFixture fixture;
        if (!c.male)
            fixture.woman(c.height);
        fixture.set(ReportInputs::Height, QString::fromLatin1(c.height));
        const IndicatorTexts& t = IndicatorJudging(fixture.inputs(), 30).texts();
        EXPECT_EQ(t.muscleMassStandardMin, QString::fromLatin1(c.lower)) << c.height;
        EXPECT_EQ(t.muscleMassStandardMax, QString::fromLatin1(c.upper)) << c.height;
    }
}

struct OrderCase {
    const char* scaleType;
    int age;
    QStringList advanced;
    QStringList judged;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << "type " << c.scaleType << " age " << c.age; }

class StepOrderTest : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(StepOrderTest, JudgesTheIndicatorsOfTheScaleInOrder)
{
    const OrderCase& c = GetParam();
    ReportFixture fixture;
    // Some in band, some out, so both lists must keep the order.
    fixture.set(ReportInputs::ScaleType, QString::fromLatin1(c.scaleType))
        .set(ReportInputs::BMI, "26.0")
        .set(ReportInputs::Water, "50.0")
        .set(ReportInputs::Sinew, "40.0");

    const IndicatorJudging judged(fixture.inputs(), c.age);

    EXPECT_EQ(keys(judged.advanced()), c.advanced);
    QStringList all = keys(judged.standard()) + keys(judged.unStandard());
    std::sort(all.begin(), all.end());
    QStringList expected = c.judged;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
    EXPECT_TRUE(isInOrder(keys(judged.standard()), c.judged)) << keys(judged.standard()).join(',').toStdString();
    EXPECT_TRUE(isInOrder(keys(judged.unStandard()), c.judged)) << keys(judged.unStandard()).join(',').toStdString();
}

const QStringList kTypeTwoAdult{"weight", "BMI", "fatRate", "protein", "basalMetabolicRate", "subcutaneousFatRate",
                                "visceralFatLevel", "waterContent", "boneMass", "skeletalMuscle", "muscleMass",
                                "bodyAge"};
const QStringList kWeightOnlyAdult{"weight", "BMI", "fatRate", "basalMetabolicRate", "waterContent", "boneMass",
                                   "skeletalMuscle", "bodyAge"};
const QStringList kTeen{"weight", "BMI", "fatRate", "basalMetabolicRate", "subcutaneousFatRate", "waterContent"};

INSTANTIATE_TEST_SUITE_P(
    ScaleTypes, StepOrderTest,
    ::testing::Values(
        OrderCase{"2.0", 30, {"bodyType", "toFatWeight"}, kTypeTwoAdult},
        OrderCase{"6.0", 18, {"bodyType", "toFatWeight"}, kTypeTwoAdult},
        OrderCase{"5.0", 10, {"toFatWeight"}, kTypeTwoAdult},
        OrderCase{"10.0", 40, {"toFatWeight"}, kTypeTwoAdult},
        OrderCase{"1.0", 30, {}, kTypeTwoAdult},
        OrderCase{"3.0", 30, {}, kWeightOnlyAdult},
        OrderCase{"-1.0", 30, {}, kWeightOnlyAdult},
        OrderCase{"7.0", 30, {}, kWeightOnlyAdult},
        OrderCase{"4.0", 30, {},
                  {"weight", "BMI", "fatRate", "protein", "basalMetabolicRate", "visceralFatLevel", "waterContent",
                   "boneMass", "skeletalMuscle", "muscleMass", "bodyAge"}},
        OrderCase{"0.0", 30, {},
                  {"weight", "BMI", "fatRate", "basalMetabolicRate", "subcutaneousFatRate", "visceralFatLevel",
                   "waterContent", "boneMass", "skeletalMuscle", "bodyAge"}},
        OrderCase{"2.0", 15, {"bodyType", "toFatWeight"}, kTeen},
        OrderCase{"2.0", 11, {"bodyType", "toFatWeight"}, kTeen},
        OrderCase{"3.0", 17, {}, {"weight", "BMI", "fatRate", "basalMetabolicRate", "waterContent"}}));

TEST(IndicatorJudgingTest, WaistHipRatioNeedsAWaistlineAndAHip)
{
    struct Case {
        const char* waistline;
        const char* hip;
        const char* verdict;
        double extraHeight;
    };
    const Case cases[] = {{"85", "95", "in", 45}, {"90", "95", "out", 45}, {"0", "95", "-", 0},
                          {"", "95", "-", 0},     {"85", "0", "-", 0},     {"85", "", "-", 0}};
    for (const Case& c : cases) {
        ReportFixture fixture;
        fixture.set(ReportInputs::Waistline, QString::fromLatin1(c.waistline))
            .set(ReportInputs::Hip, QString::fromLatin1(c.hip));
        const IndicatorJudging judged(fixture.inputs(), 30);
        EXPECT_EQ(verdict(judged, "waistHipRatio"), QString::fromLatin1(c.verdict)) << c.waistline << "/" << c.hip;
        EXPECT_EQ(judged.ratioFloatHeight(), c.extraHeight) << c.waistline << "/" << c.hip;
    }
    ReportFixture fixture;
    fixture.set(ReportInputs::Waistline, "85").set(ReportInputs::Hip, "95");
    const IndicatorJudging judged(fixture.inputs(), 30);
    EXPECT_EQ(judged.standard().last(), (IndicatorEntry{"腰臀比", "waistHipRatio", "0.89"}));
}

TEST(IndicatorJudgingTest, DerivedValuesAndTitles)
{
    ReportFixture fixture;
    fixture.set(ReportInputs::ScaleType, "2.0")
        .set(ReportInputs::Weight, "80.00")
        .set(ReportInputs::BMI, "26.1")
        .set(ReportInputs::BodyFat, "25.0")
        .set(ReportInputs::Bone, "3.0")
        .set(ReportInputs::Sinew, "0.0")
        .set(ReportInputs::BodyShape, "9.0");

    const IndicatorJudging judged(fixture.inputs(), 30);

    // Body type from sex, BMI and fat (not the stored slot); fat-free weight 80 - 80 x 25 %.
    EXPECT_EQ(judged.advanced(), (QList<IndicatorEntry>{{"体型", "bodyType", "偏胖型"}, {"去脂体重", "toFatWeight", "60.0"}}));
    EXPECT_EQ(judged.texts().muscleMass, "57.0") << "weight less fat less bone";
    EXPECT_EQ(judged.unStandard().first(), (IndicatorEntry{"体重", "weight", "80.00"}));
    EXPECT_EQ(judged.unStandard().at(1), (IndicatorEntry{"BMI", "BMI", "26.1"}));

    fixture.set(ReportInputs::FatFreeWeight, "55.3").set(ReportInputs::Sinew, "50.2");
    const IndicatorJudging measured(fixture.inputs(), 30);
    EXPECT_EQ(measured.advanced().last().value, "55.3");
    EXPECT_EQ(measured.texts().muscleMass, "50.2");
}

TEST(IndicatorJudgingTest, BodyAgeOfACentenarianIsInBand)
{
    ReportFixture fixture;
    fixture.set(ReportInputs::BodyAge, "99.0");
    EXPECT_EQ(verdict(IndicatorJudging(fixture.inputs(), 100), "bodyAge"), "in");
    EXPECT_EQ(verdict(IndicatorJudging(fixture.inputs(), 99), "bodyAge"), "out");
}

} // namespace

TEST(IndicatorJudgingTest, EveryPageJudgesTheBasalRateBySexAlike)
{
    // A 30 year old of 175 cm and 70 kg burning 1400 kcal: below the male (1558.2) and female
    // (1440.9) standards; a sex that is neither has no standard, so any rate meets it.
    const struct {
        const char* sex;
        const char* standard;
        bool meets;
    } cases[] = {{"1", "1558.2", false}, {"0", "1440.9", false}, {"2", "0000.0", true}, {"-1", "0000.0", true}};
    for (const auto& c : cases) {
        ReportFixture fixture;
        fixture.set(ReportInputs::Sex, QString::fromLatin1(c.sex)).set(ReportInputs::BasalMetabolicRate, "1400.0");
        const IndicatorJudging judged(fixture.inputs(), 30);
        EXPECT_EQ(judged.texts().basalMetabolicRateStandard, QString::fromLatin1(c.standard)) << c.sex;
        EXPECT_EQ(verdict(judged, "basalMetabolicRate"), c.meets ? "in" : "out") << c.sex;
        EXPECT_EQ(DeepAssessmentValues::compute(fixture.inputs(), 30).value("baselMetabolicRateType"), c.meets ? "1" : "0")
            << c.sex;

        const QStringList historyEntry{"12",  "2015-03-01 08:30:00", "140", "12", "70.00", "22.9", "15", "5", "60",
                                       "25",  "52",                  "29",  "1",  "175",   "1985-05-01", c.sex,
                                       "0",   "0",                   "0",   "0",  "500",   "0",   "5",  "",  "", ""};
        const auto level = HistoryIndicatorValues::judge(historyEntry, 30).row(HistoryIndicatorValues::BasalMetabolism).level;
        EXPECT_EQ(level, c.meets ? HistoryIndicatorValues::Level::Standard : HistoryIndicatorValues::Level::Warning) << c.sex;
    }
}
