#include "platform/kit/TurnedPicture.h"

#include <QPainter>
#include <QTransform>

namespace {

// The smallest rectangle holding every pixel that is not clear, in device-independent pixels.
QRect coveredPart(const QImage& picture)
{
    int left = picture.width();
    int top = picture.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return {};
    const qreal ratio = picture.devicePixelRatio();
    return QRectF(left / ratio, top / ratio, (right - left + 1) / ratio, (bottom - top + 1) / ratio).toAlignedRect();
}

QTransform turnedAbout(const QPointF& centre, qreal degrees)
{
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform().rotate(degrees)
           * QTransform::fromTranslate(centre.x(), centre.y());
}

} // namespace

void TurnedPicture::keep(const QSize& pixels, qreal pixelRatio, const std::function<void(QPainter&)>& draw)
{
    if (m_upright.size() == pixels && m_upright.devicePixelRatio() == pixelRatio)
        return;
    m_upright = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_upright.setDevicePixelRatio(pixelRatio);
    m_upright.fill(Qt::transparent);
    QPainter painter(&m_upright);
    draw(painter);
    painter.end();
    m_covered = coveredPart(m_upright);
}

void TurnedPicture::draw(QPainter& painter, qreal degrees, const QSize& pixels, qreal pixelRatio,
                         const std::function<void(QPainter&)>& draw)
{
    keep(pixels, pixelRatio, draw);
    const QRectF bounds(QPointF(0, 0), m_upright.deviceIndependentSize());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(turnedAbout(bounds.center(), degrees), true);
    painter.drawImage(bounds, m_upright);
    painter.restore();
}

QRect TurnedPicture::coveredBy(qreal degrees, const QSize& pixels, qreal pixelRatio,
                               const std::function<void(QPainter&)>& draw)
{
    keep(pixels, pixelRatio, draw);
    if (m_covered.isEmpty())
        return {};
    const QPointF centre = QRectF(QPointF(0, 0), m_upright.deviceIndependentSize()).center();
    return turnedAbout(centre, degrees).mapRect(QRectF(m_covered)).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void TurnedPicture::clear()
{
    m_upright = QImage();
    m_covered = QRect();
}
