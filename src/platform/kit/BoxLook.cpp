#include "platform/kit/BoxLook.h"

#include <QPainter>
#include <QPainterPath>

BoxLook BoxLook::filled(const QColor& background, qreal cornerRadius)
{
    BoxLook look;
    look.background = background;
    look.cornerRadius = cornerRadius;
    return look;
}

BoxLook BoxLook::framed(qreal borderWidth, const QColor& borderColor, qreal cornerRadius, const QColor& background)
{
    BoxLook look = filled(background, cornerRadius);
    look.borderWidth = borderWidth;
    look.borderColor = borderColor;
    return look;
}

QPainterPath BoxLook::shape(const QRectF& bounds) const
{
    QPainterPath path;
    path.addRoundedRect(bounds, cornerRadius, cornerRadius);
    return path;
}

void BoxLook::fill(QPainter& painter, const QRectF& bounds, const QColor& colour) const
{
    if (colour.alpha() != 0)
        painter.fillPath(shape(bounds), colour);
}

void BoxLook::drawBorder(QPainter& painter, const QRectF& bounds) const
{
    if (borderWidth <= 0)
        return;
    const qreal inset = borderWidth / 2;
    const qreal radius = qMax<qreal>(0, cornerRadius - inset);
    painter.save();
    painter.setPen(QPen(borderColor, borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

void BoxLook::draw(QPainter& painter, const QRectF& bounds) const
{
    fill(painter, bounds, background);
    drawBorder(painter, bounds);
}
