#include "bench/support/RoundRatios.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// n rounds whose ratios climb evenly from 1.00 by 0.01.
std::vector<double> evenRounds(int n)
{
    std::vector<double> rounds;
    for (int i = 0; i < n; ++i)
        rounds.push_back(1.0 + 0.01 * i);
    return rounds;
}

}  // namespace

TEST(RoundRatiosTest, TheBandIsTheMiddleHalfUpToTwentyNineRoundsAndTheMediansIntervalBeyond)
{
    // The benchmarks' round counts (3 to 24) keep the verdicts they had.
    for (size_t n = 1; n <= 29; ++n)
        EXPECT_EQ(roundsLeftOutOfTheBand(n), (n - 1) / 4) << n << " rounds";
    // The median's 99 % interval by order statistics, as tables of the binomial give it.
    const struct {
        size_t rounds;
        size_t leftOut;
    } intervals[] = {{36, 9}, {48, 14}, {60, 19}, {72, 24}, {96, 34}, {120, 45}};
    for (const auto& c : intervals)
        EXPECT_EQ(roundsLeftOutOfTheBand(c.rounds), c.leftOut) << c.rounds << " rounds";
}

TEST(RoundRatiosTest, AGoalIsAtItsEdgeOnlyWithinTheBand)
{
    const struct {
        int rounds;
        double goal;
        const char* verdict;
    } cases[] = {
        // 24 rounds 1.00-1.23: the band is 1.05-1.18, as it always was.
        {24, 1.045, "MISSED"},
        {24, 1.055, "at its edge (6 of 24 rounds met)"},
        {24, 1.175, "at its edge (18 of 24 rounds met)"},
        {24, 1.185, "met"},
        // 96 rounds 1.00-1.95: the band is 1.34-1.61 where the middle half was 1.23-1.72.
        {96, 1.235, "MISSED"},
        {96, 1.335, "MISSED"},
        {96, 1.345, "at its edge (35 of 96 rounds met)"},
        {96, 1.605, "at its edge (61 of 96 rounds met)"},
        {96, 1.615, "met"},
        {96, 1.705, "met"},
        // Three rounds: anything between the lowest and the highest is at the edge.
        {3, 1.005, "at its edge (1 of 3 rounds met)"},
        {3, 1.025, "met"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verdictText(evenRounds(c.rounds), c.goal), c.verdict) << c.rounds << " rounds, goal " << c.goal;
}

TEST(RoundRatiosTest, AGoalThatIsALeastIsJudgedFromTheOtherSide)
{
    const std::vector<double> rounds = evenRounds(96);
    EXPECT_EQ(verdictText(rounds, 1.305, false), "met");
    EXPECT_EQ(verdictText(rounds, 1.505, false), "at its edge (45 of 96 rounds met)");
    EXPECT_EQ(verdictText(rounds, 1.655, false), "MISSED");
}
