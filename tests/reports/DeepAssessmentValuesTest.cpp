#include "reports/DeepAssessmentValues.h"
#include "ReportFixtures.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using DeepAssessmentValues::ResultDic;

ResultDic deep(const ReportFixture& fixture, int age = 30)
{
    return DeepAssessmentValues::compute(fixture.inputs(), age);
}

struct ControlCase {
    const char* name;
    bool male;
    const char* height;
    const char* weight;
    const char* fat;
    const char* fatWeight;
    const char* fatControl;  // nullptr: no control keys at all
    const char* muscleControl;
    const char* weightControl;
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class ControlWeightTest : public ::testing::TestWithParam<ControlCase>
{
};

TEST_P(ControlWeightTest, MovesTowardsTheStandardWeightAndIdealFat)
{
    const ControlCase& c = GetParam();
    ReportFixture fixture;
    if (!c.male)
        fixture.woman(QString::fromLatin1(c.height));
    fixture.set(ReportInputs::Height, QString::fromLatin1(c.height))
        .set(ReportInputs::Weight, QString::fromLatin1(c.weight))
        .set(ReportInputs::BodyFat, QString::fromLatin1(c.fat));

    const ResultDic result = deep(fixture);

    EXPECT_EQ(result.value("fatWeight"), QString::fromLatin1(c.fatWeight));
    if (!c.fatControl) {
        EXPECT_FALSE(result.contains("fatControl"));
        EXPECT_FALSE(result.contains("muscaleControl"));
        EXPECT_FALSE(result.contains("weightControl"));
        return;
    }
    EXPECT_EQ(result.value("fatControl"), QString::fromLatin1(c.fatControl));
    EXPECT_EQ(result.value("muscaleControl"), QString::fromLatin1(c.muscleControl));
    EXPECT_EQ(result.value("weightControl"), QString::fromLatin1(c.weightControl));
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, ControlWeightTest,
    ::testing::Values(
        // Standard weight 66.5 kg; ideal fat 15 %: lose 8 kg fat, gain a third of it in muscle.
        ControlCase{"heavy man", true, "175", "80.00", "25.0", "20.0", "-8.0", "2.7", "-5.3"},
        // Standard weight 49.14 kg; ideal fat 22 %: gain the difference, two thirds muscle.
        ControlCase{"light woman", false, "160", "45.00", "20.0", "9.0", "1.4", "2.8", "4.1"},
        ControlCase{"fat just at 1.01 x ideal", true, "175", "80.00", "15.1", "12.1", nullptr, nullptr, nullptr},
        ControlCase{"fat just above", true, "175", "80.00", "15.2", "12.2", "-0.2", "0.1", "-0.1"},
        ControlCase{"one below standard", true, "175", "65.50", "12.0", "7.9", nullptr, nullptr, nullptr},
        ControlCase{"standard man", true, "175", "66.50", "15.0", "10.0", nullptr, nullptr, nullptr}));

struct LevelCase {
    const char* value;
    int level;
};

TEST(DeepAssessmentValuesTest, ThreeLevelRuleCountsBothBoundsAsStandard)
{
    const LevelCase cases[] = {{"18.5", 1}, {"25.0", 1}, {"25.1", 2}, {"9.8", 0},
                               {"100.0", 2}, {"", 0},   {"-1.0", 0}};
    for (const LevelCase& c : cases) {
        ReportFixture fixture;
        fixture.set(ReportInputs::BMI, QString::fromLatin1(c.value));
        EXPECT_EQ(deep(fixture).value("BMIType"), QString::number(c.level)) << c.value;
    }
}

TEST(DeepAssessmentValuesTest, VerdictsOfMuscleFatAndWaistHip)
{
    struct Case {
        ReportInputs::UserSlot userSlot;
        ReportInputs::ValueSlot valueSlot;
        const char* text;
        const char* key;
        const char* expected;
    };
    const auto none = ReportInputs::UserInfoCount;
    const Case cases[] = {
        {none, ReportInputs::Muscle, "49.0", "muscleType", "肌肉比率标准"},
        {none, ReportInputs::Muscle, "48.9", "muscleType", "肌肉比率低"},
        {none, ReportInputs::Muscle, "59.1", "muscleType", "肌肉比率高"},
        {none, ReportInputs::Muscle, "100.0", "muscleType", "肌肉比率高"},
        {none, ReportInputs::BodyFat, "10.9", "bodyFatType", "0"},
        {none, ReportInputs::BodyFat, "21.0", "bodyFatType", "1"},
        {none, ReportInputs::BodyFat, "21.1", "bodyFatType", "2"},
    };
    for (const Case& c : cases) {
        ReportFixture fixture;
        fixture.set(c.valueSlot, QString::fromLatin1(c.text));
        EXPECT_EQ(deep(fixture).value(c.key), QString::fromUtf8(c.expected)) << c.key << " " << c.text;
    }

    struct HipCase {
        const char* waistline;
        const char* hip;
        const char* hipType;
    };
    // A man's band is 0.70 to 0.90; no waistline or no hip gives no ratio.
    const HipCase hips[] = {{"85", "95", "1"}, {"60", "95", "0"}, {"95", "95", "2"}, {"950", "95", "2"},
                            {"0", "95", "0"},  {"85", "0", "0"},  {"85", "", "0"}};
    for (const HipCase& c : hips) {
        ReportFixture fixture;
        fixture.set(ReportInputs::Waistline, QString::fromLatin1(c.waistline))
            .set(ReportInputs::Hip, QString::fromLatin1(c.hip));
        EXPECT_EQ(deep(fixture).value("hipType"), QString::fromLatin1(c.hipType)) << c.waistline << "/" << c.hip;
    }
}

TEST(DeepAssessmentValuesTest, MineralSaltUsesTheBoneBandOfTheWeight)
{
    struct Case {
        const char* weight;
        const char* bone;
        const char* saltType;
    };
    const Case cases[] = {
        {"65.00", "3.5", "1"}, {"65.00", "2.7", "0"},  {"65.00", "2.8", "1"},
        // 60.00 kg is in the first band (2.4 to 2.6), as on the report page.
        {"60.00", "2.5", "1"}, {"60.00", "2.3", "0"},
        // 75 kg and more, however many digits, the third (3.1 to 3.3).
        {"75.00", "3.0", "0"}, {"105.20", "3.0", "0"}, {"105.20", "3.1", "1"},
        {"65.00", "10.0", "1"}};
    for (const Case& c : cases) {
        ReportFixture fixture;
        fixture.set(ReportInputs::Weight, QString::fromLatin1(c.weight)).set(ReportInputs::Bone, QString::fromLatin1(c.bone));
        EXPECT_EQ(deep(fixture).value("saltType"), QString::fromLatin1(c.saltType)) << c.weight << " " << c.bone;
    }
}

TEST(DeepAssessmentValuesTest, EnergyAgainstTheStandardRateAndTheRealAge)
{
    // The standard rate of the 30 year old 175 cm man of 70 kg is 1558.2 kcal.
    const struct {
        const char* rate;
        const char* type;
    } rates[] = {{"1558.3", "1"}, {"1558.2", "0"}, {"1400.0", "0"}, {"998.0", "0"}, {"10000.0", "1"}};
    for (const auto& c : rates) {
        ReportFixture fixture;
        fixture.set(ReportInputs::BasalMetabolicRate, QString::fromLatin1(c.rate));
        EXPECT_EQ(deep(fixture).value("baselMetabolicRateType"), QString::fromLatin1(c.type)) << c.rate;
    }

    ReportFixture fixture;
    fixture.set(ReportInputs::BodyAge, "30.0");
    EXPECT_EQ(deep(fixture, 30).value("bodyAgeType"), "2");
    fixture.set(ReportInputs::BodyAge, "29.0");
    EXPECT_EQ(deep(fixture, 30).value("bodyAgeType"), "1");
    fixture.set(ReportInputs::BodyAge, "9.0");
    EXPECT_EQ(deep(fixture, 10).value("bodyAgeType"), "1");
    fixture.set(ReportInputs::BodyAge, "31.0");
    EXPECT_EQ(deep(fixture, 30).value("bodyAgeType"), "2");
}

TEST(DeepAssessmentValuesTest, ScoreLevelsAndTexts)
{
    const struct {
        const char* score;
        const char* healthScore;
        const char* level;
    } cases[] = {{"90.0", "90.0", "0"}, {"89.9", "89.9", "1"}, {"60.0", "60.0", "2"},
                 {"59.9", "59.9", "3"}, {"85.30", "85.3", "1"}, {"0", "0.0", "3"}};
    for (const auto& c : cases) {
        ReportFixture fixture;
        fixture.score = QString::fromLatin1(c.score);
        const ResultDic result = deep(fixture);
        EXPECT_EQ(result.value("healthScore"), QString::fromLatin1(c.healthScore)) << c.score;
        EXPECT_EQ(result.value("healthLevel"), QString::fromLatin1(c.level)) << c.score;
    }
}

TEST(DeepAssessmentValuesTest, PlainValuesBodyTypeAndMuscleMass)
{
    ReportFixture fixture;
    fixture.set(ReportInputs::Weight, "80.00")
        .set(ReportInputs::BMI, "26.1")
        .set(ReportInputs::BodyFat, "25.0")
        .set(ReportInputs::Bone, "3.0")
        .set(ReportInputs::Sinew, "0.0")
        .set(ReportInputs::Protein, "15.0");

    const ResultDic result = deep(fixture);

    EXPECT_EQ(result.value("weight"), "80.0");
    EXPECT_EQ(result.value("bodyfat"), "25.0");
    EXPECT_EQ(result.value("muscle"), "52.0");
    EXPECT_EQ(result.value("muscleMass"), "57.0") << "weight less fat mass less bone";
    EXPECT_EQ(result.value("bodyType"), "7") << "partly fat with a high BMI";
    EXPECT_EQ(result.value("proteinType"), "0");

    fixture.set(ReportInputs::Sinew, "50.2").set(ReportInputs::Protein, "16.0").set(ReportInputs::Weight, "65.25");
    const ResultDic measured = deep(fixture);
    EXPECT_EQ(measured.value("muscleMass"), "50.2");
    EXPECT_EQ(measured.value("proteinType"), "1");
    EXPECT_EQ(measured.value("weight"), "65.25");
}

TEST(DeepAssessmentValuesTest, EachBodyTypeLandsOnTheCellCarryingItsName)
{
    const int cells[] = {-1, 0, 8, 6, 4, 3, 2, 1, 7, 5};
    for (int type = 1; type <= 9; ++type)
        EXPECT_EQ(DeepAssessmentValues::bodyTypeCell(type), cells[type]) << type;
    EXPECT_EQ(DeepAssessmentValues::bodyTypeCell(0), 0);
    EXPECT_EQ(DeepAssessmentValues::bodyTypeCell(10), 0);
}

} // namespace
