#include "reports/IndicatorExplanation.h"
#include "reports/IndicatorJudging.h"
#include "ui/Localizable.h"
#include "ReportFixtures.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QString text(const char* key)
{
    return Localizable::text(QLatin1String(key));
}

// The bounds a man's report compares with, written the way the judging keeps them.
IndicatorTexts manBounds()
{
    IndicatorTexts t;
    t.weightPartLowMin = "053.20";
    t.weightStandardMin = "059.85";
    t.weightStandardMax = "073.15";
    t.weightPartHighMax = "079.80";
    t.bmiStandardMin = "18.5";
    t.bmiStandardMax = "25.0";
    t.fatRateStandardMin = "11.0";
    t.fatRateStandardMax = "21.0";
    t.fatRatePartFatMax = "26.0";
    t.skeletalMuscleStandardMin = "49.0";
    t.skeletalMuscleStandardMax = "59.0";
    t.visceralFatLevelStandardMax = "09.0";
    t.visceralFatLevelPartHighMax = "14.0";
    t.proteinStandardMin = "16.0";
    t.proteinStandardMax = "20.0";
    t.muscleMassStandardMin = "49.4";
    t.waistHipRatioMax = "0.90";
    return t;
}

struct ExplainedBandCase
{
    const char* name;
    const char* key;
    std::function<void(IndicatorTexts&)> value;
    const char* textKey;
    const char* closingKey;
    const char* mark;
    int offset;
    bool centred;
};

void PrintTo(const ExplainedBandCase& c, std::ostream* os) { *os << c.name; }

class ExplanationBandTest : public ::testing::TestWithParam<ExplainedBandCase>
{
};

