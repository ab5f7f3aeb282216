#include "ui/PageBackground.h"

#include <QPalette>
#include <QWidget>

void PageBackground::fill(QWidget* widget, const QColor& colour)
{
    widget->setAutoFillBackground(true);
    QPalette colors = widget->palette();
    colors.setColor(QPalette::Window, colour);
    widget->setPalette(colors);
}
