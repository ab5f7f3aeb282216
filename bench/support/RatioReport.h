#pragma once

// Prints, after the usual table, how many times slower each measured case ran than its baseline
// from the same run, and whether that meets its goal, one line a pair, naming what the baseline
// does when it is given. A case that stopped with an error (its work was refused or came out
// wrong) measured nothing worth a ratio: its line says why and misses its goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReport : public benchmark::ConsoleReporter
{
public:
    struct Pair {
        std::string measured;  // benchmark names as the table shows them
        std::string baseline;
        double goal;           // at most this many times the baseline; 0: no goal
        // The floor the baseline stands for: what a program doing only the necessary work does.
        std::string floor = {};
    };

    explicit RatioReport(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                m_errors[run.run_name.str()] = run.error_message;
                continue;
            }
            // With repetitions the median stands for the case; else its one run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                m_seconds[run.run_name.str()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Returns false when a goal is missed.
    bool printRatios() const
    {
        bool met = true;
        std::printf("\n%-58s %10s %8s\n", "measured / baseline (same run, real time)", "ratio", "goal");
        for (const Pair& pair : m_pairs) {
            const std::string name = pair.measured + " / " + pair.baseline;
            for (const std::string& run : {pair.measured, pair.baseline}) {
                const auto error = m_errors.find(run);
                if (error == m_errors.end())
                    continue;
                met = false;
                std::printf("%-58s %10s %8s MISSED  %s: %s\n", name.c_str(), "-", "-", run.c_str(), error->second.c_str());
            }
            const auto measured = m_seconds.find(pair.measured);
            const auto baseline = m_seconds.find(pair.baseline);
            if (measured == m_seconds.end() || baseline == m_seconds.end() || baseline->second <= 0)
                continue;
            const double ratio = measured->second / baseline->second;
            const bool ok = pair.goal <= 0 || ratio <= pair.goal;
            met = met && ok;
            const std::string floor = pair.floor.empty() ? std::string() : "  floor: " + pair.floor;
            if (pair.goal > 0)
                std::printf("%-58s %10.2f %7.1fx %s%s\n", name.c_str(), ratio, pair.goal, ok ? "met" : "MISSED",
                            floor.c_str());
            else
                std::printf("%-58s %10.2f %8s%s\n", name.c_str(), ratio, "-", floor.c_str());
        }
        std::fflush(stdout);
        return met;
    }

private:
    std::vector<Pair> m_pairs;
    std::map<std::string, double> m_seconds;
    std::map<std::string, std::string> m_errors;
};
