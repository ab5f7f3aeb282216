#include "platform/kit/TapGestureRecognizer.h"

#include "platform/kit/PanGestureRecognizer.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QWidget>

TapGestureRecognizer::TapGestureRecognizer(QWidget* view) : QObject(view), m_view(view)
{
    // The press goes to whatever lies under the finger, so the recogniser watches them all.
    qApp->installEventFilter(this);
}

bool TapGestureRecognizer::holds(QObject* receiver) const
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    return widget && m_view && m_view->isVisible() && (widget == m_view || m_view->isAncestorOf(widget));
}

bool TapGestureRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that travels up from a widget that did not take it is the same press.
        if (mouse->button() == Qt::LeftButton && holds(watched) && !m_pressed) {
            m_pressed = true;
            m_pressedAt = mouse->globalPosition();
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_pressed && QLineF(m_pressedAt, static_cast<QMouseEvent*>(event)->globalPosition()).length()
                             >= PanGestureRecognizer::slop)
            m_pressed = false;
        break;
    case QEvent::MouseButtonRelease:
        if (m_pressed && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_pressed = false;
            emit tapped();
        }
        break;
    default:
        break;
    }
    return false;
}
