// Body composition from a reading: with the impedance, and from the weight alone. The floor of
// each is what its answer costs to make with no formula behind it: as many numbers read from the
// user's texts, computed and written as texts into the same kind of answer.
#include "body/HealthScalesAlgorithm.h"
#include "body/QuenvarScaleAlgorithm.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

// Compositions per second; the weight varies so every iteration takes the full path.
static void BM_ImpedanceComposition(benchmark::State& state)
{
    const QVariantMap user{{"sex", QStringLiteral("1")}, {"height", QStringLiteral("175")},
                           {"age", QStringLiteral("30")}};
    const QuenvarScaleAlgorithm algorithm;
    float weight = 60.0f;
    for (auto _ : state) {
        const QVariantMap composition = algorithm.getMeasurementDataWithWeight(weight, 500, 450, user);
        // All "0" is the answer for a reading it could not work out.
        if (composition.value(QStringLiteral("bodyFat")).toString() == QLatin1String("0")) {
            state.SkipWithError("a reading was not worked out");
            break;
        }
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
        const QStringList estimate = HealthScalesAlgorithm::getDataForBLE20(user, weight);
        // "0.0" body fat is the answer for a weight it could not estimate.
        if (estimate.size() != 11 || estimate.at(3) == QLatin1String("0.0")) {
            state.SkipWithError("a weight was not estimated");
            break;
        }
        weight = weight < 80.0f ? weight + 0.1f : 50.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WeightOnlyEstimate);

namespace {

// The user's texts read as numbers, and `count` values made from them and the weight.
template <typename Add>
void floorAnswer(const QVariantMap& user, float weight, int count, Add add)
{
    const double height = user.value(QStringLiteral("height")).toString().toDouble();
    const double sex = user.value(QStringLiteral("sex")).toString().toDouble();
    for (int i = 0; i < count; ++i)
        add(i, QString::number(weight * 0.1 * (i + 1) + height * 0.01 + sex, 'f', 1));
}

} // namespace

// Floor: an answer map of as many texts as the composition gives.
static void BM_FloorCompositionAnswer(benchmark::State& state)
{
    const QVariantMap user{{"sex", QStringLiteral("1")}, {"height", QStringLiteral("175")},
                           {"age", QStringLiteral("30")}};
    const int count = int(QuenvarScaleAlgorithm().getMeasurementDataWithWeight(60.0f, 500, 450, user).size());
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys.append(QStringLiteral("value%1").arg(i));
    float weight = 60.0f;
    for (auto _ : state) {
        QVariantMap answer;
        floorAnswer(user, weight, count, [&](int i, const QString& text) { answer.insert(keys.at(i), text); });
        benchmark::DoNotOptimize(answer);
        weight = weight < 90.0f ? weight + 0.1f : 60.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloorCompositionAnswer);

// Floor: a list of as many texts as the estimate gives.
static void BM_FloorEstimateAnswer(benchmark::State& state)
{
    const QVariantMap user{{"gender", QStringLiteral("0")}, {"height", QStringLiteral("165")},
                           {"birthday", QStringLiteral("1980-04-12")},
                           {"waistline", QStringLiteral("78")}, {"hip", QStringLiteral("98")}};
    const int count = int(HealthScalesAlgorithm::getDataForBLE20(user, 50.0f).size());
    float weight = 50.0f;
    for (auto _ : state) {
        QStringList answer;
        floorAnswer(user, weight, count, [&](int, const QString& text) { answer.append(text); });
        benchmark::DoNotOptimize(answer);
        weight = weight < 80.0f ? weight + 0.1f : 50.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloorEstimateAnswer);

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(
        argc, argv,
        // A reading's formulas are a few dozen float operations: making the answer's texts is the
        // work, so half as much again as the floor at most (twice for the estimate's table look-ups).
        {{"BM_ImpedanceComposition", "BM_FloorCompositionAnswer", 1.5,
          "the answer map's texts made from the weight and the user's numbers, no formula"},
         {"BM_WeightOnlyEstimate", "BM_FloorEstimateAnswer", 2,
          "the answer list's texts made from the weight and the user's numbers, no formula"}});
}
