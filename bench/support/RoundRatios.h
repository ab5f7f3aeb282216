#pragma once

// The ratios of rounds in which a measured work and its floor ran in turns, the order switched
// every round, and the line that gives their verdict: the median round's ratio stands for the
// pair, so that a slow spell of a shared machine, which slows both sides of a round alike, moves
// no verdict. RatioReport gives the Google Benchmark cases theirs; benches that time by hand (a
// new process each time, idle programs) give theirs the same way.
#include <algorithm>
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

// Prints the pair's line: its median ratio, the goal (at most that many times the floor; 0: none)
// met or missed, the rounds' range and the other clock's median. `error`: why the pair measured
// nothing, which misses its goal. Returns false when the goal is missed.
inline bool printRoundRatios(const std::string& name, const RoundRatios& rounds, double goal,
                             const std::string& floor = {}, const std::string& error = {})
{
    static bool headed = false;
    if (!std::exchange(headed, true))
        std::printf("\n%-58s %10s %8s\n", "measured / floor (in turns, the median round)", "ratio", "goal");
    if (!error.empty() || rounds.ratios.empty()) {
        std::printf("%-58s %10s %8s MISSED  %s\n", name.c_str(), "-", "-",
                    error.empty() ? "the floor took no time" : error.c_str());
        return false;
    }
    std::vector<double> sorted = rounds.ratios;
    std::sort(sorted.begin(), sorted.end());
    const double ratio = medianOfRounds(sorted);
    const bool met = goal <= 0 || ratio <= goal;
    char verdict[32] = "-";
    if (goal > 0)
        std::snprintf(verdict, sizeof verdict, "%.1fx %s", goal, met ? "met" : "MISSED");
    char other[64] = "";
    if (rounds.otherClock && !rounds.otherRatios.empty())
        std::snprintf(other, sizeof other, "; %s %.2f", rounds.otherClock, medianOfRounds(rounds.otherRatios));
    const std::string floorText = floor.empty() ? std::string() : "  floor: " + floor;
    std::printf("%-58s %10.2f %8s (%s; %zu rounds %.2f-%.2f%s)%s\n", name.c_str(), ratio, verdict, rounds.clock,
                sorted.size(), sorted.front(), sorted.back(), other, floorText.c_str());
    std::fflush(stdout);
    return met;
}
