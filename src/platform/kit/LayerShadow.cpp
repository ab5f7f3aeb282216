#include "platform/kit/LayerShadow.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace LayerShadow {

void apply(QWidget* view, const QColor& color, const QPointF& offset, qreal opacity, qreal radius)
{
    if (!view)
        return;
    auto* shadow = new QGraphicsDropShadowEffect(view);
    QColor shade = color;
    shade.setAlphaF(color.alphaF() * opacity);
    shadow->setColor(shade);
    shadow->setOffset(offset);
    // The layer's radius is the blur's reach on either side of the edge; Qt's blur radius
    // spans both sides.
    shadow->setBlurRadius(2 * radius);
    view->setGraphicsEffect(shadow);
}

} // namespace LayerShadow
