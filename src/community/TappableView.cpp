#include "community/TappableView.h"

#include <QMouseEvent>

TappableView::TappableView(QWidget* parent) : QWidget(parent) {}

void TappableView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TappableView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    event->accept();
    const QPointF at = event->position();
    if (wasPressed && QRectF(rect()).contains(at))
        emit tapped(at);
}
