#include "ui/ImageHelpers.h"

#include "platform/kit/ScreenProfile.h"
#include "ui/ImageLibrary.h"
#include "ui/StringHelpers.h"
#include "ui/TintCache.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct Rgb {
    float r, g, b;
};

float lum(const Rgb& c)
{
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

Rgb clipColor(Rgb c)
{
    const float l = lum(c);
    const float n = std::min({c.r, c.g, c.b});
    const float x = std::max({c.r, c.g, c.b});
    auto scale = [&](float factor) {
        c.r = l + (c.r - l) * factor;
        c.g = l + (c.g - l) * factor;
        c.b = l + (c.b - l) * factor;
    };
    if (n < 0.0f)
        scale(l / (l - n));
    if (x > 1.0f)
        scale((1.0f - l) / (x - l));
    return c;
}

Rgb setLum(Rgb c, float l)
{
    const float d = l - lum(c);
    return clipColor({c.r + d, c.g + d, c.b + d});
}

// QPainter has no luminosity mode. Over the flat colour: the colour's hue and saturation with
// the picture's luminosity, composited source-over (the non-separable blend of PDF and SVG),
// then cut to the picture's own transparency.
QImage luminosityTint(const QImage& source, const QColor& color)
{
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    QImage result(src.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    const float ab = color.isValid() ? float(color.alphaF()) : 0.0f;
    const Rgb cb{float(color.redF()), float(color.greenF()), float(color.blueF())};
    // Over one flat colour the blend depends on the luminosity alone: look it up, filling in
    // only the steps the picture uses (a small icon touches a handful of the 1,025).
    constexpr int kSteps = 1024;
    std::vector<Rgb> blendByLum(kSteps + 1);
    std::vector<bool> known(kSteps + 1, false);
    const int width = src.width();
    const int height = src.height();
    // An icon has few pixel values (runs of one colour, the rings of a shade): each value's
    // result is kept, by its hash, and blended once. A transparent pixel, key 0, never asks.
    struct Blended {
        QRgb source = 0;
        QRgb result = 0;
    };
    std::array<Blended, 512> blended{};
    for (int y = 0; y < height; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha = qAlpha(s[x]);
            if (alpha == 0)
                continue;
            Blended& kept = blended[(s[x] * 2654435761u) >> 23];
            if (kept.source == s[x]) {
                d[x] = kept.result;
                continue;
            }
            const float as = alpha / 255.0f;
            const Rgb cs{qRed(s[x]) / 255.0f, qGreen(s[x]) / 255.0f, qBlue(s[x]) / 255.0f};
            const int step = qBound(0, qRound(lum(cs) * kSteps), kSteps);
            if (!known[step]) {
                blendByLum[step] = setLum(cb, float(step) / kSteps);
                known[step] = true;
            }
            const Rgb& m = blendByLum[step];
            const float ao = as + ab - as * ab;
            // Premultiplied source-over result, then destination-in with the picture's alpha.
            auto channel = [&](float sc, float bc, float mc) {
                const float premultiplied = as * (1 - ab) * sc + ab * (1 - as) * bc + as * ab * mc;
                return qRound(std::clamp(premultiplied * as, 0.0f, 1.0f) * 255);
            };
            const int a = qRound(std::clamp(ao * as, 0.0f, 1.0f) * 255);
            d[x] = qRgba(std::min(channel(cs.r, cb.r, m.r), a), std::min(channel(cs.g, cb.g, m.g), a),
                         std::min(channel(cs.b, cb.b, m.b), a), a);
            kept = {s[x], d[x]};
        }
    }
    return result;
}

// The picture in the colour by the mode; the public function keeps what this makes.
QImage tint(const QImage& image, const QColor& color, ImageHelpers::BlendMode mode)
{
    using BlendMode = ImageHelpers::BlendMode;
    // Work pixel for pixel: a "@2x" picture drawn at its own ratio would cover a quarter of itself.
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    source.setDevicePixelRatio(1.0);
    if (mode == BlendMode::Luminosity) {
        QImage result = luminosityTint(source, color);
        result.setDevicePixelRatio(image.devicePixelRatio());
        return result;
    }
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(color.isValid() ? color : QColor(Qt::transparent));
    QPainter painter(&result);
    switch (mode) {
    case BlendMode::Normal: painter.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    case BlendMode::DestinationIn: painter.setCompositionMode(QPainter::CompositionMode_DestinationIn); break;
    case BlendMode::Overlay: painter.setCompositionMode(QPainter::CompositionMode_Overlay); break;
    case BlendMode::Luminosity: break;
    }
    painter.drawImage(0, 0, source);
    if (mode != BlendMode::DestinationIn) {
        // Keeps the picture's transparency.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, source);
    }
    painter.end();
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

} // namespace

QImage ImageHelpers::fullscreenImageWithImageName(const QString& name)
{
    return ImageLibrary::imageNamed(fullscreenImageName(name));
}

QString ImageHelpers::fullscreenImageName(const QString& name)
{
    const QString sized = ScreenProfile::isFourInch() ? StringHelpers::fileNameAppend(name, QStringLiteral("-568h")) : name;
    // A screen of one pixel per point takes the single-size picture where one is bundled: a
    // quarter of the pixels to decode, the same ones the double-size picture is scaled down to.
    const bool onePixelPerPoint = !qGuiApp || qGuiApp->devicePixelRatio() <= 1.0;
    return onePixelPerPoint ? sized : StringHelpers::fileNameAppend(sized, QStringLiteral("@2x"));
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
    // The same icon is tinted in the same colour for every row of a list and on every open of a
    // screen: once is enough.
    if (std::optional<QImage> kept = TintCache::find(image, color, int(mode)))
        return *kept;
    QImage result = tint(image, color, mode);
    TintCache::keep(image, color, int(mode), result);
    return result;
}
