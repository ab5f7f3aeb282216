#include "support/Trackpad.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace Trackpad {

void scrollAt(QWidget* widget, const QPoint& point, const QPoint& pixels, const QPoint& angle)
{
    QWidget* top = widget->window();
    const QPoint inTop = widget->mapTo(top, point);
    QWidget* under = top->childAt(inTop);
    if (!under)
        under = top;
    QWheelEvent wheel(under->mapFrom(top, QPointF(inTop)), top->mapToGlobal(QPointF(inTop)), pixels, angle,
                      Qt::NoButton, Qt::NoModifier, pixels.isNull() ? Qt::NoScrollPhase : Qt::ScrollUpdate, false);
    QApplication::sendEvent(under, &wheel);
}

} // namespace Trackpad
