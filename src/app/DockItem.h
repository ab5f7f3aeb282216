#pragma once

#include "platform/kit/Button.h"

// One tab button of the dock: the picture in the upper 60 %, the title below it, a grey title
// that takes the theme colour when selected, and no highlighted look.
class DockItem : public Button
{
    Q_OBJECT
public:
    explicit DockItem(QWidget* parent = nullptr);

    // Also remembers the selected-state picture.
    void setImage(const QImage& image, State state = State::Normal);
    QImage selectedImage() const { return m_selectedImage; }

    // The "_selected" variant of a tab picture in the colour: a flat tint, or the colour with the
    // picture's brightness.
    static QImage selectedImageNamed(const QString& imageName, const QColor& color, bool luminosity = false);

    // The selected title colour of the stored theme; an unknown theme leaves it unset.
    void setTitleColorWhenSelected();

    void setHighlighted(bool highlighted) override;
    QRectF titleRectForContentRect(const QRectF& contentRect) const override;
    QRectF imageRectForContentRect(const QRectF& contentRect) const override;

private:
    QImage m_selectedImage;
};
