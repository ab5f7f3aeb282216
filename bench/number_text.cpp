// Number texts: a weight shown with one decimal, and a typed text read as a number. Each against
// its floor, the C library doing the same conversion with nothing around it.
#include "platform/foundation/NumberText.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

static void BM_FormatOneDecimal(benchmark::State& state)
{
    double v = 62.35;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.1f", v);
    if (NumberText::oneDecimal(v) != QLatin1String(expected))
        state.SkipWithError("the text is not the C library's");
    for (auto _ : state)
        benchmark::DoNotOptimize(NumberText::oneDecimal(v));
}
BENCHMARK(BM_FormatOneDecimal);

// Floor: the C library's formatting into a buffer, made a text.
static void BM_FloorPrintfOneDecimal(benchmark::State& state)
{
    double v = 62.35;
    char buffer[32];
    for (auto _ : state) {
        const int length = std::snprintf(buffer, sizeof buffer, "%.1f", v);
        benchmark::DoNotOptimize(QString::fromLatin1(buffer, length));
    }
}
BENCHMARK(BM_FloorPrintfOneDecimal);

static void BM_ReadFloatValue(benchmark::State& state)
{
    const QString text = QStringLiteral("  62.35kg");
    if (NumberText::floatValue(text) != 62.35f)
        state.SkipWithError("the leading number was not read");
    for (auto _ : state)
        benchmark::DoNotOptimize(NumberText::floatValue(text));
}
BENCHMARK(BM_ReadFloatValue);

// Floor: the C library reading the leading number of the same text's bytes.
static void BM_FloorStrtofLeadingNumber(benchmark::State& state)
{
    const QString text = QStringLiteral("  62.35kg");
    for (auto _ : state)
        benchmark::DoNotOptimize(std::strtof(text.toLatin1().constData(), nullptr));
}
BENCHMARK(BM_FloorStrtofLeadingNumber);

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(
        argc, argv,
        // Every row, ring and field formats or reads numbers: no dearer than the C library's own.
        {{"BM_FormatOneDecimal", "BM_FloorPrintfOneDecimal", 1, "snprintf(\"%.1f\") made a QString"},
         {"BM_ReadFloatValue", "BM_FloorStrtofLeadingNumber", 1, "strtof on the text's Latin-1 bytes"}});
}
