#include "platform/kit/PictureDecoder.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
struct DecodedPicture {
    QImage image;
    QString error;
};

// A strip covering its place would be this many times the place's pixels or more: fitted instead.
constexpr double kMostCoverOverPlace = 4.0;

QThreadPool& decodePool()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        made->setObjectName(QStringLiteral("Picture decoding"));
        return made;
    }();
    return *pool;
}
} // namespace

QSize PictureDecoder::sizeToShow(const QSize& picture, const QSize& shown)
{
    if (picture.isEmpty() || shown.isEmpty())
        return picture;
    const double across = double(shown.width()) / picture.width();
    const double down = double(shown.height()) / picture.height();
    double scale = std::max(across, down);
    if (scale * picture.width() * scale * picture.height() > kMostCoverOverPlace * shown.width() * shown.height())
        scale = std::min(across, down);
    if (scale >= 1.0)
        return picture;
    return QSize(std::max(1, int(std::lround(picture.width() * scale))),
                 std::max(1, int(std::lround(picture.height() * scale))));
}

namespace {
QImage readAtSize(QImageReader& reader, qint64 maximumPixels, QString* error, const QSize& shown)
{
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maximumPixels) {
        if (error)
            *error = QStringLiteral("the picture is too large");
        return QImage();
    }
    const QSize decoded = PictureDecoder::sizeToShow(size, shown);
    if (size.isValid() && decoded != size)
        reader.setScaledSize(decoded);
    QImage image;
    if (!reader.read(&image) && error)
        *error = reader.errorString();
    return image;
}
} // namespace

QImage PictureDecoder::decodeNow(const QByteArray& bytes, qint64 maximumPixels, QString* error, const QSize& shown)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readAtSize(reader, maximumPixels, error, shown);
}

void PictureDecoder::waitForDecodes()
{
    decodePool().waitForDone();
}

QImage PictureDecoder::readFile(const QString& path, const QSize& shown, qint64 maximumPixels)
{
    QImageReader reader(path);
    return readAtSize(reader, maximumPixels, nullptr, shown);
}

void PictureDecoder::decode(const QByteArray& bytes, QObject* context, Completion completion, qint64 maximumPixels,
                            const QSize& shown)
{
    // The watcher belongs to the context, so the answer dies with it.
    auto* watcher = new QFutureWatcher<DecodedPicture>(context);
    QObject::connect(watcher, &QFutureWatcher<DecodedPicture>::finished, watcher,
                     [watcher, completion = std::move(completion)] {
                         const DecodedPicture decoded = watcher->result();
                         watcher->deleteLater();
                         if (completion)
                             completion(decoded.image, decoded.error);
                     });
    watcher->setFuture(QtConcurrent::run(&decodePool(), [bytes, maximumPixels, shown] {
        DecodedPicture decoded;
        decoded.image = decodeNow(bytes, maximumPixels, &decoded.error, shown);
        return decoded;
    }));
}
