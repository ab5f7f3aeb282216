#pragma once

#include <QToolButton>

// A navigation bar's button: its picture, or else its title, in the palette's button-text
// colour, faded while pressed. It paints itself, so it never shows the desktop's raised panel.
class BarButton : public QToolButton
{
public:
    explicit BarButton(QWidget* parent = nullptr);

    // Makes the title white, as the bar's buttons are on every theme.
    void setTitleColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
};
