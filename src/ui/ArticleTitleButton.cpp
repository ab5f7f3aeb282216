#include "ui/ArticleTitleButton.h"

#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"

ArticleTitleButton::ArticleTitleButton(const QRectF& frame, QWidget* parent)
    : Button(parent), m_articleImage(new ImageView(this))
{
    setGeometry(frame.toRect());
    setBorderWidth(1.0);
    setBorderColor(QColor(223, 223, 223));
    setAdjustsImageWhenHighlighted(false);
    m_articleImage->setObjectName(QStringLiteral("articleImage"));
    m_articleImage->setGeometry(QRectF(0, 0, frame.width() * 0.17, frame.height()).toRect());
    m_articleImage->setContentMode(ImageView::ContentMode::AspectFit);
    setTitleFont(AppFont::font(11));
    setTitleColor(Qt::black);
    setTitleNumberOfLines(0);
}

void ArticleTitleButton::setArticleImage(ImageView* articleImage)
{
    if (!articleImage || articleImage == m_articleImage)
        return;
    m_articleImage->deleteLater();
    m_articleImage = articleImage;
    m_articleImage->setParent(this);
    m_articleImage->show();
}

void ArticleTitleButton::setHighlighted(bool) {}

QRectF ArticleTitleButton::titleRectForContentRect(const QRectF& contentRect) const
{
    const qreal w = contentRect.width();
    const qreal left = w * 0.17 + 5;
    return QRectF(left, 0, w - left, contentRect.height());
}
