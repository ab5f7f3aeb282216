#pragma once

// The main of every benchmark program: the application (a widget one, offscreen unless a platform
// is named, for benchmarks of screens) on the app's event dispatcher, the cases run with their
// ratios to the baselines printed in turns, then what the program itself gathered. In the short
// mode each case runs the fewest iterations and its pair one round. The program exits with 1 when
// a case could not run.
#include "RatioReport.h"
#include "ShortMode.h"

#include "platform/foundation/EventDispatcherChoice.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct BenchRun {
    std::vector<RatioReport::Pair> pairs = {};
    // Once the application stands, before the cases run.
    std::function<void()> before = {};
    // After the ratios, while the application still stands: the program's own lines.
    std::function<void()> report = {};
    // Before the application is made: what the program sets up as the app's own main does.
    std::function<void()> beforeApplication = {};
};

namespace BenchMainDetail {

template <typename Application>
int run(int argc, char** argv, const BenchRun& bench)
{
    // The app's loops, not a plain Qt program's.
    EventDispatcherChoice::useQtsOwn();
    if (bench.beforeApplication)
        bench.beforeApplication();
    Application app(argc, argv);
    // Google Benchmark's own options, with the short mode's least time a case runs for first, so
    // that one given on the command line still wins.
    std::vector<char*> arguments(argv, argv + argc);
    char shortTime[] = "--benchmark_min_time=0.001";
    if (benchInShortMode())
        arguments.insert(arguments.begin() + 1, shortTime);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    if (bench.before)
        bench.before();
    RatioReport reporter(bench.pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.runInTurnsAndPrint();
    if (bench.report)
        bench.report();
    benchmark::Shutdown();
    return benchExitCode();
}

} // namespace BenchMainDetail

inline int runBenchmarks(int argc, char** argv, const BenchRun& bench = {})
{
    return BenchMainDetail::run<QCoreApplication>(argc, argv, bench);
}

inline int runWidgetBenchmarks(int argc, char** argv, const BenchRun& bench)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return BenchMainDetail::run<QApplication>(argc, argv, bench);
}

inline int runWidgetBenchmarks(int argc, char** argv, std::vector<RatioReport::Pair> pairs)
{
    return runWidgetBenchmarks(argc, argv, BenchRun{std::move(pairs)});
}
