#include "profile/GoalRecord.h"

#include "support/QtPrinters.h"
#include "ui/Localizable.h"

#include <gtest/gtest.h>

namespace {

QString text(const char* key)
{
    return Localizable::text(QLatin1String(key));
}

TEST(GoalRecordTest, NoGoalStoredReadsAsZeroWithEmptyDateAndStart)
{
    for (const QVariantMap& row : {QVariantMap{}, QVariantMap{{"weight_goal", "0.0"}, {"weight_goal_date", "2027-01-01"},
                                                             {"current_goal_weight", "70.0"}},
                                   QVariantMap{{"weight_goal", ""}}}) {
        const GoalRecord goal = GoalRecord::fromUserRow(row, "65.0");
        EXPECT_EQ(goal.goalWeight, "0");
        EXPECT_TRUE(goal.goalDate.isEmpty());
        EXPECT_TRUE(goal.startWeight.isEmpty());
        EXPECT_FALSE(goal.oldVersionGoal);
    }
}

TEST(GoalRecordTest, GoalWithoutStartWeightStartsAtTheCurrentWeight)
{
    for (const char* start : {"", "0.0"}) {
        const GoalRecord goal = GoalRecord::fromUserRow(
            {{"weight_goal", "60"}, {"weight_goal_date", "2027-01-01"}, {"current_goal_weight", start}}, "65.0");
        EXPECT_EQ(goal.startWeight, "65.0") << start;
        EXPECT_TRUE(goal.oldVersionGoal) << start;
    }
    const GoalRecord kept = GoalRecord::fromUserRow({{"weight_goal", "60"}, {"current_goal_weight", "70.0"}}, "65.0");
    EXPECT_EQ(kept.startWeight, "70.0");
    EXPECT_FALSE(kept.oldVersionGoal);
    EXPECT_EQ(kept.goalDate, "0") << "a missing date reads as 0";
}

TEST(GoalRecordTest, RowTextsForNoGoalTodayPassedAndAhead)
{
    const QDate today(2026, 12, 13);
    EXPECT_EQ(GoalRecord::weightDetail("0"), text("SetGoalViewController_setGoal"));
    EXPECT_EQ(GoalRecord::weightDetail("60"), text("SetGoalViewController_goalweight") + "60kg");
    EXPECT_EQ(GoalRecord::dateDetail("", false, today), text("SetGoalViewController_noGoaldate"));
    EXPECT_EQ(GoalRecord::dateDetail("0", false, today), text("SetGoalViewController_noGoaldate"));
    EXPECT_EQ(GoalRecord::dateDetail("2026-12-12", false, today), text("SetGoalViewController_passedGoaldate"));
    EXPECT_EQ(GoalRecord::dateDetail("2026-12-13", false, today),
              text("SetGoalViewController_goalDate") + "2026-12-13"
                  + text("SetGoalViewController_distanceDate").replace("%d", "0"));
    EXPECT_TRUE(GoalRecord::dateDetail("2027-01-12", false, today).endsWith(
        text("SetGoalViewController_distanceDate").replace("%d", "30")));
    EXPECT_EQ(GoalRecord::dateDetail("2027-01-12", true, today), text("SetGoalViewController_goalOver"));
}

TEST(GoalRecordTest, DaysCountCalendarDaysAcrossTheSpringClockChange)
{
    EXPECT_EQ(GoalRecord::daysFromToday("2027-03-29", QDate(2027, 3, 27)), 2);
    EXPECT_EQ(GoalRecord::daysFromToday("not a date", QDate(2027, 3, 27)), 0);
}

TEST(GoalRecordTest, SaveParamsStartTheGoalAtTheCurrentWeight)
{
    const QVariantMap user{{"id", "1"}, {"serverID", "812"}, {"weight_goal", "58"}};
    const QVariantMap params = GoalRecord::saveParams(user, "60", "2027-01-01", "65", "owner-session");
    EXPECT_EQ(params.value("id"), "1");
    EXPECT_EQ(params.value("serverID"), "812");
    EXPECT_EQ(params.value("weight_goal"), "60");
    EXPECT_EQ(params.value("weight_goal_date"), "2027-01-01");
    EXPECT_EQ(params.value("current_goal_weight"), "65.0");
    EXPECT_EQ(params.value("terminal_user_session_key"), "owner-session");
}

} // namespace
