#include "scale/BindDeviceButton.h"

#include "ui/AppFont.h"

BindDeviceButton::BindDeviceButton(QWidget* parent) : Button(parent)
{
    setTitleFont(AppFont::font(12));
    setTitleColor(Qt::white);
    setAdjustsImageWhenHighlighted(false);
}

void BindDeviceButton::setHighlighted(bool) {}

QRectF BindDeviceButton::imageRectForContentRect(const QRectF& contentRect) const
{
    return QRectF(contentRect.left(), contentRect.top(), contentRect.width(), contentRect.height() / 2);
}

QRectF BindDeviceButton::titleRectForContentRect(const QRectF& contentRect) const
{
    const qreal half = contentRect.height() / 2;
    return QRectF(contentRect.left(), contentRect.top() + half, contentRect.width(), half);
}
