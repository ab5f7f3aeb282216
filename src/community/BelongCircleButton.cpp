#include "community/BelongCircleButton.h"

#include "ui/ImageLibrary.h"

BelongCircleButton::BelongCircleButton(QWidget* parent) : Button(parent)
{
    setTitleColor(QColor(128, 128, 128));
    setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setImageContentMode(ImageView::ContentMode::AspectFit);
    // Most lists never name a post's circle: the sign is decoded when one first shows.
    setDeferredImage([] { return ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_belongCircleSign.png")); });
    setAdjustsImageWhenHighlighted(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BelongCircleButton::setHighlighted(bool)
{
}

QRectF BelongCircleButton::imageRectForContentRect(const QRectF& contentRect) const
{
    return {0, 0, 0.2 * contentRect.width(), contentRect.height()};
}

QRectF BelongCircleButton::titleRectForContentRect(const QRectF& contentRect) const
{
    const qreal left = 0.2 * contentRect.width();
    return {left, 0, contentRect.width() - left, contentRect.height()};
}
