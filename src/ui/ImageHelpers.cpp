#include "ui/ImageHelpers.h"

#include "platform/kit/ScreenProfile.h"
#include "ui/ImageLibrary.h"
#include "ui/StringHelpers.h"

#include <QPainter>

#include <algorithm>

namespace {

struct Rgb {
    double r, g, b;
};

double lum(const Rgb& c)
{
    return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
}

Rgb clipColor(Rgb c)
{
    const double l = lum(c);
    const double n = std::min({c.r, c.g, c.b});
    const double x = std::max({c.r, c.g, c.b});
    auto scale = [&](double factor) {
        c.r = l + (c.r - l) * factor;
        c.g = l + (c.g - l) * factor;
        c.b = l + (c.b - l) * factor;
    };
    if (n < 0.0)
        scale(l / (l - n));
    if (x > 1.0)
        scale((1.0 - l) / (x - l));
    return c;
}

Rgb setLum(Rgb c, double l)
{
    const double d = l - lum(c);
    return clipColor({c.r + d, c.g + d, c.b + d});
}

// QPainter has no luminosity mode: the backdrop's hue and saturation with the source's
// luminosity, composited source-over (the separable-blend formula of PDF and SVG).
void drawLuminosity(QImage& backdrop, const QImage& source)
{
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    QImage dst = backdrop.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < dst.height() && y < src.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = 0; x < dst.width() && x < src.width(); ++x) {
            const double as = qAlpha(s[x]) / 255.0;
            const double ab = qAlpha(d[x]) / 255.0;
            const Rgb cs{qRed(s[x]) / 255.0, qGreen(s[x]) / 255.0, qBlue(s[x]) / 255.0};
            const Rgb cb{qRed(d[x]) / 255.0, qGreen(d[x]) / 255.0, qBlue(d[x]) / 255.0};
            const Rgb blended = setLum(cb, lum(cs));
            const double ao = as + ab - as * ab;
            auto channel = [&](double s, double b, double m) {
                const double premultiplied = as * (1 - ab) * s + ab * (1 - as) * b + as * ab * m;
                return ao > 0 ? std::clamp(premultiplied / ao, 0.0, 1.0) : 0.0;
            };
            d[x] = qRgba(qRound(channel(cs.r, cb.r, blended.r) * 255), qRound(channel(cs.g, cb.g, blended.g) * 255),
                         qRound(channel(cs.b, cb.b, blended.b) * 255), qRound(ao * 255));
        }
    }
    backdrop = dst.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage ImageHelpers::fullscreenImageWithImageName(const QString& name)
{
    const QString variant =
        ScreenProfile::isFourInch() ? StringHelpers::fileNameAppend(name, QStringLiteral("-568h@2x")) : name;
    return ImageLibrary::imageNamed(variant);
}

QImage ImageHelpers::createImageWithColor(const QColor& color)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(color.isValid() ? color : QColor(Qt::transparent));
    return image;
}

QImage ImageHelpers::imageWithTintColor(const QImage& image, const QColor& color)
{
    return imageWithTintColor(image, color, BlendMode::DestinationIn);
}

QImage ImageHelpers::imageWithGradientTintColor(const QImage& image, const QColor& color)
{
    return imageWithTintColor(image, color, BlendMode::Overlay);
}

QImage ImageHelpers::imageWithLuminosityColor(const QImage& image, const QColor& color)
{
    return imageWithTintColor(image, color, BlendMode::Luminosity);
}

QImage ImageHelpers::imageWithTintColor(const QImage& image, const QColor& color, BlendMode mode)
{
    if (image.isNull())
        return QImage();
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(color.isValid() ? color : QColor(Qt::transparent));

    if (mode == BlendMode::Luminosity) {
        drawLuminosity(result, source);
    } else {
        QPainter painter(&result);
        switch (mode) {
        case BlendMode::Normal: painter.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
        case BlendMode::DestinationIn: painter.setCompositionMode(QPainter::CompositionMode_DestinationIn); break;
        case BlendMode::Overlay: painter.setCompositionMode(QPainter::CompositionMode_Overlay); break;
        case BlendMode::Luminosity: break;
        }
        painter.drawImage(0, 0, source);
    }
    if (mode != BlendMode::DestinationIn) {
        QPainter painter(&result);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, source);
    }
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}
