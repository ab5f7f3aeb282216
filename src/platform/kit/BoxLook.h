#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QPainterPath;

// The flat box a widget may draw behind its content, as a badge, a framed field or a flat button
// has: a fill, a border drawn inside the bounds, and rounded corners for both.
struct BoxLook {
    QColor background = Qt::transparent;
    qreal borderWidth = 0;
    QColor borderColor = Qt::black;
    qreal cornerRadius = 0;

    // A box of one colour, as a badge is.
    static BoxLook filled(const QColor& background, qreal cornerRadius);
    // A box with a border, as a framed field is; clear inside unless given a fill.
    static BoxLook framed(qreal borderWidth, const QColor& borderColor, qreal cornerRadius,
                          const QColor& background = Qt::transparent);

    QPainterPath shape(const QRectF& bounds) const;
    // The bounds' rounded shape filled with the colour (a clear colour changes no pixel).
    void fill(QPainter& painter, const QRectF& bounds, const QColor& colour) const;
    void drawBorder(QPainter& painter, const QRectF& bounds) const;
    // The fill, then the border.
    void draw(QPainter& painter, const QRectF& bounds) const;
    bool drawsNothing() const { return background.alpha() == 0 && borderWidth <= 0; }
};
