// The status and ranking sentence under the rings: case order, age and fat-rate gates, bands.
#include "measure/RankingCase.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using C = RankingCase::Case;

RankingCase::Input adult(double ranking, double fatRate = 20, int type = 0)
{
    RankingCase::Input in;
    in.age = 30;
    in.fatRate = fatRate;
    in.ranking = ranking;
    in.type = type;
    in.hasStoredMeasurement = true;
    in.hip = 80;
    return in;
}

} // namespace

TEST(RankingCaseTest, CaseOrderFromVisitorToRanking)
{
    struct Case { const char* name; RankingCase::Input in; C expected; const char* headline; };
    RankingCase::Input visitor = adult(55, 20, 2);
    visitor.visitor = true;
    RankingCase::Input child = adult(55);
    child.age = 10;
    RankingCase::Input teen11 = adult(55);
    teen11.age = 11;
    RankingCase::Input teen17 = adult(55);
    teen17.age = 17;
    RankingCase::Input youngAwaited = adult(55, 20, 1);
    youngAwaited.age = 5;
    const Case cases[] = {
        {"visitor wins over every type", visitor, C::B1, "warm_alert"},
        {"awaited", adult(55, 20, 1), C::B2, "DetectionViewController_wait"},
        {"type wins over age", youngAwaited, C::B2, "DetectionViewController_wait"},
        {"failed", adult(55, 20, 2), C::B3, "DetectionViewController_sorry"},
        {"visitor type for a member", adult(55, 20, 3), C::B4, "DetectionViewController_alertFromBao"},
        {"age 10", child, C::B5, "warm_alert"},
        {"age 11", teen11, C::B6, "warm_alert"},
        {"age 17", teen17, C::B6, "warm_alert"},
        {"type 4 as 0", adult(55, 20, 4), C::B8f, "DetectionViewController_youAreGood"},
        {"type 7 as 0", adult(55, 20, 7), C::B8f, "DetectionViewController_youAreGood"},
        {"type -1 as 0", adult(55, 20, -1), C::B8f, "DetectionViewController_youAreGood"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RankingCase r = RankingCase::decide(c.in);
        EXPECT_EQ(r.kind, c.expected);
        EXPECT_EQ(r.headline, QString::fromUtf8(c.headline));
        EXPECT_FALSE(r.showBabyPanel);
    }
}

TEST(RankingCaseTest, BandsChosenOnTheUnroundedRanking)
{
    struct Case { double ranking; C expected; const char* figure; const char* line2; };
    const Case cases[] = {
        {19.99, C::B8c, "20.0%", "DetectionViewController_changeStyle"},
        {20, C::B8d, "20.0%", "DetectionViewController_closeDoor"},
        {40, C::B8e, "40.0%", "DetectionViewController_upKit"},
        {49.96, C::B8e, "50.0%", "DetectionViewController_upKit"},
        {50, C::B8f, "50.0%", "DetectionViewController_stronger"},
        {60, C::B8g, "60.0%", "DetectionViewController_continueDo"},
        {70, C::B8h, "70.0%", "DetectionViewController_GodLike"},
        {80, C::B8i, "80.0%", "DetectionViewController_buyMe"},
        {90, C::B8j, "90.0%", "DetectionViewController_hollyShit"},
        {100, C::B8j, "100.0%", "DetectionViewController_hollyShit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranking);
        const RankingCase r = RankingCase::decide(adult(c.ranking));
        EXPECT_EQ(r.kind, c.expected);
        EXPECT_EQ(r.figure, QString::fromUtf8(c.figure));
        EXPECT_EQ(r.figureFrame, RankingCase::FigureFrame::Percentage);
        EXPECT_EQ(r.line2.text, QString::fromUtf8(c.line2));
        EXPECT_EQ(r.line1.x, 35);
        EXPECT_EQ(r.line1.text, c.ranking < 50 ? QStringLiteral("DetectionViewController_onlyKit")
                                                : QStringLiteral("DetectionViewController_goodKit"));
        EXPECT_TRUE(r.figureShrinks);
    }
}

TEST(RankingCaseTest, NegativeOrNonFiniteRankingIsNoRanking)
{
    const double none[] = {0, -1, -0.01, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double ranking : none) {
        SCOPED_TRACE(ranking);
        RankingCase::Input withStored = adult(ranking);
        EXPECT_EQ(RankingCase::decide(withStored).kind, C::B8a);
        EXPECT_EQ(RankingCase::decide(withStored).line1.text, QStringLiteral("DetectionViewController_uploadFail"));
        RankingCase::Input first = adult(ranking);
        first.hasStoredMeasurement = false;
        const RankingCase r = RankingCase::decide(first);
        EXPECT_EQ(r.kind, C::B8b);
        EXPECT_EQ(r.figure, QStringLiteral(""));
        EXPECT_EQ(r.figureFrame, RankingCase::FigureFrame::Kept);
        EXPECT_TRUE(r.line2.text.isEmpty());
        EXPECT_LT(r.line2.x, 0);  // frame kept
    }
}

TEST(RankingCaseTest, FatRateTooLowToShow)
{
    struct Case { const char* name; double fat; bool stored; int storedType; C expected; const char* line1; };
    const Case cases[] = {
        {"exactly 5 is not zero", 5.0, true, 0, C::B7d, "DetectionViewController_errorStyle_1"},
        {"negative", -3, true, 0, C::B7d, "DetectionViewController_errorStyle_1"},
        {"zero from a body-fat scale", 0.05, true, 3, C::B7a, "您的脂肪率已超过最小限制"},
        {"zero from manual entry", -0.05, true, -1, C::B7a, "您的脂肪率已超过最小限制"},
        {"zero from another scale", 0, true, 1, C::B7b, "DetectionViewController_errorStyle_1"},
        {"zero and nothing stored", 0, false, 0, C::B7c, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RankingCase::Input in = adult(30, c.fat);
        in.hasStoredMeasurement = c.stored;
        in.storedScaleType = c.storedType;
        const RankingCase r = RankingCase::decide(in);
        EXPECT_EQ(r.kind, c.expected);
        EXPECT_EQ(r.headline, QStringLiteral("warm_alert"));
        EXPECT_EQ(r.line1.text, c.line1 ? QString::fromUtf8(c.line1) : QString());
        EXPECT_EQ(r.lineFontSize, 18);
    }
    EXPECT_EQ(RankingCase::decide(adult(30, 5.01)).kind, C::B8d);
}

TEST(RankingCaseTest, WaistAndHipLinesThenTheWelcome)
{
    RankingCase::Input noHip = adult(30, 3);
    noHip.hip = 0;
    noHip.screenScaleType = 3;
    RankingCase r = RankingCase::decide(noHip);
    EXPECT_TRUE(r.waistHipLines);
    EXPECT_EQ(r.lineFontSize, 17);
    EXPECT_EQ(r.line1.text, QStringLiteral("需要设置腰臀围才能估算脂肪率等指标，"));
    EXPECT_EQ(r.line2.text, QStringLiteral("请点击左上角头像设置您的腰臀围。"));

    noHip.screenScaleType = 1;
    EXPECT_FALSE(RankingCase::decide(noHip).waistHipLines);

    RankingCase::Input newcomer = adult(0, 0);
    newcomer.hasStoredMeasurement = false;
    r = RankingCase::decide(newcomer);
    EXPECT_TRUE(r.welcome);
    EXPECT_EQ(r.headline, QStringLiteral("DetectionViewController_welcome"));
    EXPECT_EQ(r.line1.text, QStringLiteral("DetectionViewController_pleaseStand"));
}

TEST(RankingCaseTest, BabyCases)
{
    struct Case { const char* name; int month; bool stored; bool reachable; C expected; };
    const Case cases[] = {
        {"three years", 36, true, true, C::A1},
        {"stored measurement", 12, true, false, C::A2},
        {"first weighing online", 12, false, true, C::A3},
        {"first weighing offline", 12, false, false, C::A4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RankingCase::Input in;
        in.baby = true;
        in.type = 3;  // a baby is never the visitor case
        in.monthAge = c.month;
        in.hasStoredMeasurement = c.stored;
        in.reachable = c.reachable;
        const RankingCase r = RankingCase::decide(in);
        EXPECT_EQ(r.kind, c.expected);
        // The panel and the status lines share their rows: only one of them is shown.
        EXPECT_EQ(r.showBabyPanel, c.expected == C::A2);
        EXPECT_EQ(r.hideStatusLabels, c.expected == C::A2);
    }
}
