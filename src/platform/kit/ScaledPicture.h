#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>

class QPainter;

// A picture kept as it is drawn, made once: smoothing a scaled picture at every paint is slow.
class ScaledPicture
{
public:
    // Draws `picture` into `target`. Where the painter only moves whole pixels, the picture is
    // drawn from a copy made at the first paint: scaled down once into a whole-pixel frame
    // smaller than it, or, in a frame the painter would smooth it into (a size or place between
    // pixels) it stays in, drawn once as the painter draws it and then copied pixel for pixel.
    // Whether it was copied onto whole pixels, each covered fully: false where it was smoothed
    // onto the painter directly, when its edges may cover pixels in part.
    bool draw(QPainter& painter, const QRectF& target, const QImage& picture);
    void clear();

private:
    // Whether `target` at `pixelRatio` takes a copy scaled down once, made here if need be.
    bool scaledCopyFor(const QImage& picture, const QRectF& target, qreal pixelRatio);
    const QImage& smoothedFor(const QImage& picture, const QRectF& target, qreal pixelRatio);

    // The scaled copy without its clear margins: `m_scaledInk` within the `m_scaledPixels` of
    // the whole copy.
    QImage m_scaled;
    QSize m_scaledPixels;
    QRect m_scaledInk;
    qint64 m_scaledFrom = 0;
    QImage m_smoothed;
    qint64 m_smoothedFrom = 0;
    QRectF m_smoothedTarget;
    qint64 m_lastFrom = 0;
    QRectF m_lastTarget;
};
