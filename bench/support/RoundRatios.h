#pragma once

// The ratios of rounds in which a measured work and its floor ran in turns, the order switched
// every round, and the line that gives their verdict: the median round's ratio stands for the
// pair, so that a slow spell of a shared machine, which slows both sides of a round alike, moves
// no verdict. RatioReport gives the Google Benchmark cases theirs; benches that time by hand (a
// new process each time, idle programs) give theirs the same way.
#include "ShortMode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

struct RoundRatios {
    const char* clock = "real time";  // what the verdict is timed by
    std::vector<double> ratios;
    const char* otherClock = nullptr;  // shown beside it, when given
    std::vector<double> otherRatios;

    // One round: the measured work's time and its floor's, by each clock.
    void add(double measured, double floor, double otherMeasured = 0, double otherFloor = 0)
    {
        if (floor > 0)
            ratios.push_back(measured / floor);
        if (otherClock && otherFloor > 0)
            otherRatios.push_back(otherMeasured / otherFloor);
    }
};

// This thread's CPU time, in seconds: for sides whose whole work runs on the benchmark's thread,
// which other programs of a busy machine do not lengthen as they lengthen real time.
inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the round's two sides in its order: the measured work first in even rounds.
template <typename Measured, typename Floor>
void inRoundOrder(int round, const Measured& measured, const Floor& floor)
{
    if (round % 2 == 0) {
        measured();
        floor();
    } else {
        floor();
        measured();
    }
}

inline double medianOfRounds(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A goal's verdict from rounds: the median round's, unless the goal lies within the band where the
// next run's median may fall: the line then says the work is at its goal's edge, and how many
// rounds met it, where it would flip from one run to the next.
//
// The band leaves out a quarter of the rounds at either end. With many rounds it is narrower: the
// median's 99 % interval, which leaves out m rounds at either end, m the largest count such that
// m or fewer rounds fall below the median in at most 0.5 % of runs (a binomial count, odds one half
// a round). Up to 29 rounds the quarter leaves out as many or more (at 24 and at 26 to 29 rounds
// the two agree) and stays; beyond that the median of a run moves less than its rounds spread, and
// more rounds narrow the band where the quarter would keep it as wide as one launch's noise.
enum class Verdict { Met, AtTheEdge, Missed };

inline size_t roundsLeftOutOfTheBand(size_t rounds)
{
    const size_t quarter = rounds == 0 ? 0 : (rounds - 1) / 4;
    size_t interval = 0;
    double odds = std::pow(0.5, double(rounds));  // of exactly j rounds below the median, from j = 0
    double oddsAtMost = 0;
    for (size_t j = 0; j < rounds; ++j) {
        oddsAtMost += odds;
        if (oddsAtMost > 0.005)
            break;
        interval = j;
        odds = odds * double(rounds - j) / double(j + 1);
    }
    return std::max(quarter, interval);
}

// `sorted`: the rounds, in order, at least one. `atMost`: the goal is a most (else a least).
inline Verdict verdictOf(const std::vector<double>& sorted, double goal, bool atMost = true)
{
    const size_t leftOut = roundsLeftOutOfTheBand(sorted.size());
    const double low = sorted[leftOut];
    const double high = sorted[sorted.size() - 1 - leftOut];
    if (low < high && low <= goal && goal <= high)
        return Verdict::AtTheEdge;
    const double median = sorted[sorted.size() / 2];
    return (atMost ? median <= goal : median >= goal) ? Verdict::Met : Verdict::Missed;
}

// "met", "MISSED", or "at its edge (k of n rounds met)".
inline std::string verdictText(const std::vector<double>& sorted, double goal, bool atMost = true)
{
    switch (verdictOf(sorted, goal, atMost)) {
    case Verdict::Met:
        return "met";
    case Verdict::Missed:
        return "MISSED";
    case Verdict::AtTheEdge:
        break;
    }
    const auto met = std::count_if(sorted.begin(), sorted.end(),
                                   [&](double round) { return atMost ? round <= goal : round >= goal; });
    return "at its edge (" + std::to_string(met) + " of " + std::to_string(sorted.size()) + " rounds met)";
}

// Prints the pair's line: its median ratio, the goal (at most that many times the floor; 0: none)
// met, missed or at its edge, the rounds' range and the other clock's median. `error`: why the pair
// measured nothing, which misses its goal and counts as a case that could not run. Returns false
// when the goal is missed.
inline bool printRoundRatios(const std::string& name, const RoundRatios& rounds, double goal,
                             const std::string& floor = {}, const std::string& error = {})
{
    static bool headed = false;
    if (!std::exchange(headed, true))
        std::printf("\n%-58s %10s %8s\n", "measured / floor (in turns, the median round)", "ratio", "goal");
    if (!error.empty() || rounds.ratios.empty()) {
        const std::string why = error.empty() ? "the floor took no time" : error;
        std::printf("%-58s %10s %8s MISSED  %s\n", name.c_str(), "-", "-", why.c_str());
        std::fflush(stdout);
        benchCouldNotRun(name + ": " + why);
        return false;
    }
    std::vector<double> sorted = rounds.ratios;
    std::sort(sorted.begin(), sorted.end());
    const double ratio = medianOfRounds(sorted);
    const bool met = goal <= 0 || verdictOf(sorted, goal) != Verdict::Missed;
    std::string verdict = "-";
    if (goal > 0) {
        char limit[16];
        std::snprintf(limit, sizeof limit, "%.1fx ", goal);
        verdict = limit + verdictText(sorted, goal);
    }
    char other[64] = "";
    if (rounds.otherClock && !rounds.otherRatios.empty())
        std::snprintf(other, sizeof other, "; %s %.2f", rounds.otherClock, medianOfRounds(rounds.otherRatios));
    const std::string floorText = floor.empty() ? std::string() : "  floor: " + floor;
    std::printf("%-58s %10.2f %8s (%s; %zu rounds %.2f-%.2f%s)%s\n", name.c_str(), ratio, verdict.c_str(), rounds.clock,
                sorted.size(), sorted.front(), sorted.back(), other, floorText.c_str());
    std::fflush(stdout);
    return met;
}
