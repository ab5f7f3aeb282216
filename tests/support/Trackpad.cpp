#include "support/Trackpad.h"

#include <QApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <QWidget>

namespace Trackpad {

void scrollAt(QWidget* widget, const QPoint& point, const QPoint& pixels, const QPoint& angle,
              Qt::KeyboardModifiers modifiers)
{
    QWidget* top = widget->window();
    const QPoint inTop = widget->mapTo(top, point);
    QWidget* under = top->childAt(inTop);
    // Qt passes only the window system's own wheel events on to parents; this one is passed on
    // here the same way.
    for (QWidget* w = under ? under : top; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QWheelEvent wheel(w->mapFrom(top, QPointF(inTop)), top->mapToGlobal(QPointF(inTop)), pixels, angle,
                          Qt::NoButton, modifiers, pixels.isNull() ? Qt::NoScrollPhase : Qt::ScrollUpdate,
                          false);
        QApplication::sendEvent(w, &wheel);
        if (wheel.isAccepted())
            return;
    }
}

void pinchAt(QWidget* widget, const QPoint& point, qreal growth)
{
    QWidget* top = widget->window();
    const QPoint inTop = widget->mapTo(top, point);
    QWidget* under = top->childAt(inTop);
    for (QWidget* w = under ? under : top; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                                  w->mapFrom(top, QPointF(inTop)), QPointF(inTop), top->mapToGlobal(QPointF(inTop)),
                                  growth, QPointF());
        if (QApplication::sendEvent(w, &pinch) && pinch.isAccepted())
            return;
    }
}

} // namespace Trackpad
