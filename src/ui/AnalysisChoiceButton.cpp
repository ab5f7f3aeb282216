#include "ui/AnalysisChoiceButton.h"

#include "ui/AppFont.h"

AnalysisChoiceButton::AnalysisChoiceButton(QWidget* parent) : Button(parent)
{
    setTitleAlignment(Qt::AlignCenter);
    setTitleFont(AppFont::font(13));
    setTitleColor(Qt::black);
    setImageContentMode(ImageView::ContentMode::AspectFit);
    setAdjustsImageWhenHighlighted(false);
}

void AnalysisChoiceButton::setHighlighted(bool) {}

QRectF AnalysisChoiceButton::titleRectForContentRect(const QRectF& contentRect) const
{
    const qreal w = contentRect.width();
    const qreal h = contentRect.height();
    return QRectF(0, h * 0.6 - 2, w, h * 0.4);
}

QRectF AnalysisChoiceButton::imageRectForContentRect(const QRectF& contentRect) const
{
    return QRectF(0, 9, contentRect.width(), contentRect.height() * 0.6);
}
