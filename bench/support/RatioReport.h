#pragma once

// Prints, after the usual table, how many times slower each measured case ran than its baseline,
// and whether that meets its goal, one line a pair, naming what the baseline does when it is
// given. The ratio comes from runs in turns: each pair's case and baseline are run again, one
// after the other, for several rounds, the order switched every round, and the median of the
// rounds' ratios stands for the pair. A slow spell of a shared machine then slows both sides of a
// round alike, where runs timed one after the other in the table differ by a fifth and more. The
// clock is the one the cases are registered with: real time for those whose work waits
// (UseRealTime, UseManualTime), the whole process's CPU time for those whose work runs on other
// threads of it (MeasureProcessCPUTime), else the benchmark thread's CPU time; the CPU clocks are
// ones a busy machine's other programs do not lengthen. Real time is shown beside them, and the
// CPU beside real time. A
// case that stopped with an error (its work was refused or came out wrong) measured nothing worth
// a ratio: its line says why and misses its goal, and it counts as a case that could not run.
#include "RoundRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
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

    // Rounds of a pair in turns: odd, so that a median is one round's; one in the short mode.
    static int rounds() { return benchRounds(5); }

    explicit RatioReport(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.error_occurred)
                benchCouldNotRun(run.run_name.str() + ": " + run.error_message);
        m_times.take(runs);
        ConsoleReporter::ReportRuns(runs);
    }

    // Runs every pair in turns and prints their ratios. Call it after the benchmarks' own run and
    // before benchmark::Shutdown(). Returns false when a goal is missed.
    bool runInTurnsAndPrint()
    {
        bool met = true;
        for (const Pair& pair : m_pairs) {
            // A pair whose cases this run left out (a filter, a size not registered) has no ratio.
            const auto ran = [this](const std::string& name) {
                return m_times.seconds.count(name) != 0 || m_times.errors.count(name) != 0;
            };
            if (ran(pair.measured) && ran(pair.baseline))
                met = printPair(pair, measureInTurns(pair)) && met;
        }
        std::fflush(stdout);
        return met;
    }

    // The same, by the name benchmarks written before the runs in turns call.
    bool printRatios() { return runInTurnsAndPrint(); }

private:
    // Each run's real time and its thread's CPU time in seconds, by name, and the error of a run
    // that stopped with one.
    struct Times {
        std::map<std::string, double> seconds;
        std::map<std::string, double> cpuSeconds;
        std::map<std::string, bool> realClock;     // registered to be timed by real time
        std::map<std::string, bool> processClock;  // registered to be timed by the process's CPU
        std::map<std::string, std::string> errors;

        void take(const std::vector<Run>& runs)
        {
            for (const Run& run : runs) {
                if (run.error_occurred) {
                    errors[run.run_name.str()] = run.error_message;
                    continue;
                }
                // With repetitions the median stands for the case; else its one run.
                const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
                if (run.run_type == Run::RT_Iteration || median) {
                    const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
                    seconds[run.run_name.str()] = run.GetAdjustedRealTime() / unit;
                    cpuSeconds[run.run_name.str()] = run.GetAdjustedCPUTime() / unit;
                    const std::string& clock = run.run_name.time_type;
                    realClock[run.run_name.str()] = clock.find("real_time") != std::string::npos
                                                    || clock.find("manual_time") != std::string::npos;
                    processClock[run.run_name.str()] = clock.find("process_time") != std::string::npos;
                }
            }
        }
    };

    // Takes the runs' times without printing them.
    class QuietReporter : public benchmark::BenchmarkReporter
    {
    public:
        explicit QuietReporter(Times& times) : m_times(times) {}
        bool ReportContext(const Context&) override { return true; }
        void ReportRuns(const std::vector<Run>& runs) override { m_times.take(runs); }

    private:
        Times& m_times;
    };

    struct InTurns {
        bool realClock = false;
        bool processClock = false;
        std::vector<double> realRatios;
        std::vector<double> cpuRatios;  // of the benchmark thread's CPU time, or the process's
        std::string error;  // "name: why" of a run that stopped with an error
    };

    static std::string exactly(const std::string& name)
    {
        std::string pattern = "^";
        for (char c : name) {
            if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
                pattern += '\\';
            pattern += c;
        }
        return pattern + "$";
    }

    struct Seconds {
        double real = -1;
        double cpu = 0;
    };

    // Runs one case alone; its times, the real one negative with `error` set when it failed.
    static Seconds runAlone(const std::string& name, std::string& error)
    {
        Times times;
        QuietReporter quiet(times);
        benchmark::RunSpecifiedBenchmarks(&quiet, exactly(name));
        const auto failed = times.errors.find(name);
        if (failed != times.errors.end()) {
            error = name + ": " + failed->second;
            return {};
        }
        const auto found = times.seconds.find(name);
        if (found == times.seconds.end()) {
            error = name + ": no such case ran";
            return {};
        }
        return {found->second, times.cpuSeconds[name]};
    }

    InTurns measureInTurns(const Pair& pair) const
    {
        InTurns result;
        result.realClock = m_times.realClock.count(pair.measured) != 0 && m_times.realClock.at(pair.measured);
        result.realClock = result.realClock
                           || (m_times.realClock.count(pair.baseline) != 0 && m_times.realClock.at(pair.baseline));
        const auto byProcess = [this](const std::string& name) {
            return m_times.processClock.count(name) != 0 && m_times.processClock.at(name);
        };
        result.processClock = byProcess(pair.measured) && byProcess(pair.baseline);
        for (const std::string& run : {pair.measured, pair.baseline}) {
            const auto error = m_times.errors.find(run);
            if (error != m_times.errors.end()) {
                result.error = run + ": " + error->second;
                return result;
            }
        }
        for (int round = 0; round < rounds(); ++round) {
            Seconds measured, baseline;
            const auto run = [&result](const std::string& name, Seconds& seconds) {
                if (result.error.empty())
                    seconds = runAlone(name, result.error);
            };
            inRoundOrder(round, [&] { run(pair.measured, measured); }, [&] { run(pair.baseline, baseline); });
            if (!result.error.empty())
                return result;
            if (baseline.real > 0)
                result.realRatios.push_back(measured.real / baseline.real);
            if (baseline.cpu > 0)
                result.cpuRatios.push_back(measured.cpu / baseline.cpu);
        }
        return result;
    }

    static bool printPair(const Pair& pair, const InTurns& turns)
    {
        RoundRatios rounds;
        const char* cpu = turns.processClock ? "the process's CPU" : "the thread's CPU";
        rounds.clock = turns.realClock ? "real time" : cpu;
        rounds.ratios = turns.realClock ? turns.realRatios : turns.cpuRatios;
        rounds.otherClock = turns.realClock ? cpu : "real time";
        rounds.otherRatios = turns.realClock ? turns.cpuRatios : turns.realRatios;
        return printRoundRatios(pair.measured + " / " + pair.baseline, rounds, pair.goal, pair.floor, turns.error);
    }

    std::vector<Pair> m_pairs;
    Times m_times;
};
