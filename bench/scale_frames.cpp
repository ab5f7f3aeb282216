// Reply frames per scale family, from the notified bytes to the reading the measuring screen
// gets, against copying the frame's bytes. The impedance readings also compute the body
// composition, which no copy compares with; they are shown without a goal.
#include "platform/ble/SimulatedScaleFrames.h"
#include "scale/rules/BLEAPI.h"
#include "scale/rules/BLEAPIDelegate.h"
#include "scale/rules/ScaleBodyComposition.h"
#include "scale/rules/ScaleLinkServices.h"
#include "scale/rules/ScaleReplyParser.h"
#include "scale/rules/ScaleUserSource.h"
#include "support/BenchMain.h"
#include "support/RatioReport.h"
#include "support/RoundRatios.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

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
const int kFamilies = 7;
bool computesComposition(int family) { return family == 4 || family == 5; }
// At most this many times a copy of the frame's bytes, for every family but the two above.
const double kGoal = 10.0;

// Keeps what it is handed, as the measuring screen does.
class KeepingListener : public BLEAPIDelegate
{
public:
    void GetBLEData(const std::optional<QStringList>& data, int type) override { keep(data, type); }
    void GetBLEData20(const std::optional<QStringList>& data, int type) override { keep(data, type); }
    void getBLEData12(const QStringList& data, int type) override { keep(data, type); }
    void getBLEData12New(const QStringList& data, int type) override { keep(data, type); }
    void notifyDiscoverDeviceWithBindedFlag(int) override {}

    std::optional<QStringList> data;
    int type = 0;

private:
    void keep(const std::optional<QStringList>& d, int t)
    {
        data = d;
        type = t;
    }
};

// The whole receive path: the link takes the notified bytes and hands the reading on.
void BM_ReceiveReplyFrame(benchmark::State& state)
{
    BLEAPI link(ScaleLinkServices().setUsers(std::make_shared<BenchUsers>()));
    KeepingListener listener;
    link.setBleapiDelegate(&listener);
    const QByteArray frame = frameFor(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(link.didReceiveBytes(frame));
        benchmark::DoNotOptimize(listener.data);
    }
    if (!listener.data)
        state.SkipWithError("no reading reached the listener");
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_ReceiveReplyFrame)->DenseRange(0, kFamilies - 1);

// The parser alone, given the frame as one decimal text per byte. For comparison; no goal.
void BM_ParseReplyFrameTexts(benchmark::State& state)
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
BENCHMARK(BM_ParseReplyFrameTexts)->DenseRange(0, kFamilies - 1);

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
BENCHMARK(BM_CopyFrameBytes)->DenseRange(0, kFamilies - 1);

// The receive path and its baseline in turns, a block of each, the order switched every block,
// timed by the thread's CPU, so that a slow spell of this shared machine slows both: separate runs
// of a few hundred nanoseconds each differ by a fifth and more. The median of the blocks' ratios
// stands for the family.
std::map<int, RoundRatios>& ratiosInTurns()
{
    static std::map<int, RoundRatios> ratios;
    return ratios;
}

void BM_ReceiveAndCopyInTurns(benchmark::State& state)
{
    const int family = int(state.range(0));
    BLEAPI link(ScaleLinkServices().setUsers(std::make_shared<BenchUsers>()));
    KeepingListener listener;
    link.setBleapiDelegate(&listener);
    const QByteArray frame = frameFor(family);
    const int block = 20000;
    RoundRatios rounds;
    rounds.clock = "the thread's CPU";
    int round = 0;
    for (auto _ : state) {
        double received = 0, copied = 0;
        inRoundOrder(
            round++,
            [&] {
                const double start = threadSeconds();
                for (int i = 0; i < block; ++i) {
                    benchmark::DoNotOptimize(link.didReceiveBytes(frame));
                    benchmark::DoNotOptimize(listener.data);
                }
                received = threadSeconds() - start;
            },
            [&] {
                const double start = threadSeconds();
                for (int i = 0; i < block; ++i) {
                    QByteArray copy(frame.constData(), frame.size());
                    benchmark::DoNotOptimize(copy);
                }
                copied = threadSeconds() - start;
            });
        rounds.add(received, copied);
    }
    if (!listener.data)
        state.SkipWithError("no reading reached the listener");
    ratiosInTurns()[family] = rounds;
    state.SetLabel(kNames[family]);
}
BENCHMARK(BM_ReceiveAndCopyInTurns)->DenseRange(0, kFamilies - 1);

// Returns false when a family misses the goal.
bool printRatiosInTurns()
{
    bool met = true;
    for (const auto& [family, rounds] : ratiosInTurns()) {
        const std::string name = std::string("receive path / copy, in blocks: ") + kNames[family];
        met = printRoundRatios(name, rounds, computesComposition(family) ? 0 : kGoal, "copying the frame's bytes") && met;
    }
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<RatioReport::Pair> pairs;
    for (int family = 0; family < kFamilies; ++family) {
        const std::string n = "/" + std::to_string(family);
        pairs.push_back({"BM_ParseReplyFrameTexts" + n, "BM_CopyFrameBytes" + n, 0});
    }
    return runBenchmarks(argc, argv, {pairs, {}, [] { printRatiosInTurns(); }});
}
