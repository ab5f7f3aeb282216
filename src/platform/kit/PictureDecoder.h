#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QObject;

// Turns a picture file's bytes into an image off the main thread, so a large photo never holds up
// the screen; the result comes back on the main thread. A picture with more pixels than the limit
// is refused before it is decoded. Given the pixels it will be shown on, a picture is decoded no
// larger than it takes to cover them: a thumbnail of a camera photo costs the thumbnail's memory,
// not the photo's. At most two pictures are decoded at once, so the full-size buffers some formats
// pass through on their way to a smaller picture stay few.
namespace PictureDecoder {

using Completion = std::function<void(const QImage& image, const QString& error)>;

constexpr qint64 defaultMaximumPixels = 4096LL * 4096;

// The size a picture of `picture` pixels is decoded at to be shown on `shown` pixels: its aspect
// kept, large enough to cover them (so cropping and fitting both look sharp), never enlarged. A
// picture far longer or wider than the place it covers is fitted instead, so a strip's size stays
// near the place's. An empty `shown` keeps the picture's own size.
QSize sizeToShow(const QSize& picture, const QSize& shown);

// Called from the main thread. Nothing is delivered once `context` is gone (a screen closed
// while its picture was being decoded).
void decode(const QByteArray& bytes, QObject* context, Completion completion,
            qint64 maximumPixels = defaultMaximumPixels, const QSize& shown = QSize());

// The same work on the calling thread.
QImage decodeNow(const QByteArray& bytes, qint64 maximumPixels, QString* error, const QSize& shown = QSize());

// Returns once every picture asked for so far is decoded (its answer may still be on its way).
void waitForDecodes();

// A picture file read on the calling thread at the size it is shown (empty: its own size). A null
// image where the file cannot be read, is no picture or has more pixels than the limit.
QImage readFile(const QString& path, const QSize& shown, qint64 maximumPixels = defaultMaximumPixels);

} // namespace PictureDecoder
