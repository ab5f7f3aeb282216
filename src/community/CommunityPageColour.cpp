#include "community/CommunityPageColour.h"

#include <QPalette>
#include <QWidget>

void CommunityPageColour::fill(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    QPalette colors = widget->palette();
    colors.setColor(QPalette::Window, grey);
    widget->setPalette(colors);
}
