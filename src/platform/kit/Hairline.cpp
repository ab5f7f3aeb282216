#include "platform/kit/Hairline.h"

#include "platform/kit/StyleTokens.h"

#include <QPainter>

Hairline::Hairline(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
{
    if (orientation == Qt::Vertical)
        setFixedWidth(StyleTokens::hairlineWidth());
    else
        setFixedHeight(StyleTokens::hairlineWidth());
}

void Hairline::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), StyleTokens::hairlineColor());
}
