#pragma once

#include "platform/kit/Button.h"

#include <QColor>
#include <QString>

#include <optional>

// One tab button of the dock: the picture in the upper 60 %, the title below it, a grey title
// that takes the theme colour when selected, and no highlighted look.
class DockItem : public Button
{
    Q_OBJECT
public:
    explicit DockItem(QWidget* parent = nullptr);

    // A selected-state picture set here replaces one left to be made.
    void setImage(const QImage& image, State state = State::Normal);
    // The selected-state picture, made now if it was left to be made.
    QImage selectedImage();

    // The "_selected" variant of a tab picture in the colour: a flat tint, or the colour with the
    // picture's brightness.
    static QImage selectedImageNamed(const QString& imageName, const QColor& color, bool luminosity = false);
    // That picture as the selected-state one, made when the item is first selected (or asked for
    // it): a launch shows one of the dock's items selected, and the others may never be.
    void setSelectedImageNamed(const QString& imageName, const QColor& color, bool luminosity = false);
    void setSelectedState(bool selected) override;

    // The selected title colour of the stored theme; an unknown theme leaves it unset.
    void setTitleColorWhenSelected();

    void setHighlighted(bool highlighted) override;
    QRectF titleRectForContentRect(const QRectF& contentRect) const override;
    QRectF imageRectForContentRect(const QRectF& contentRect) const override;

private:
    struct SelectedPicture {
        QString imageName;
        QColor color;
        bool luminosity = false;
    };

    void makeSelectedImage();

    std::optional<SelectedPicture> m_selectedToMake;
};
