#include "community/admin/CircleLoginMainViewButton.h"

#include "ui/AppFont.h"

CircleLoginMainViewButton::CircleLoginMainViewButton(QWidget* parent) : Button(parent)
{
    setTitleColor(Qt::white);
    setTitleFont(AppFont::font(12));
    setTitleAlignment(Qt::AlignCenter);
    setImageContentMode(ImageView::ContentMode::ScaleToFill);
    setAdjustsImageWhenHighlighted(false);
}

void CircleLoginMainViewButton::setHighlighted(bool)
{
}

QRectF CircleLoginMainViewButton::imageRectForContentRect(const QRectF&) const
{
    return QRectF(0, 0, 50, 50);
}

QRectF CircleLoginMainViewButton::titleRectForContentRect(const QRectF& contentRect) const
{
    return QRectF(0, 55, contentRect.width(), 15);
}
