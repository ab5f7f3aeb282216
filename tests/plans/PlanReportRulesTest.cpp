#include "plans/rules/PlanCalorieBars.h"
#include "plans/rules/PlanReportTexts.h"
#include "plans/rules/PlanStepRecord.h"

#include <gtest/gtest.h>

namespace {

QVariantMap energyDay(int day, const QVariant& expectIntake, const QVariant& actualIntake, const QVariant& expectConsume,
                      const QVariant& actualConsume)
{
    return {{QStringLiteral("position_of_day"), day},
            {QStringLiteral("expect_intake_value"), expectIntake},
            {QStringLiteral("actual_intake_value"), actualIntake},
            {QStringLiteral("expect_consume_value"), expectConsume},
            {QStringLiteral("actual_consume_value"), actualConsume}};
}

// `active` days from `firstDay` on, each with the given excess spread as extra intake.
QVariantList week(int firstDay, int active, int excessPerDay)
{
    QVariantList days;
    for (int day = firstDay; day < firstDay + 7; ++day) {
        if (day - firstDay < active)
            days.append(energyDay(day, 1800, 1800 + excessPerDay, 300, 300));
        else
            days.append(energyDay(day, 1800, 0, 300, 0));
    }
    return days;
}

TEST(PlanReportCounts, StagesCountTheirOwnDays)
{
    QVariantList plan = week(1, 7, 100);
    plan += week(8, 3, 0);
    EXPECT_EQ(PlanSteps::completedDays(PlanSteps::fromList(plan), 1), 7);
    EXPECT_EQ(PlanSteps::completedDays(PlanSteps::fromList(plan), 2), 3);
    EXPECT_EQ(PlanSteps::completedDays(PlanSteps::fromList(plan), 3), 10);
    EXPECT_EQ(PlanSteps::stageLength(2), 7);
    EXPECT_EQ(PlanSteps::stageLength(0), 21);

    // A day after the stage ends the scan, even when earlier days follow it.
    const QVariantList unordered{energyDay(1, 1800, 1800, 0, 0), energyDay(8, 1800, 1800, 0, 0), energyDay(2, 1800, 1800, 0, 0)};
    EXPECT_EQ(PlanSteps::completedDays(PlanSteps::fromList(unordered), 1), 1);
    const QVariantList edges{energyDay(1, 1800, 1900, 0, 0), energyDay(2, 1800, QStringLiteral("1900.5"), 0, 0)};
    EXPECT_EQ(PlanSteps::completedDays(PlanSteps::fromList(edges), 1), 1);
}

TEST(PlanReportCounts, TheDayLabelSitsOverTheBarsEnd)
{
    const QRectF bar(32.5, 100, 255, 18);
    const PlanReportTexts::CompletionBar full = PlanReportTexts::completionBar(bar, 7, 7);
    EXPECT_EQ(full.completed, QRectF(32.5, 100, 255, 18));
    EXPECT_EQ(full.dayLabel, QRectF(275.5, 98, 24, 24));
    EXPECT_EQ(full.dayText, QStringLiteral("7天"));
    const PlanReportTexts::CompletionBar twenty = PlanReportTexts::completionBar(bar, 20, 21);
    EXPECT_DOUBLE_EQ(twenty.dayLabel.x(), 32.5 + 255.0 * 20 / 21 - 12 - 6);
    EXPECT_EQ(twenty.dayText, QStringLiteral("20天"));
    EXPECT_DOUBLE_EQ(PlanReportTexts::completionBar(bar, 19, 21).dayLabel.x(), 32.5 + 255.0 * 19 / 21 - 12);
    EXPECT_EQ(PlanReportTexts::completionBar(bar, 0, 21).dayText, QStringLiteral("0天"));
}

TEST(PlanReportVerdicts, AStageGoesWellWithinSevenHundredOnSixActiveDays)
{
    struct Case { const char* name; QVariantList days; int phase; bool good; };
    const Case cases[] = {
        {"all seven on plan", week(1, 7, 0), 1, true},
        {"five active days", week(1, 5, 0), 1, false},
        {"six active days", week(1, 6, 0), 1, true},
        {"second stage passes the first over", week(1, 0, 0) + week(8, 6, 0), 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlanSteps::stageWentWell(PlanSteps::fromList(c.days), c.phase), c.good);
    }
    // Exactly 700 over on six active days, one day carrying it all.
    QVariantList seven = week(1, 6, 0);
    seven[0] = energyDay(1, 1800, 2500, 300, 300);
    EXPECT_TRUE(PlanSteps::stageWentWell(PlanSteps::fromList(seven), 1));
    seven[0] = energyDay(1, 1800, QStringLiteral("2500.1"), 300, 300);
    EXPECT_FALSE(PlanSteps::stageWentWell(PlanSteps::fromList(seven), 1));
    // Intake as planned, 900 planned exercise and 100 done: 800 over.
    QVariantList lazy;
    for (int day = 1; day <= 7; ++day)
        lazy.append(energyDay(day, 1800, 1800, day == 1 ? 900 : 0, day == 1 ? 100 : 0));
    EXPECT_FALSE(PlanSteps::stageWentWell(PlanSteps::fromList(lazy), 1));

    EXPECT_TRUE(PlanReportTexts::closingText(1, true, false).startsWith(QStringLiteral("恭喜您！本周")));
    EXPECT_TRUE(PlanReportTexts::closingText(2, false, true).startsWith(QStringLiteral("您偷懒了吗？")));
    EXPECT_TRUE(PlanReportTexts::closingText(3, false, true).startsWith(QStringLiteral("恭喜您，在您的努力与坚持下")));
    EXPECT_TRUE(PlanReportTexts::closingText(0, true, false).startsWith(QStringLiteral("目标没有达到")));
    EXPECT_EQ(PlanReportTexts::stageTitle(3, false), QStringLiteral("计划完成：目标未达成"));
    EXPECT_EQ(PlanReportTexts::stageTitle(0, true), QStringLiteral("计划完成：目标达成"));
    EXPECT_EQ(PlanReportTexts::stageTitle(2, true), QStringLiteral("第二阶段：持续"));
}

TEST(PlanReportBars, TallestIsSeventyAndKilojoulesKeepTheWholePart)
{
    PlanCalorieBars bars;
    bars.totals[PlanCalorieBars::ExpectIntake] = 200;
    bars.totals[PlanCalorieBars::ActualIntake] = 160;
    bars.totals[PlanCalorieBars::ExpectConsume] = 100;
    bars.totals[PlanCalorieBars::ActualConsume] = 80;
    struct Case { PlanCalorieBars::Bar bar; double height; const char* kcal; const char* kj; };
    const Case cases[] = {
        {PlanCalorieBars::ExpectIntake, 70, "200", "836"},
        {PlanCalorieBars::ActualIntake, 56, "160", "669"},
        {PlanCalorieBars::ExpectConsume, 35, "100", "418"},
        {PlanCalorieBars::ActualConsume, 28, "80", "334"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kcal);
        EXPECT_NEAR(bars.shown(c.bar, EnergyUnit::Kilocalories).height, c.height, 1e-9);
        EXPECT_EQ(bars.shown(c.bar, EnergyUnit::Kilocalories).label, QString::fromLatin1(c.kcal));
        EXPECT_EQ(bars.shown(c.bar, EnergyUnit::Kilojoules).label, QString::fromLatin1(c.kj));
    }
    bars.totals[PlanCalorieBars::ExpectIntake] = 0;
    EXPECT_EQ(bars.shown(PlanCalorieBars::ActualIntake, EnergyUnit::Kilocalories).height, 0);
    EXPECT_TRUE(bars.shown(PlanCalorieBars::ActualIntake, EnergyUnit::Kilocalories).label.isEmpty());
}

TEST(PlanReportBars, SumsTakeOnlyActiveDaysOfTheStage)
{
    const QVariantList days{energyDay(1, 1800, 1700, 300, 200), energyDay(2, 1800, 0, 300, 0),
                            energyDay(3, QStringLiteral("1800.9"), QStringLiteral("0.5"), 300, 0),
                            energyDay(8, 1800, 1800, 300, 300)};
    const PlanCalorieBars stage = PlanCalorieBars::forPhase(PlanSteps::fromList(days), 1);
    EXPECT_EQ(stage.totals[PlanCalorieBars::ExpectIntake], 1800);
    EXPECT_EQ(stage.totals[PlanCalorieBars::ActualIntake], 1700);
    EXPECT_EQ(stage.totals[PlanCalorieBars::ActualConsume], 200);
    EXPECT_EQ(PlanCalorieBars::forPhase(PlanSteps::fromList(days), 3).totals[PlanCalorieBars::ExpectIntake], 3600);
}

} // namespace
