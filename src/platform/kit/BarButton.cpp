#include "platform/kit/BarButton.h"

#include <QPainter>

BarButton::BarButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
}

void BarButton::setTitleColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::ButtonText, color);
    setPalette(palette);
}

void BarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown())
        painter.setOpacity(0.4);
    else if (!isEnabled())
        painter.setOpacity(0.5);
    if (!icon().isNull()) {
        icon().paint(&painter, rect(), Qt::AlignCenter);
        return;
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
