#include "community/PostCountButton.h"

#include "ui/ImageLibrary.h"
#include "ui/StringHelpers.h"

PostCountButton::PostCountButton(const QString& iconName, bool hasSelectedIcon, qreal iconWidth, qreal iconLift,
                                 QWidget* parent)
    : Button(parent), m_iconWidth(iconWidth), m_iconLift(iconLift)
{
    setTitleColor(QColor(128, 128, 128));
    setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setImageContentMode(ImageView::ContentMode::AspectFit);
    setImage(ImageLibrary::imageNamed(iconName));
    if (hasSelectedIcon) {
        const QString selected = StringHelpers::fileNameAppend(iconName, QStringLiteral("_selected"));
        setDeferredImage([selected] { return ImageLibrary::imageNamed(selected); }, State::Selected);
    }
    setAdjustsImageWhenHighlighted(false);
}

void PostCountButton::setHighlighted(bool)
{
}

qreal PostCountButton::iconWidthFor(qreal contentWidth) const
{
    // An empty button has an empty icon too.
    return contentWidth == 0 ? 0 : m_iconWidth;
}

QRectF PostCountButton::imageRectForContentRect(const QRectF& contentRect) const
{
    return {0, -m_iconLift, iconWidthFor(contentRect.width()), contentRect.height() - m_iconLift};
}

QRectF PostCountButton::titleRectForContentRect(const QRectF& contentRect) const
{
    const qreal left = iconWidthFor(contentRect.width()) + 3;
    return {left, 0, contentRect.width() - left, contentRect.height()};
}