TEST_P(ExplanationBandTest, PicksTextAndMarkByTheValuesBand)
{
    const ExplainedBandCase& c = GetParam();
    IndicatorTexts t = manBounds();
    c.value(t);
    const ExplanationPanel panel = IndicatorExplanation::panelFor(QLatin1String(c.key), t, true);
    EXPECT_EQ(panel.text, text(c.textKey) + (c.closingKey ? text(c.closingKey) : QString()));
    EXPECT_EQ(panel.markImage(), QStringLiteral("analysisReport_gradeMark_%1.png").arg(QLatin1String(c.mark)));
    EXPECT_EQ(panel.markOffset, c.offset);
    EXPECT_EQ(panel.centred, c.centred);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, ExplanationBandTest,
    ::testing::Values(
        // Bounds of the standard band count as standard; the part bounds belong to the part bands.
        ExplainedBandCase{"weight at standard min", "weight", [](auto& t) { t.weight = t.weightStandardMin; },
                 "AnalysisReportViewController_standadWeight", nullptr, "green", 0, false},
        ExplainedBandCase{"weight at standard max", "weight", [](auto& t) { t.weight = t.weightStandardMax; },
                 "AnalysisReportViewController_standadWeight", nullptr, "green", 0, false},
        ExplainedBandCase{"weight at part low min", "weight", [](auto& t) { t.weight = t.weightPartLowMin; },
                 "AnalysisReportViewController_littleWeight", nullptr, "lightBlue", -50, false},
        ExplainedBandCase{"weight below part low", "weight", [](auto& t) { t.weight = "050.00"; },
                 "AnalysisReportViewController_lessWeight", nullptr, "purple", -100, false},
        ExplainedBandCase{"weight at part high max", "weight", [](auto& t) { t.weight = t.weightPartHighMax; },
                 "AnalysisReportViewController_bigWeight", nullptr, "yellow", 50, false},
        // Six characters: as text it would sort below every bound and read as under-weight.
        ExplainedBandCase{"weight of 105.20 kg", "weight", [](auto& t) { t.weight = "105.20"; },
                 "AnalysisReportViewController_moreWeight", nullptr, "red", 100, false},
        ExplainedBandCase{"BMI above max", "BMI", [](auto& t) { t.bmi = "25.1"; }, "AnalysisReportViewController_lessBMI",
                 "AnalysisReportViewController_BMI", "yellow", 50, false},
        ExplainedBandCase{"BMI at min", "BMI", [](auto& t) { t.bmi = "18.5"; }, "AnalysisReportViewController_standadBMI_male",
                 "AnalysisReportViewController_BMI", "green", 0, false},
        ExplainedBandCase{"BMI low", "BMI", [](auto& t) { t.bmi = "09.8"; }, "AnalysisReportViewController_littleBMI",
                 "AnalysisReportViewController_BMI", "purple", -50, false},
        ExplainedBandCase{"body fat standard", "fatRate", [](auto& t) { t.fatRate = "21.0"; },
                 "AnalysisReportViewController_standadBodyfat", nullptr, "green", -25, false},
        ExplainedBandCase{"body fat low", "fatRate", [](auto& t) { t.fatRate = "10.9"; },
                 "AnalysisReportViewController_littleBodyfat", nullptr, "purple", -75, false},
        ExplainedBandCase{"body fat at part fat max", "fatRate", [](auto& t) { t.fatRate = "26.0"; },
                 "AnalysisReportViewController_bigBodyfat", nullptr, "yellow", 25, false},
        ExplainedBandCase{"body fat obese", "fatRate", [](auto& t) { t.fatRate = "26.1"; },
                 "AnalysisReportViewController_moreBodyfat", nullptr, "red", 75, false},
        ExplainedBandCase{"skeletal muscle standard", "skeletalMuscle", [](auto& t) { t.skeletalMuscle = "59.0"; },
                 "AnalysisReportViewController_standadBonemuscle", "AnalysisReportViewController_Bonemuscle", "green", 0,
                 true},
        ExplainedBandCase{"visceral fat 7.5", "visceralFatLevel", [](auto& t) { t.visceralFatLevel = "07.5"; },
                 "AnalysisReportViewController_standadVisFat", nullptr, "green", -50, true},
        ExplainedBandCase{"visceral fat 8.0", "visceralFatLevel", [](auto& t) { t.visceralFatLevel = "08.0"; },
                 "AnalysisReportViewController_littleVisFat", nullptr, "green", -50, false},
        ExplainedBandCase{"visceral fat 9.0", "visceralFatLevel", [](auto& t) { t.visceralFatLevel = "09.0"; },
                 "AnalysisReportViewController_littleVisFat", nullptr, "green", -50, false},
        ExplainedBandCase{"visceral fat 9.5", "visceralFatLevel", [](auto& t) { t.visceralFatLevel = "09.5"; },
                 "AnalysisReportViewController_moreVisFat", nullptr, "yellow", 0, false},
        ExplainedBandCase{"visceral fat 14.5", "visceralFatLevel", [](auto& t) { t.visceralFatLevel = "14.5"; },
                 "AnalysisReportViewController_mostVisFat", nullptr, "red", 50, false},
        ExplainedBandCase{"protein standard", "protein", [](auto& t) { t.protein = "16.0"; },
                 "AnalysisReportViewController_standandProtein", "AnalysisReportViewController_Protein", "green", 0, true},
        ExplainedBandCase{"muscle mass at min", "muscleMass", [](auto& t) { t.muscleMass = "49.4"; },
                 "AnalysisReportViewController_standandMuscle", "AnalysisReportViewController_Muscle", "green", 25, true},
        ExplainedBandCase{"muscle mass below", "muscleMass", [](auto& t) { t.muscleMass = "49.3"; },
                 "AnalysisReportViewController_littleMuscle", "AnalysisReportViewController_Muscle", "yellow", -25,
                 true}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(IndicatorExplanationTest, PanelLayoutByIndicator)
{
    struct Case {
        const char* key;
        int height;
        const char* bar;
        int width;
        int bands;
        QRect textFrame;
        int fontSize;
    };
    const Case cases[] = {
        {"weight", 100, "analysisReport_gradeWeight.png", 250, 5, QRect(10, 50, 300, 50), 12},
        {"BMI", 150, "analysisReport_gradeThree.png", 150, 3, QRect(10, 50, 300, 100), 12},
        {"fatRate", 100, "analysisReport_gradeFatRate.png", 200, 4, QRect(10, 50, 300, 50), 12},
        {"skeletalMuscle", 150, "analysisReport_gradeThree.png", 150, 3, QRect(10, 50, 300, 100), 12},
        {"visceralFatLevel", 100, "analysisReport_gradeVisceralFat.png", 150, 3, QRect(10, 50, 300, 50), 12},
        {"protein", 150, "analysisReport_gradeThree.png", 150, 3, QRect(10, 50, 300, 100), 12},
        {"muscleMass", 130, "analysisReport_gradeTwo.png", 100, 2, QRect(10, 50, 300, 80), 12},
        {"waistHipRatio", 140, "analysisReport_gradeTwoWHR.png", 100, 2, QRect(10, 50, 300, 80), 13},
        {"basalMetabolicRate", 140, "", 0, 0, QRect(10, 25, 300, 100), 13},
        {"bodyAge", 100, "", 0, 0, QRect(10, 25, 300, 50), 15},
        {"toFatWeight", 100, "", 0, 0, QRect(10, 25, 300, 50), 13},
        {"bodyType", 100, "", 0, 0, QRect(150, 25, 160, 50), 13},
        {"somethingElse", 100, "", 0, 0, QRect(), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const ExplanationPanel panel = IndicatorExplanation::panelFor(QLatin1String(c.key), manBounds(), true);
        EXPECT_EQ(panel.height, c.height);
        EXPECT_EQ(panel.barImage, QLatin1String(c.bar));
        EXPECT_EQ(panel.barWidth, c.width);
        EXPECT_EQ(panel.bands, c.bands);
        EXPECT_EQ(panel.textFrame, c.textFrame);
        EXPECT_EQ(panel.fontSize, c.fontSize);
    }
    // An unknown row keeps the bare background: no text, no mark.
    const ExplanationPanel bare = IndicatorExplanation::panelFor("somethingElse", manBounds(), true);
    EXPECT_TRUE(bare.text.isEmpty());
    EXPECT_TRUE(bare.markImage().isEmpty());
}

TEST(IndicatorExplanationTest, WaistHipRatioPanel)
{
    IndicatorTexts t = manBounds();
    t.waistHipRatio = "10.00";
    ExplanationPanel panel = IndicatorExplanation::panelFor("waistHipRatio", t, true);
    EXPECT_TRUE(panel.markImage().isEmpty());
    EXPECT_TRUE(panel.unstandardReminder);
    EXPECT_EQ(panel.text, text("AnalysisReportViewController_noFatWeight"));

    t.waistHipRatio = "0.91";
    panel = IndicatorExplanation::panelFor("waistHipRatio", t, true);
    EXPECT_EQ(panel.mark, "yellow");
    EXPECT_EQ(panel.markOffset, 25);
    EXPECT_TRUE(panel.unstandardReminder);
    EXPECT_TRUE(panel.text.startsWith("您囤积的脂肪过多"));

    t.waistHipRatio = "0.90";
    panel = IndicatorExplanation::panelFor("waistHipRatio", t, true);
    EXPECT_EQ(panel.mark, "green");
    EXPECT_EQ(panel.markOffset, -25);
    EXPECT_FALSE(panel.unstandardReminder);
    EXPECT_TRUE(panel.text.contains("0.8左右"));
    t.waistHipRatioMax = "0.80";
    t.waistHipRatio = "0.75";
    EXPECT_TRUE(IndicatorExplanation::panelFor("waistHipRatio", t, false).text.contains("0.7左右"));
}

TEST(IndicatorExplanationTest, TextPanels)
{
    const struct {
        const char* standard;
        const char* shown;
    } rates[] = {{"0980.5", "980kcal"}, {"1520.3", "1520kcal"}, {"0098.0", "98kcal"}, {"0009.0", "9kcal"}};
    for (const auto& r : rates)
        EXPECT_EQ(IndicatorExplanation::standardMetabolicRateText(r.standard), r.shown) << r.standard;

    IndicatorTexts t = manBounds();
    t.basalMetabolicRateStandard = "1520.3";
    t.basalMetabolicRate = "1450.0";
    EXPECT_EQ(IndicatorExplanation::panelFor("basalMetabolicRate", t, true).text,
              text("AnalysisReportViewController_bmris") + "1520kcal" + text("AnalysisReportViewController_noStandandBMR")
                  + text("AnalysisReportViewController_BMR"));
    t.basalMetabolicRate = "1520.3";
    EXPECT_TRUE(IndicatorExplanation::panelFor("basalMetabolicRate", t, true)
                    .text.contains(text("AnalysisReportViewController_StandandBMR")));

    // The body age panel says the same whatever the age.
    t.bodyAge = "20.0";
    const QString young = IndicatorExplanation::panelFor("bodyAge", t, true).text;
    t.bodyAge = "70.0";
    EXPECT_EQ(IndicatorExplanation::panelFor("bodyAge", t, true).text, young);
    EXPECT_TRUE(IndicatorExplanation::panelFor("bodyAge", t, true).centred);
}

TEST(IndicatorExplanationTest, BodyTypeNamesPickFigureBadgeAndText)
{
    const struct {
        const char* name;
        const char* textKey;
        const char* figure;
        QColor badge;
    } types[] = {
        {"偏瘦型", "AnalysisReportViewController_fit", "analysisReport_leanType.png", QColor(151, 88, 160)},
        {"运动不足型", "AnalysisReportViewController_noSport", "analysisReport_lackMovementType.png", QColor(151, 88, 160)},
        {"隐形肥胖型", "AnalysisReportViewController_hiddenFat", "analysisReport_lnvisibleObesity.png", QColor(255, 192, 40)},
        {"偏瘦肌肉型", "AnalysisReportViewController_fitMuscle", "analysisReport_leanMuscleType.png", QColor(151, 88, 160)},
        {"标准型", "AnalysisReportViewController_standand", "analysisReport_standardType.png", QColor(89, 184, 23)},
        {"肥胖型", "AnalysisReportViewController_bigFat", "analysisReport_obesityType.png", QColor(255, 192, 40)},
        {"偏胖型", "AnalysisReportViewController_moreFat", "analysisReport_smallObesityType.png", QColor(255, 192, 40)},
        {"标准肌肉型", "AnalysisReportViewController_standandMuscleType", "analysisReport_standardTypeMuscle.png",
         QColor(89, 184, 23)},
        {"非常肌肉型", "AnalysisReportViewController_superMuscle", "analysisReport_veryMuscular.png", QColor(89, 184, 23)},
    };
    for (const auto& type : types) {
        IndicatorTexts t;
        t.bodyType = QString::fromUtf8(type.name);
        const ExplanationPanel panel = IndicatorExplanation::panelFor("bodyType", t, true);
        EXPECT_EQ(panel.text, text(type.textKey)) << type.name;
        EXPECT_EQ(panel.figureImage, type.figure) << type.name;
        EXPECT_EQ(panel.badgeColour, type.badge) << type.name;
    }
    IndicatorTexts unknown;
    unknown.bodyType = "未知";
    const ExplanationPanel panel = IndicatorExplanation::panelFor("bodyType", unknown, true);
    EXPECT_TRUE(panel.text.isEmpty());
    EXPECT_TRUE(panel.figureImage.isEmpty());
    EXPECT_FALSE(panel.badgeColour.isValid());
}

// A man of 105.20 kg is shown in the high weight and bone bands, not taken for a light one.
TEST(IndicatorExplanationTest, JudgedBoundsOfAHeavyManGiveTheHighBands)
{
    ReportFixture fixture;
    fixture.set(ReportInputs::Weight, "105.20").set(ReportInputs::Bone, "3.5");
    const IndicatorJudging judged(fixture.inputs().normalised(), 30);
    const ExplanationPanel weight = IndicatorExplanation::panelFor("weight", judged.texts(), true);
    EXPECT_EQ(weight.mark, "red");
    const ExplanationPanel bone = IndicatorExplanation::panelFor("boneMass", judged.texts(), true);
    EXPECT_EQ(judged.texts().boneMassStandardMin, "3.1");
    EXPECT_EQ(bone.mark, "yellow");
}

} // namespace
