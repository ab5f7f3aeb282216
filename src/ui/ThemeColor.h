#pragma once

#include <QColor>

// The colour that tints texts, bars and pictures on every screen, derived from the chosen theme
// (the kit's tint token, so open kit widgets repaint when it changes).
// The app delegate sets it at start-up and when the theme changes; screens only read it.
class ThemeColor
{
public:
    static QColor gloablTextColor();
    static void setGloablTextColor(const QColor& color);
};
