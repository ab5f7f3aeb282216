// Reply frames parsed per second, per scale family, against copying the frame's bytes.
#include "platform/ble/SimulatedScaleFrames.h"
#include "scale/ScaleBodyComposition.h"
#include "scale/ScaleReplyParser.h"
#include "scale/ScaleUserSource.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

class BenchUsers : public ScaleUserSource
{
public:
    std::optional<QVariantMap> GetCurrentUser() const override
    {
        return QVariantMap{{"birthday", "1990-05-01"}, {"usertype", "0"}, {"height", "175"},
                           {"gender", "1"},            {"waistline", "80"}, {"hip", "95"}};
    }
    std::optional<QVariantMap> GetVistorUser() const override { return std::nullopt; }
    bool IsVistorInfo() const override { return false; }
    bool IsExperienceInfo() const override { return false; }
    bool NeedToGetUserInfo() const override { return false; }
    QString getUserSession() const override { return {}; }
    QString getUserServerID() const override { return {}; }
};

QStringList texts(const QByteArray& bytes)
{
    QStringList result;
    for (char b : bytes)
        result << QString::number(quint8(b));
    return result;
}

QByteArray frameFor(int family)
{
    using F = SimulatedScaleFrames;
    switch (family) {
    case 0: return F::classic(0x10, 0x01, 653, 1, 512);
    case 1: return F::classic(0x10, 0x01, 653, 2, 182);
    case 2: return F::classic(0x10, 0x11, 653, 2, 182);
    case 3: return F::weightOnly(0x10, 0x20, 1, 653);
    case 4: return F::impedance(0x10, 0x12, 653, 1, 512, 486);
    case 5: return F::impedance(0x10, 0x15, 653, 1, 512, 486);
    default: return F::storedRecordNew(0x16, 1, 3, 86400, 653, 512, 486);
    }
}

const char* const kNames[] = {"0x01 live", "0x01 final", "0x11 final", "0x20 weight", "0x12 reading",
                              "0x15 reading", "0x16 stored record"};

void BM_ParseReplyFrame(benchmark::State& state)
{
    const auto users = std::make_shared<BenchUsers>();
    const ScaleBodyComposition composition(users);
    const ScaleReplyParser parser(composition);
    const QStringList frame = texts(frameFor(int(state.range(0))));
    const QStringList readingList{QStringLiteral("512")};
    for (auto _ : state) {
        ScaleReplyOutcome outcome = parser.parse(frame, readingList);
        benchmark::DoNotOptimize(outcome);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_ParseReplyFrame)->DenseRange(0, 6);

// Baseline: nothing but a copy of the frame's bytes.
void BM_CopyFrameBytes(benchmark::State& state)
{
    const QByteArray frame = frameFor(int(state.range(0)));
    for (auto _ : state) {
        QByteArray copy(frame.constData(), frame.size());
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_CopyFrameBytes)->DenseRange(0, 6);

} // namespace

BENCHMARK_MAIN();
