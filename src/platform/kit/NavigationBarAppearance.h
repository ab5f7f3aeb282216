#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include <functional>

class QObject;

// The look every navigation bar takes when it is built or restyled: the theme sets it.
class NavigationBarAppearance
{
public:
    static QColor backgroundColor();
    static void setBackgroundColor(const QColor& color);
    // Drawn stretched over the background colour when set.
    static QImage backgroundImage();
    static void setBackgroundImage(const QImage& image);
    static QColor titleColor();
    static void setTitleColor(const QColor& color);
    static QFont titleFont();
    static void setTitleFont(const QFont& font);
    // Bumped on every change so bars can tell they are stale.
    static int generation();
    // `changed` runs at every change of the background colour, as long as `context` lives.
    static void onBackgroundChange(QObject* context, std::function<void()> changed);
};
