#include "platform/kit/InkLayer.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QtMath>

namespace {

bool thirtyTwoBitRaster(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QPaintDevice* device = engine->paintDevice();
    if (!device)
        return false;
    if (device->devType() == QInternal::Image) {
        const QImage::Format format = static_cast<const QImage*>(device)->format();
        return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
    }
    // Raster pixmaps of 32 bits are one of the two.
    return device->devType() == QInternal::Pixmap && static_cast<const QPixmap*>(device)->depth() == 32;
}

} // namespace

QRect InkLayer::inkedRect(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    int top = height, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < width && row[first] == 0)
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        while (row[last] == 0)
            --last;
        top = qMin(top, y);
        bottom = y;
        left = qMin(left, first);
        right = qMax(right, last);
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool InkLayer::copiesExactly(const QPainter& painter)
{
    const QTransform transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxTranslate && transform.dx() == qFloor(transform.dx())
           && transform.dy() == qFloor(transform.dy()) && painter.opacity() == 1
           && painter.compositionMode() == QPainter::CompositionMode_SourceOver && thirtyTwoBitRaster(painter);
}

void InkLayer::record(const QSize& size, const std::function<void(QPainter&)>& draw)
{
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    draw(painter);
    painter.end();
    const QRect inked = inkedRect(layer);
    m_ink = inked.isEmpty() ? QImage() : layer.copy(inked);
    m_origin = inked.topLeft();
    m_recorded = true;
}

void InkLayer::paint(QPainter& painter) const
{
    if (!m_ink.isNull())
        painter.drawImage(m_origin, m_ink);
}

void InkLayer::clear()
{
    m_ink = QImage();
    m_origin = QPoint();
    m_recorded = false;
}
