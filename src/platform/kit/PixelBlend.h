#pragma once

#include <QColor>
#include <QImage>
#include <QRgb>
#include <QSize>

#include <functional>

class QPainter;

// The raster painter's own blends of a colour or a picture at each pixel's coverage, done here
// pixel by pixel with the painter's arithmetic. The painter splits a blend of more than about a
// hundred spans over worker threads: a fill behind a picture, a picture clipped to a round, a
// border stroked in a see-through colour. A first window should not start a thread pool to
// draw a round portrait, and the pixels are the same.
//
// Images are premultiplied 32-bit ARGB; a coverage image's alpha is a pixel's coverage.
class PixelBlend
{
public:
    // `draw`'s shapes in opaque white, antialiased, on a clear image of `pixels` at
    // `pixelRatio`: opaque ink is written, not blended, so the painter keeps this on its thread.
    static QImage coverageOf(const QSize& pixels, qreal pixelRatio, const std::function<void(QPainter&)>& draw);
    // The premultiplied pixel the painter fills with for `colour`.
    static QRgb painterPixelOf(const QColor& colour);

    // What filling with `pixel` through `coverage` leaves (a see-through or antialiased fill).
    static void fillOver(QImage& target, const QImage& coverage, QRgb pixel);
    // What filling with `pixel` under what is drawn leaves (destination over), everywhere or
    // through `coverage`: the pixels of filling first and drawing over the fill.
    static void fillUnder(QImage& target, QRgb pixel);
    static void fillUnder(QImage& target, const QImage& coverage, QRgb pixel);
    // What drawing `picture` onto a clear image through a clip of `coverage` leaves.
    static void clip(QImage& picture, const QImage& coverage);
};
