#include "platform/kit/ScaledPicture.h"

#include "platform/kit/InkLayer.h"

#include <QPaintDevice>
#include <QPainter>
#include <QtMath>

namespace {

bool movesWholePixels(const QTransform& transform)
{
    return transform.type() <= QTransform::TxTranslate && transform.dx() == qFloor(transform.dx())
           && transform.dy() == qFloor(transform.dy());
}

} // namespace

bool ScaledPicture::scaledCopyFor(const QImage& picture, const QRectF& target, qreal pixelRatio)
{
    const QSize pixels = (target.size() * pixelRatio).toSize();
    const bool whole = target.toRect() == target;
    // Only a whole-pixel frame smaller than the picture: a drawn image of exactly its size is
    // copied as it is, any other is scaled again by the painter anyway.
    if (!whole || pixels.isEmpty() || picture.width() <= pixels.width() || picture.height() <= pixels.height())
        return false;
    if (m_scaledFrom != picture.cacheKey() || m_scaledPixels != pixels) {
        const QImage scaled = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Clear pixels drawn over leave what is beneath as it was: of a premultiplied copy only
        // the inked part is kept and drawn (a sign's arc over a circle is a third of its frame).
        m_scaledInk = scaled.format() == QImage::Format_ARGB32_Premultiplied ? InkLayer::inkedRect(scaled) : scaled.rect();
        m_scaled = m_scaledInk.isEmpty() ? QImage() : m_scaledInk == scaled.rect() ? scaled : scaled.copy(m_scaledInk);
        m_scaled.setDevicePixelRatio(pixelRatio);
        m_scaledPixels = pixels;
        m_scaledFrom = picture.cacheKey();
    }
    return true;
}

// The picture smoothed into `target` once, on a clear frame of whole pixels around it; the
// frame's top left is the target's rounded down.
const QImage& ScaledPicture::smoothedFor(const QImage& picture, const QRectF& target, qreal pixelRatio)
{
    if (m_smoothedFrom == picture.cacheKey() && m_smoothedTarget == target && m_smoothed.devicePixelRatio() == pixelRatio)
        return m_smoothed;
    const QPointF corner(qFloor(target.left()), qFloor(target.top()));
    const QSize size(qCeil(target.right()) - int(corner.x()), qCeil(target.bottom()) - int(corner.y()));
    QImage frame((QSizeF(size) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(pixelRatio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target.translated(-corner), picture);
    painter.end();
    m_smoothed = frame;
    m_smoothedFrom = picture.cacheKey();
    m_smoothedTarget = target;
    return m_smoothed;
}

bool ScaledPicture::draw(QPainter& painter, const QRectF& target, const QImage& picture)
{
    const qreal pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const bool smoothHint = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (target.isEmpty() || !movesWholePixels(painter.transform())) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothHint);
        return false;
    }
    const bool scaledCopy = scaledCopyFor(picture, target, pixelRatio);
    const QSize pixels = scaledCopy ? m_scaledPixels : picture.size();
    const bool pixelForPixel = target.toRect() == target && pixels == (target.size() * pixelRatio).toSize();
    // Smoothing a picture drawn pixel for pixel changes nothing, yet it takes the painter's slow
    // path, which parallelises a tall picture on worker threads.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    bool copied = true;
    if (pixelForPixel && scaledCopy && painter.compositionMode() == QPainter::CompositionMode_SourceOver) {
        if (!m_scaled.isNull())
            painter.drawImage(target.topLeft() + QPointF(m_scaledInk.topLeft()) / pixelRatio, m_scaled);
    } else if (pixelForPixel && scaledCopy) {
        // Where clear pixels change what is beneath, the whole copy is drawn.
        QImage whole = picture.scaled(m_scaledPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        whole.setDevicePixelRatio(pixelRatio);
        painter.drawImage(target.topLeft(), whole);
    } else if (pixelForPixel) {
        painter.drawImage(target.topLeft(), picture);
    } else if (m_lastFrom == picture.cacheKey() && m_lastTarget == target) {
        painter.drawImage(QPointF(qFloor(target.left()), qFloor(target.top())), smoothedFor(picture, target, pixelRatio));
    } else {
        // A frame that moves or grows from paint to paint is drawn directly until it stays.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
        m_smoothed = QImage();
        m_smoothedFrom = 0;
        copied = false;
    }
    m_lastFrom = picture.cacheKey();
    m_lastTarget = target;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothHint);
    return copied;
}

void ScaledPicture::clear()
{
    m_scaled = QImage();
    m_scaledPixels = QSize();
    m_scaledInk = QRect();
    m_scaledFrom = 0;
    m_smoothed = QImage();
    m_smoothedFrom = 0;
    m_lastFrom = 0;
}
