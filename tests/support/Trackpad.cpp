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
    // Qt passes only the window system's own wheel events on to parents; this one is passed on
    // here the same way.
    for (QWidget* w = under ? under : top; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QWheelEvent wheel(w->mapFrom(top, QPointF(inTop)), top->mapToGlobal(QPointF(inTop)), pixels, angle,
                          Qt::NoButton, Qt::NoModifier, pixels.isNull() ? Qt::NoScrollPhase : Qt::ScrollUpdate,
                          false);
        QApplication::sendEvent(w, &wheel);
        if (wheel.isAccepted())
            return;
    }
}

} // namespace Trackpad
