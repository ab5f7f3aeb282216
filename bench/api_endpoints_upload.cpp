// The phone-side work of the upload roads: a sync of many local measurements (entries, kept
// identifiers, JSON text) and a camera picture made ready for the cloud store.
#include "api/MeasurementUploadEntry.h"
#include "api/MeasurementUploadIdentifiers.h"
#include "api/UploadPicture.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Json.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QVariantMap record(int i)
{
    QVariantMap r;
    for (const QString& key : MeasurementUploadEntry::requiredRecordKeys())
        r.insert(key, QString::number(50.0 + i * 0.1, 'f', 1));
    r.insert(QStringLiteral("id"), QString::number(i));
    r.insert(QStringLiteral("date"), QStringLiteral("2015-07-01 08:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')));
    return r;
}

QImage cameraPicture()
{
    QImage image(3264, 2448, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, Qt::darkGreen);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    return image;
}

} // namespace

// A sync of state.range(0) records that were never uploaded: every one draws and keeps an
// identifier, then the entries are written as the "json" field.
static void BM_PrepareMeasurementSync(benchmark::State& state)
{
    QVariantList records;
    for (int i = 0; i < state.range(0); ++i)
        records.append(record(i));
    int drawn = 0;
    for (auto _ : state) {
        QFile::remove(AppHome::documentFilePath(MeasurementUploadIdentifiers::fileName()));
        const QStringList identifiers = MeasurementUploadIdentifiers::identifiersFor(
            records, [&drawn] { return QStringLiteral("ABCDEFGHIJ%1").arg(++drawn); });
        QVariantList entries;
        for (int i = 0; i < records.size(); ++i)
            entries.append(MeasurementUploadEntry::fromRecord(records.at(i).toMap(), identifiers.at(i)));
        benchmark::DoNotOptimize(Json::serialize(QVariantMap{{QStringLiteral("measurements"), entries}}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrepareMeasurementSync)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// The same sync retried: every identifier is already kept.
static void BM_RetryMeasurementSync(benchmark::State& state)
{
    QVariantList records;
    for (int i = 0; i < state.range(0); ++i)
        records.append(record(i));
    int drawn = 0;
    MeasurementUploadIdentifiers::identifiersFor(records, [&drawn] { return QString::number(++drawn); });
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasurementUploadIdentifiers::identifiersFor(records, [] { return QString(); }));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RetryMeasurementSync)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// A submission picture: scaled to a shorter side of 320, cut to 320 x 320, JPEG at 0.1.
static void BM_PrepareSubmissionPicture(benchmark::State& state)
{
    const QImage picked = cameraPicture();
    for (auto _ : state) {
        const QImage scaled = UploadPicture::scaledForSubmission(picked);
        benchmark::DoNotOptimize(UploadPicture::jpegData(scaled.copy(0, 0, 320, 320), UploadPicture::submissionQuality));
    }
}
BENCHMARK(BM_PrepareSubmissionPicture)->Unit(benchmark::kMillisecond);

// A topic picture: scaled to 400 wide, JPEG at full quality.
static void BM_PrepareTopicPicture(benchmark::State& state)
{
    const QImage picked = cameraPicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(UploadPicture::jpegData(UploadPicture::scaledForTopic(picked), UploadPicture::fullQuality));
}
BENCHMARK(BM_PrepareTopicPicture)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    AppHome::setPath(home.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
