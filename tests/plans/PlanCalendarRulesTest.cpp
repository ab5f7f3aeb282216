#include "plans/rules/PlanCalendar.h"
#include "plans/rules/PlanDecimal.h"

#include <gtest/gtest.h>

namespace {

QVariantMap dayRecord(int day, const QVariant& expectIntake, const QVariant& actualIntake, const QVariant& expectConsume,
                      const QVariant& actualConsume)
{
    return {{QStringLiteral("position_of_day"), day},
            {QStringLiteral("expect_intake_value"), expectIntake},
            {QStringLiteral("actual_intake_value"), actualIntake},
            {QStringLiteral("expect_consume_value"), expectConsume},
            {QStringLiteral("actual_consume_value"), actualConsume}};
}

QVariantMap weighed(int day, const QVariant& weight, const QVariant& bodyfat)
{
    return {{QStringLiteral("position_of_day"), day}, {QStringLiteral("weight"), weight}, {QStringLiteral("bodyfat"), bodyfat}};
}

TEST(PlanCalendarGrid, DayOneOnASundayFillsThreeRowsAndOnASaturdayNeedsAFourth)
{
    const PlanCalendar sunday(QDate(2026, 12, 6), {});
    EXPECT_EQ(sunday.offset(), 0);
    EXPECT_FALSE(sunday.hasFourthRow());
    EXPECT_EQ(sunday.cell(0).row, 0);
    EXPECT_EQ(sunday.cell(0).column, 0);
    EXPECT_EQ(sunday.cell(20).row, 2);
    EXPECT_EQ(sunday.cell(20).column, 6);

    const PlanCalendar saturday(QDate(2026, 12, 12), {});
    EXPECT_EQ(saturday.offset(), 6);
    EXPECT_TRUE(saturday.hasFourthRow());
    struct Where { int index, row, column; };
    for (const Where& where : {Where{0, 0, 6}, Where{1, 1, 0}, Where{14, 2, 6}, Where{15, 3, 0}, Where{20, 3, 5}}) {
        SCOPED_TRACE(where.index);
        EXPECT_EQ(saturday.cell(where.index).row, where.row);
        EXPECT_EQ(saturday.cell(where.index).column, where.column);
    }
}

TEST(PlanCalendarGrid, DaysAreCalendarDaysAcrossClockChanges)
{
    // Day 1 on the last Sunday of October: 21 different dates, one per day.
    const PlanCalendar autumn(QDate(2024, 10, 27), {});
    QSet<QString> keys;
    for (int index = 0; index < 21; ++index)
        keys.insert(autumn.key(index));
    EXPECT_EQ(keys.size(), 21);
    EXPECT_EQ(autumn.key(1), QStringLiteral("2024-10-28"));
    EXPECT_EQ(autumn.key(20), QStringLiteral("2024-11-16"));
    // The spring night is 23 hours long and still one day.
    EXPECT_EQ(PlanCalendarRules::planAge(QDate(2024, 3, 31), QDate(2024, 4, 1)), 1);
}

TEST(PlanCalendarMarks, OnlyARecordedDayAtMostHundredOverThePlanIsDone)
{
    struct Case { const char* name; QVariantMap record; bool done; };
    const Case cases[] = {
        {"both actuals 0", dayRecord(1, 1800, 0, 300, 0), false},
        {"excess exactly 100", dayRecord(1, 1800, 1900, 300, 300), true},
        {"excess 100.5", dayRecord(1, 1800, QStringLiteral("1900.5"), 300, 300), false},
        {"100 as decimals a float would push over", dayRecord(1, QStringLiteral("50.3"), QStringLiteral("150.3"), 0, 0), true},
        {"100 from numbers", dayRecord(1, 50.3, 150.3, 0, 0), true},
        {"eating more made good by exercise", dayRecord(1, 1800, 2100, 300, 550), true},
        {"only exercise recorded", dayRecord(1, 1800, 0, 300, 10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanCalendar calendar(QDate(2026, 12, 1), {c.record});
        EXPECT_EQ(calendar.isDone(0), c.done);
    }
    const PlanCalendar empty(QDate(2026, 12, 1), {});
    EXPECT_FALSE(empty.isDone(0));
}

TEST(PlanCalendarMarks, LaterRecordOfADayWinsAndDaysOutsideThePlanAreIgnored)
{
    const PlanCalendar calendar(QDate(2026, 12, 1),
                                {dayRecord(3, 1800, 0, 0, 0), dayRecord(3, 1800, 1800, 0, 0), dayRecord(0, 1800, 1800, 0, 0),
                                 dayRecord(22, 1800, 1800, 0, 0), dayRecord(-4, 1, 1, 1, 1)});
    EXPECT_TRUE(calendar.isDone(2));
    for (int index = 0; index < 21; ++index) {
        if (index != 2)
            EXPECT_FALSE(calendar.record(index).has_value()) << index;
    }
}

TEST(PlanCalendarMarks, StatesCompareDaysWithToday)
{
    const PlanCalendar calendar(QDate(2026, 12, 1), {});
    const QDate today(2026, 12, 3);
    EXPECT_EQ(calendar.state(1, today), PlanCalendar::DayState::Past);
    EXPECT_EQ(calendar.state(2, today), PlanCalendar::DayState::Today);
    EXPECT_EQ(calendar.state(3, today), PlanCalendar::DayState::Future);
}

TEST(PlanCalendarTaps, PastDaysOfAStageThatIsOverOpenItsReport)
{
    using Action = PlanCalendarRules::Tap::Action;
    struct Case { int planAge; int index; Action action; int phaseType; };
    const Case cases[] = {
        // The day before day 1: tomorrow is day 1, day 2 is too far.
        {-1, 0, Action::LoadDay, 0}, {-1, 1, Action::Refuse, 0},
        // Today is day 8.
        {7, 0, Action::Report, 1}, {7, 6, Action::Report, 1}, {7, 7, Action::LoadDay, 0},
        {7, 8, Action::LoadDay, 0}, {7, 9, Action::Refuse, 0},
        // Today is day 15.
        {14, 3, Action::Report, 1}, {14, 7, Action::Report, 2}, {14, 13, Action::Report, 2},
        {14, 14, Action::LoadDay, 0}, {14, 15, Action::LoadDay, 0}, {14, 16, Action::Refuse, 0},
        // Today is day 6: the first stage is still running.
        {5, 2, Action::LoadDay, 0},
        // The plan is over.
        {21, 0, Action::Report, 3}, {21, 20, Action::Report, 3}, {40, 10, Action::Report, 3},
    };
    const QDate firstDay(2026, 11, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.planAge << " index " << c.index);
        const PlanCalendarRules::Tap tap = PlanCalendarRules::tap(c.index, firstDay, firstDay.addDays(c.planAge));
        EXPECT_EQ(tap.action, c.action);
        EXPECT_EQ(tap.phaseType, c.phaseType);
    }
}

TEST(PlanCalendarGoal, PlannedLossOrLessFatAtTheSameWeight)
{
    struct Case { const char* name; double intent; QVariantList records; bool reached; };
    const Case cases[] = {
        {"lost as planned", 2.0, {weighed(1, 70.0, 25), weighed(21, 68.0, 25)}, true},
        {"0.1 short", 2.0, {weighed(1, 70.0, 25), weighed(21, 68.1, 25)}, false},
        {"as decimals", 2.0, {weighed(1, QStringLiteral("62.0"), 25), weighed(21, QStringLiteral("60.0"), 25)}, true},
        {"float-read intent", double(2.1f), {weighed(1, 70.1f, 25), weighed(21, 68.0f, 25)}, true},
        {"no plan, less fat", 0, {weighed(1, 70.0, 25.0), weighed(21, 70.0, 24.9)}, true},
        {"no plan, same fat", 0, {weighed(1, 70.0, 25.0), weighed(21, 70.0, 25.0)}, false},
        {"no plan, heavier", 0, {weighed(1, 60.0, 25.0), weighed(21, 60.1, 24.5)}, false},
        {"no records", 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlanSteps::goalReached(PlanSteps::fromList(c.records), PlanDecimal::fromVariant(float(c.intent))), c.reached);
    }
}

TEST(PlanCalendarTexts, QuitUntilTheLastDayThenStartANewPlan)
{
    EXPECT_EQ(PlanCalendarRules::quitOrFinishTitle(-1), QStringLiteral("退出计划"));
    EXPECT_EQ(PlanCalendarRules::quitOrFinishTitle(20), QStringLiteral("退出计划"));
    EXPECT_EQ(PlanCalendarRules::quitOrFinishTitle(21), QStringLiteral("启动新计划"));

    struct Case { int age; bool goal; int firstRow; const char* firstLine; };
    const Case cases[] = {
        {-1, false, 0, "    21天变型记将会在您开启计划的次日开始执行"}, {0, false, 0, "我们进入了第一个阶段"},
        {6, false, 0, "我们进入了第一个阶段"}, {7, false, 0, "我们进入了第二个阶段"},
        {20, false, 1, "我们进入了最后一个阶段了"}, {21, true, 1, "    恭喜您，在您的努力下，我们终于完成了目标"},
        {21, false, 1, "    目标没有达到，可能存在很多因素，不过我们"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        const PlanCalendarRules::Description text = PlanCalendarRules::description(c.age, c.goal);
        EXPECT_EQ(text.firstRow, c.firstRow);
        EXPECT_TRUE(text.text.startsWith(QString::fromUtf8(c.firstLine))) << qPrintable(text.text);
    }
}

TEST(PlanDecimalReading, TextsAndNumbersKeepTheirDecimals)
{
    struct Case { QVariant value; qint64 millionths; };
    const Case cases[] = {
        {QStringLiteral("100.5"), 100500000}, {QStringLiteral(" -2.25kg"), -2250000}, {QStringLiteral("abc"), 0},
        {QVariant(), 0}, {150.3, 150300000}, {QVariant(68.1f), 68100000}, {42, 42000000},
        {QStringLiteral("0.0000005"), 1}
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(PlanDecimal::fromVariant(c.value).millionths(), c.millionths);
    }
}

} // namespace
