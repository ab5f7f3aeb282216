#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

class QObject;

// Turns a picture file's bytes into an image on the thread pool, so a large photo never holds up
// the screen; the result comes back on the main thread. A picture with more pixels than the limit
// is refused before it is decoded.
namespace PictureDecoder {

using Completion = std::function<void(const QImage& image, const QString& error)>;

constexpr qint64 defaultMaximumPixels = 4096LL * 4096;

// Called from the main thread. Nothing is delivered once `context` is gone (a screen closed
// while its picture was being decoded).
void decode(const QByteArray& bytes, QObject* context, Completion completion,
            qint64 maximumPixels = defaultMaximumPixels);

// The same work on the calling thread.
QImage decodeNow(const QByteArray& bytes, qint64 maximumPixels, QString* error);

} // namespace PictureDecoder
