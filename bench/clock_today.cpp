// Today's date from the app's clock, against reading the system clock alone; the zone look-up
// every call used to make (QDate::currentDate()) is in the table for comparison.
#include "platform/foundation/Clock.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

namespace {

void BM_ClockToday(benchmark::State& state)
{
    if (Clock::today() != QDate::currentDate())
        state.SkipWithError("the clock's today is not the system's");
    for (auto _ : state)
        benchmark::DoNotOptimize(Clock::today());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClockToday);

// The baseline: the system clock read and nothing else.
void BM_ReadSystemClock(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QDateTime::currentMSecsSinceEpoch());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadSystemClock);

// What a call cost before: the local date with a time-zone look-up.
void BM_LocalDateWithZoneLookUp(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QDate::currentDate());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocalDateWithZoneLookUp);

} // namespace

int main(int argc, char** argv)
{
    // Rows and redraws ask for today all the time: it should cost a few clock reads at most.
    return runBenchmarks(argc, argv, {{{"BM_ClockToday", "BM_ReadSystemClock", 3, "the system clock read and nothing else"}}});
}
