#include "ui/PictureScaling.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

std::optional<QSizeF> PictureScaling::targetSize(const QSizeF& size)
{
    if (size.width() < maxSide || size.height() <= 0)
        return std::nullopt;
    if (size.width() > size.height())
        return QSizeF(size.width() * maxSide / size.height(), maxSide);
    return QSizeF(maxSide, size.height() * maxSide / size.width());
}

QRectF PictureScaling::aspectFillRect(const QSizeF& size, const QSizeF& target)
{
    QRectF rect(QPointF(0, 0), target);
    if (size == target || size.isEmpty())
        return rect;
    const double widthFactor = target.width() / size.width();
    const double heightFactor = target.height() / size.height();
    const double scale = std::max(widthFactor, heightFactor);
    rect.setSize(size * scale);
    if (widthFactor > heightFactor)
        rect.moveTop((target.height() - rect.height()) * 0.5);
    else if (heightFactor > widthFactor)
        rect.moveLeft((target.width() - rect.width()) * 0.5);
    return rect;
}

QImage PictureScaling::scaledToMaxSize(const QImage& image)
{
    const std::optional<QSizeF> target = targetSize(image.size());
    return target ? scaledAndCropped(image, *target) : image;
}

QImage PictureScaling::scaledAndCropped(const QImage& image, const QSizeF& target)
{
    QImage canvas(QSize(int(std::lround(target.width())), int(std::lround(target.height()))),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(aspectFillRect(image.size(), target), image);
    painter.end();
    return canvas;
}
