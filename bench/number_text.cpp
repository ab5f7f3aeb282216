#include "platform/foundation/NumberText.h"

#include <benchmark/benchmark.h>

static void BM_FormatOneDecimal(benchmark::State& state)
{
    double v = 62.35;
    for (auto _ : state)
        benchmark::DoNotOptimize(NumberText::oneDecimal(v));
}
BENCHMARK(BM_FormatOneDecimal);

static void BM_ReadFloatValue(benchmark::State& state)
{
    const QString text = QStringLiteral("  62.35kg");
    for (auto _ : state)
        benchmark::DoNotOptimize(NumberText::floatValue(text));
}
BENCHMARK(BM_ReadFloatValue);

BENCHMARK_MAIN();
