#pragma once

// The main of a benchmark of widgets: an offscreen application (unless a platform is named), the
// benchmarks run, then their ratios to the baselines printed.
#include "RatioReport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

inline int runWidgetBenchmarks(int argc, char** argv, std::vector<RatioReport::Pair> pairs)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReport reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.runInTurnsAndPrint();
    benchmark::Shutdown();
    return 0;
}
