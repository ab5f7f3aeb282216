#include "app/PictureTint.h"

#include "ui/ImageHelpers.h"

namespace {

template <typename Tint>
QImage pixelForPixel(const QImage& image, const QColor& color, Tint tint)
{
    if (image.isNull())
        return image;
    QImage pixels = image;
    pixels.setDevicePixelRatio(1.0);
    QImage tinted = tint(pixels, color);
    tinted.setDevicePixelRatio(image.devicePixelRatio());
    return tinted;
}

} // namespace

QImage PictureTint::flat(const QImage& image, const QColor& color)
{
    return pixelForPixel(image, color, [](const QImage& i, const QColor& c) {
        return ImageHelpers::imageWithTintColor(i, c);
    });
}

QImage PictureTint::luminosity(const QImage& image, const QColor& color)
{
    return pixelForPixel(image, color, [](const QImage& i, const QColor& c) {
        return ImageHelpers::imageWithLuminosityColor(i, c);
    });
}
