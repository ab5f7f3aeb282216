#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <optional>

// How a picked photo is brought to upload size before cropping: a photo at least 320 points wide
// is redrawn with its shorter side at 320 (aspect fill, overflow cut evenly on both sides);
// a narrower one is left alone. One pixel is one point here.
class PictureScaling
{
public:
    static constexpr double maxSide = 320;

    // The size the photo is redrawn to, or nothing when it stays as it is.
    static std::optional<QSizeF> targetSize(const QSizeF& size);
    // Where the photo is drawn in a canvas of `target` so that it covers it.
    static QRectF aspectFillRect(const QSizeF& size, const QSizeF& target);

    static QImage scaledToMaxSize(const QImage& image);
    static QImage scaledAndCropped(const QImage& image, const QSizeF& target);
};
