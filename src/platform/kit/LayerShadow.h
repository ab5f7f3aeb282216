#pragma once

#include <QColor>
#include <QPointF>

class QWidget;

// The phone's layer shadow: the view's own outline (its opaque pixels, so a round picture casts
// a round shadow) drawn blurred in a colour behind it, moved by an offset.
namespace LayerShadow {

void apply(QWidget* view, const QColor& color, const QPointF& offset, qreal opacity, qreal radius);

} // namespace LayerShadow
