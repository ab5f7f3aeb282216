#pragma once

#include <QColor>
#include <QImage>

// Tints a picture in the theme colour pixel for pixel, so a high-resolution ("@2x") picture keeps
// its size: the tints of ImageHelpers draw it at its point size onto a pixel-sized canvas.
class PictureTint
{
public:
    // A flat shape in the colour.
    static QImage flat(const QImage& image, const QColor& color);
    // The colour with the picture's brightness.
    static QImage luminosity(const QImage& image, const QColor& color);
};
