#include "app/DockItem.h"

#include "platform/foundation/UserDefaults.h"
#include "ui/AppFont.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/StringHelpers.h"
#include "ui/ThemeTable.h"

#include <utility>

DockItem::DockItem(QWidget* parent) : Button(parent)
{
    setTitleAlignment(Qt::AlignCenter);
    setTitleFont(AppFont::font(11));
    setImageContentMode(ImageView::ContentMode::Center);
    setAdjustsImageWhenHighlighted(false);
    setTitleColor(QColor(153, 153, 153), State::Normal);
    setTitleColorWhenSelected();
}

void DockItem::setImage(const QImage& image, State state)
{
    Button::setImage(image, state);
    if (state == State::Selected)
        m_selectedToMake.reset();
}

QImage DockItem::selectedImage()
{
    makeSelectedImage();
    return image(State::Selected);
}

void DockItem::setSelectedImageNamed(const QString& imageName, const QColor& color, bool luminosity)
{
    m_selectedToMake = SelectedPicture{imageName, color, luminosity};
    if (isSelectedState())
        makeSelectedImage();
}

void DockItem::setSelectedState(bool selected)
{
    if (selected)
        makeSelectedImage();
    Button::setSelectedState(selected);
}

void DockItem::makeSelectedImage()
{
    if (const std::optional<SelectedPicture> picture = std::exchange(m_selectedToMake, std::nullopt))
        setImage(selectedImageNamed(picture->imageName, picture->color, picture->luminosity), State::Selected);
}

QImage DockItem::selectedImageNamed(const QString& imageName, const QColor& color, bool luminosity)
{
    const QImage image =
        ImageLibrary::imageNamed(StringHelpers::fileNameAppend(imageName, QStringLiteral("_selected")));
    return luminosity ? ImageHelpers::imageWithLuminosityColor(image, color) : ImageHelpers::imageWithTintColor(image, color);
}

void DockItem::setTitleColorWhenSelected()
{
    const QString theme = UserDefaults::standard().stringForKey(ThemeTable::storageKey());
    if (const auto color = ThemeTable::colorForName(theme))
        setTitleColor(*color, State::Selected);
}

void DockItem::setHighlighted(bool)
{
}

QRectF DockItem::titleRectForContentRect(const QRectF& contentRect) const
{
    const qreal top = contentRect.height() * 0.6 + 2;
    return QRectF(0, top, contentRect.width(), contentRect.height() - top);
}

QRectF DockItem::imageRectForContentRect(const QRectF& contentRect) const
{
    return QRectF(0, 9, contentRect.width(), contentRect.height() * 0.6);
}
