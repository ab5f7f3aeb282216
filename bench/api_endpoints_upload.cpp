// The phone-side work of the upload roads: a sync of many local measurements (entries, kept
// identifiers, JSON text) and a camera picture made ready for the cloud store. Each against its
// floor, the same output made by Qt and the C library alone.
#include "api/MeasurementUploadEntry.h"
#include "api/MeasurementUploadIdentifiers.h"
#include "api/UploadPicture.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Json.h"

#include "support/BenchMain.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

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
        if (identifiers.size() != records.size() || identifiers.contains(QString())) {
            state.SkipWithError("a record was left without an identifier");
            break;
        }
        QVariantList entries;
        for (int i = 0; i < records.size(); ++i)
            entries.append(MeasurementUploadEntry::fromRecord(records.at(i).toMap(), identifiers.at(i)));
        benchmark::DoNotOptimize(Json::serialize(QVariantMap{{QStringLiteral("measurements"), entries}}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrepareMeasurementSync)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

namespace {

// The drawn identifiers written to one file, waited for on the disk once.
void writeDurably(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    benchmark::DoNotOptimize(::write(fd, bytes.constData(), size_t(bytes.size())));
    ::fdatasync(fd);
    ::close(fd);
}

} // namespace

// Floor: the records written as JSON by QJsonDocument, and their identifiers to a file flushed
// to the disk once.
static void BM_FloorSyncJsonAndOneDurableFile(benchmark::State& state)
{
    QVariantList records;
    for (int i = 0; i < state.range(0); ++i)
        records.append(record(i));
    const QString path = AppHome::documentFilePath(QStringLiteral("floor-identifiers"));
    int drawn = 0;
    for (auto _ : state) {
        QJsonArray entries;
        QByteArray identifiers;
        for (const QVariant& r : std::as_const(records)) {
            const QByteArray identifier = "ABCDEFGHIJ" + QByteArray::number(++drawn);
            identifiers += r.toMap().value(QStringLiteral("id")).toByteArray() + '=' + identifier + '\n';
            QJsonObject entry = QJsonObject::fromVariantMap(r.toMap());
            entry.insert(QStringLiteral("uuid"), QString::fromLatin1(identifier));
            entries.append(entry);
        }
        writeDurably(path, identifiers);
        benchmark::DoNotOptimize(
            QJsonDocument(QJsonObject{{QStringLiteral("measurements"), entries}}).toJson(QJsonDocument::Compact));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FloorSyncJsonAndOneDurableFile)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// The same sync retried: every identifier is already kept.
static void BM_RetryMeasurementSync(benchmark::State& state)
{
    QVariantList records;
    for (int i = 0; i < state.range(0); ++i)
        records.append(record(i));
    int drawn = 0;
    const QStringList kept =
        MeasurementUploadIdentifiers::identifiersFor(records, [&drawn] { return QString::number(++drawn); });
    for (auto _ : state) {
        const QStringList again = MeasurementUploadIdentifiers::identifiersFor(records, [] { return QString(); });
        if (again != kept) {
            state.SkipWithError("the retry did not find the kept identifiers");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RetryMeasurementSync)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// Floor: the kept identifiers' file read and each record's looked up in a hash.
static void BM_FloorReadKeptIdentifiers(benchmark::State& state)
{
    QByteArray kept;
    for (int i = 0; i < state.range(0); ++i)
        kept += QByteArray::number(i) + "=ABCDEFGHIJ" + QByteArray::number(i) + '\n';
    const QString path = AppHome::documentFilePath(QStringLiteral("floor-kept-identifiers"));
    writeDurably(path, kept);
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QHash<QByteArray, QByteArray> byKey;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype at = line.indexOf('=');
            if (at > 0)
                byKey.insert(line.left(at), line.mid(at + 1));
        }
        QList<QByteArray> found;
        for (int i = 0; i < state.range(0); ++i)
            found.append(byKey.value(QByteArray::number(i)));
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FloorReadKeptIdentifiers)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// A submission picture: scaled to a shorter side of 320, cut to 320 x 320, JPEG at 0.1.
static void BM_PrepareSubmissionPicture(benchmark::State& state)
{
    const QImage picked = cameraPicture();
    const QImage sent = QImage::fromData(UploadPicture::jpegData(
        UploadPicture::scaledForSubmission(picked).copy(0, 0, 320, 320), UploadPicture::submissionQuality));
    if (sent.size() != QSize(320, 320))
        state.SkipWithError("the picture made is not a 320 x 320 JPEG");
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
    const QImage sent =
        QImage::fromData(UploadPicture::jpegData(UploadPicture::scaledForTopic(picked), UploadPicture::fullQuality));
    if (sent.width() != 400)
        state.SkipWithError("the picture made is not a JPEG 400 wide");
    for (auto _ : state)
        benchmark::DoNotOptimize(UploadPicture::jpegData(UploadPicture::scaledForTopic(picked), UploadPicture::fullQuality));
}
BENCHMARK(BM_PrepareTopicPicture)->Unit(benchmark::kMillisecond);

namespace {

QByteArray jpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

} // namespace

// Floor: Qt scaling the picture smoothly to 427 x 320, cutting 320 x 320 and writing a JPEG at 10.
static void BM_FloorScaleCutAndJpeg(benchmark::State& state)
{
    const QImage picked = cameraPicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            jpeg(picked.scaled(427, 320, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy(0, 0, 320, 320), 10));
}
BENCHMARK(BM_FloorScaleCutAndJpeg)->Unit(benchmark::kMillisecond);

// Floor: Qt scaling the picture smoothly to 400 wide and writing a JPEG at 100.
static void BM_FloorScaleToWidthAndJpeg(benchmark::State& state)
{
    const QImage picked = cameraPicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(jpeg(picked.scaledToWidth(400, Qt::SmoothTransformation), 100));
}
BENCHMARK(BM_FloorScaleToWidthAndJpeg)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    AppHome::setPath(home.path());
    std::vector<RatioReport::Pair> pairs;
    const std::string syncFloor = "the records as JSON by QJsonDocument, the identifiers in one file and one fdatasync";
    // A lone record costs what making its identifier durable costs: the kept file is replaced
    // whole (file and folder flushed) where the floor flushes one file in place; still unfelt.
    pairs.push_back({"BM_PrepareMeasurementSync/1", "BM_FloorSyncJsonAndOneDurableFile/1", 4, syncFloor});
    // In bulk the entries and their JSON are the work: no more than Qt's writer, with room for noise.
    for (const char* size : {"/50", "/500"})
        pairs.push_back({std::string("BM_PrepareMeasurementSync") + size,
                         std::string("BM_FloorSyncJsonAndOneDurableFile") + size, 1.5, syncFloor});
    // A retry only looks its identifiers up again: as a hash of the file would.
    for (const char* size : {"/50", "/500"})
        pairs.push_back({std::string("BM_RetryMeasurementSync") + size, std::string("BM_FloorReadKeptIdentifiers") + size,
                         1.5, "the identifiers' file read and each looked up in a QHash"});
    // The same Qt scaling and JPEG writer: what the app adds around them should not show.
    pairs.push_back({"BM_PrepareSubmissionPicture", "BM_FloorScaleCutAndJpeg", 1.2,
                     "QImage::scaled smooth, a 320 x 320 cut and a JPEG at 10"});
    pairs.push_back({"BM_PrepareTopicPicture", "BM_FloorScaleToWidthAndJpeg", 1.2,
                     "QImage::scaledToWidth(400) smooth and a JPEG at 100"});
    return runWidgetBenchmarks(argc, argv, pairs);
}
