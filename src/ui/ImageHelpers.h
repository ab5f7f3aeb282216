#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Picture helpers every screen uses: the screen-size variant of a picture, flat colour pictures
// and tinting icons in the theme colour.
class ImageHelpers
{
public:
    enum class BlendMode { Normal, DestinationIn, Overlay, Luminosity };

    // On 4-inch screens the "-568h" variant of the name, else the name itself; the double-size
    // picture, or on a screen of one pixel per point the single-size one where it is bundled.
    static QImage fullscreenImageWithImageName(const QString& name);
    // The bundled picture that call loads: the screen's height and pixel ratio pick the variant.
    static QString fullscreenImageName(const QString& name);
    // A 1 x 1 picture of the colour; an invalid colour gives a transparent one.
    static QImage createImageWithColor(const QColor& color);

    // A flat shape in the colour, transparent where the picture is.
    static QImage imageWithTintColor(const QImage& image, const QColor& color);
    // The colour with the picture's shading.
    static QImage imageWithGradientTintColor(const QImage& image, const QColor& color);
    // The colour with the picture's brightness.
    static QImage imageWithLuminosityColor(const QImage& image, const QColor& color);
    // Fills the colour, draws the picture over it with the mode, then keeps the picture's
    // transparency.
    static QImage imageWithTintColor(const QImage& image, const QColor& color, BlendMode mode);
};
