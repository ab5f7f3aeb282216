#pragma once

#include <QFont>
#include <QString>

// The app's text font, named "DEz1ed": the first font found in the bundle's fonts folder, else the
// system's WenQuanYi Micro Hei. font() asks for it by that face's family; the name is kept as a
// substitution for fonts made by it. Sizes are in points (one point is one pixel of the 320-wide
// window).
class AppFont
{
public:
    static QString familyName();  // "DEz1ed"

    // Registers the font once; false when no font file could be loaded.
    static bool load();
    static bool isLoaded();

    static QFont font(qreal points);
    // The font the emoji keys use, by the name "AppleColorEmoji".
    static QFont emojiFont(qreal points);
};
