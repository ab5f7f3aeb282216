#include "platform/kit/PictureDecoder.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {
struct DecodedPicture {
    QImage image;
    QString error;
};
} // namespace

QImage PictureDecoder::decodeNow(const QByteArray& bytes, qint64 maximumPixels, QString* error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maximumPixels) {
        if (error)
            *error = QStringLiteral("the picture is too large");
        return QImage();
    }
    QImage image;
    if (!reader.read(&image) && error)
        *error = reader.errorString();
    return image;
}

void PictureDecoder::decode(const QByteArray& bytes, QObject* context, Completion completion, qint64 maximumPixels)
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
    watcher->setFuture(QtConcurrent::run([bytes, maximumPixels] {
        DecodedPicture decoded;
        decoded.image = decodeNow(bytes, maximumPixels, &decoded.error);
        return decoded;
    }));
}
