#include "diet/submissions/TappableLabel.h"

#include <QMouseEvent>

TappableLabel::TappableLabel(QWidget* parent) : Label(parent) {}

void TappableLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TappableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}
