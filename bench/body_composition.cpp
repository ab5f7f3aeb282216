#include "body/HealthScalesAlgorithm.h"
#include "body/QuenvarScaleAlgorithm.h"

#include <benchmark/benchmark.h>

// Compositions per second; the weight varies so every iteration takes the full path.
static void BM_ImpedanceComposition(benchmark::State& state)
{
    const QVariantMap user{{"sex", QStringLiteral("1")}, {"height", QStringLiteral("175")},
                           {"age", QStringLiteral("30")}};
    const QuenvarScaleAlgorithm algorithm;
    float weight = 60.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(algorithm.getMeasurementDataWithWeight(weight, 500, 450, user));
        weight = weight < 90.0f ? weight + 0.1f : 60.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImpedanceComposition);

static void BM_WeightOnlyEstimate(benchmark::State& state)
{
    const QVariantMap user{{"gender", QStringLiteral("0")}, {"height", QStringLiteral("165")},
                           {"birthday", QStringLiteral("1980-04-12")},
                           {"waistline", QStringLiteral("78")}, {"hip", QStringLiteral("98")}};
    float weight = 50.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HealthScalesAlgorithm::getDataForBLE20(user, weight));
        weight = weight < 80.0f ? weight + 0.1f : 50.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WeightOnlyEstimate);

BENCHMARK_MAIN();
