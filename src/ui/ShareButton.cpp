#include "ui/ShareButton.h"

#include "ui/AppFont.h"

ShareButton::ShareButton(QWidget* parent) : Button(parent)
{
    setTitleFont(AppFont::font(13));
    setTitleAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTitleColor(Qt::black);
    setImageContentMode(ImageView::ContentMode::AspectFit);
    setAdjustsImageWhenHighlighted(false);
}

QRectF ShareButton::imageRectForContentRect(const QRectF& contentRect) const
{
    return QRectF(0, 0, contentRect.width(), contentRect.height() * 0.5);
}

QRectF ShareButton::titleRectForContentRect(const QRectF& contentRect) const
{
    const qreal top = contentRect.height() * 0.5 + 5;
    return QRectF(0, top, contentRect.width(), contentRect.height() - top);
}

void ShareButton::setHighlighted(bool)
{
}
