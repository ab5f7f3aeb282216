#include "profile/GoalRunway.h"

#include <gtest/gtest.h>

namespace {

using Runner = GoalRunway::Runner;

struct BuildCase {
    const char* name;
    const char* goal;
    const char* start;
    const char* current;
    bool oldVersion;
    Runner runner;
    double runnerX;
    double startLabelX;
    const char* progressKey;
};

class GoalRunwayBuildTest : public ::testing::TestWithParam<BuildCase>
{
};

TEST_P(GoalRunwayBuildTest, PlacesRunnerStartLabelAndProgressText)
{
    const BuildCase& c = GetParam();
    const GoalRunway::Picture picture = GoalRunway::build(c.goal, c.current, c.start, c.oldVersion);
    EXPECT_EQ(picture.runner, c.runner);
    EXPECT_NEAR(picture.runnerX, c.runnerX, 0.01);
    EXPECT_NEAR(picture.startLabelX, c.startLabelX, 0.01);
    EXPECT_EQ(picture.progressKey, QString::fromLatin1(c.progressKey));
    EXPECT_EQ(picture.flagShown, c.runner != Runner::Reached);
}

INSTANTIATE_TEST_SUITE_P(
    Goals, GoalRunwayBuildTest,
    ::testing::Values(
        BuildCase{"NoGoal", "0", "", "65.0", false, Runner::Idle, 30, 30, ""},
        BuildCase{"LosingHalfWay", "60", "70.0", "65.0", false, Runner::Near, 193.4, 30.2,
                  "SetGoalViewController_nearProcess"},
        BuildCase{"LosingNoProgress", "60", "70.0", "70.0", false, Runner::Far, 30.2, 30.2,
                  "SetGoalViewController_noProcess"},
        BuildCase{"LosingWentUpPastTheLeftEnd", "60", "70.0", "72.0", false, Runner::Far, 30, 30.2,
                  "SetGoalViewController_farProcess"},
        BuildCase{"LosingReached", "60", "70.0", "59.5", false, Runner::Reached, 274.8, 30.2,
                  "SetGoalViewController_goalOverOld"},
        BuildCase{"ExactlyOnTheGoalIsReached", "60", "70.0", "60.0", false, Runner::Reached, 274.8, 30.2,
                  "SetGoalViewController_goalOverOld"},
        BuildCase{"Gaining", "55", "50.0", "52.0", false, Runner::Near, 213.8, 193.4,
                  "SetGoalViewController_nearProcess"},
        BuildCase{"GainingWentDown", "55", "50.0", "49.0", false, Runner::Far, 160.76, 193.4,
                  "SetGoalViewController_farProcess"},
        // Text comparison on the padded form: 105.0 is above 99.0, not below it.
        BuildCase{"ThreeDigitWeights", "99", "105.0", "100.0", false, Runner::Near, 275 - 40.8, 160.76,
                  "SetGoalViewController_nearProcess"},
        BuildCase{"OldGoalShowsNoProgressText", "60", "65.0", "65.0", true, Runner::Near, 193.4, 193.4, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GoalRunwayTest, DistanceRuleMeetsAtItsJointsAndStopsAtTheLeftEnd)
{
    EXPECT_DOUBLE_EQ(GoalRunway::centreX(0), 275);
    EXPECT_NEAR(GoalRunway::centreX(1), 234.2, 1e-9);
    EXPECT_NEAR(GoalRunway::centreX(3), 213.8, 1e-9);
    EXPECT_NEAR(GoalRunway::centreX(5), 193.4, 1e-9);
    EXPECT_NEAR(GoalRunway::centreX(10), 30.2, 1e-9);
    EXPECT_DOUBLE_EQ(GoalRunway::centreX(10.5), 30);
    EXPECT_DOUBLE_EQ(GoalRunway::centreX(40), 30);
}

TEST(GoalRunwayTest, ComparisonFormPadsToFiveCharactersAndComesBack)
{
    EXPECT_EQ(GoalRunway::comparisonForm("5.0"), "005.0");
    EXPECT_EQ(GoalRunway::comparisonForm("61.5"), "061.5");
    EXPECT_EQ(GoalRunway::comparisonForm("105.0"), "105.0");
    EXPECT_EQ(GoalRunway::comparisonForm("9.5"), "009.5");
    EXPECT_EQ(GoalRunway::withoutPadding("009.5"), "9.5");
    EXPECT_EQ(GoalRunway::withoutPadding("061.5"), "61.5");
    EXPECT_EQ(GoalRunway::withoutPadding("105.0"), "105.0");
}

TEST(GoalRunwayTest, RefreshStartsTheNewGoalAtTheCurrentWeightWithoutAReachedState)
{
    const GoalRunway::Picture onGoal = GoalRunway::refresh("60", "060.0");
    EXPECT_EQ(onGoal.runner, Runner::Near);
    EXPECT_DOUBLE_EQ(onGoal.runnerX, 275);
    EXPECT_TRUE(onGoal.flagShown);
    EXPECT_TRUE(onGoal.progressKey.isEmpty());

    const GoalRunway::Picture far = GoalRunway::refresh("60", "072.0");
    EXPECT_EQ(far.runner, Runner::Far);
    EXPECT_DOUBLE_EQ(far.runnerX, 30);
    EXPECT_DOUBLE_EQ(far.startLabelX, far.runnerX) << "the start label moves with the runner";
    EXPECT_EQ(GoalRunway::refresh("60", "057.0").runner, Runner::Near) << "below the goal counts the same way";
}

} // namespace
