#pragma once

// The main of every benchmark program: the application (a widget one, offscreen unless a platform
// is named, for benchmarks of screens) on the app's event dispatcher, the cases run with their
// ratios to the baselines printed in turns, then what the program itself gathered.
#include "RatioReport.h"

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
};

namespace BenchMainDetail {

template <typename Application>
int run(int argc, char** argv, const BenchRun& bench)
{
    // The app's loops, not a plain Qt program's.
    EventDispatcherChoice::useQtsOwn();
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (bench.before)
        bench.before();
    RatioReport reporter(bench.pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.runInTurnsAndPrint();
    if (bench.report)
        bench.report();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchMainDetail

inline int runBenchmarks(int argc, char** argv, const BenchRun& bench)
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
