#include "platform/kit/PixelBlend.h"

#include <QPainter>

namespace {

// x * a / 255 on each of the four bytes, rounded as the painter rounds.
inline QRgb byteMultiply(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

// `fill` put beneath `drawn`: what drawing `drawn` source-over onto `fill` gives.
inline QRgb under(QRgb drawn, QRgb fill)
{
    // A clear premultiplied pixel is all zero.
    const uint alpha = qAlpha(drawn);
    return alpha == 255 ? drawn : alpha == 0 ? fill : drawn + byteMultiply(fill, 255 - alpha);
}

[[maybe_unused]] bool isPremultiplied32(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied;
}

// Calls `blend` with each pixel of `target` and its coverage.
template <typename Blend>
void eachCovered(QImage& target, const QImage& coverage, Blend blend)
{
    Q_ASSERT(isPremultiplied32(target) && isPremultiplied32(coverage) && target.size() == coverage.size());
    // Qt's size getters are calls the loops cannot see through: asked once, not once a pixel.
    const int width = target.width(), height = target.height();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
        const auto* covered = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        for (int x = 0; x < width; ++x)
            blend(row[x], qAlpha(covered[x]));
    }
}

} // namespace

QImage PixelBlend::coverageOf(const QSize& pixels, qreal pixelRatio, const std::function<void(QPainter&)>& draw)
{
    QImage coverage(pixels, QImage::Format_ARGB32_Premultiplied);
    coverage.setDevicePixelRatio(pixelRatio);
    coverage.fill(Qt::transparent);
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    draw(painter);
    return coverage;
}

QRgb PixelBlend::painterPixelOf(const QColor& colour)
{
    // Premultiplied at 16 bits a channel and then rounded to 8, as the painter does.
    return qPremultiply(colour.rgba64()).toArgb32();
}

void PixelBlend::fillOver(QImage& target, const QImage& coverage, QRgb pixel)
{
    eachCovered(target, coverage, [pixel](QRgb& drawn, uint c) {
        if (c == 0)
            return;
        const QRgb ink = c == 255 ? pixel : byteMultiply(pixel, c);
        drawn = ink + byteMultiply(drawn, qAlpha(~ink));
    });
}

void PixelBlend::fillUnder(QImage& target, QRgb pixel)
{
    Q_ASSERT(isPremultiplied32(target));
    const int width = target.width(), height = target.height();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = under(row[x], pixel);
    }
}

void PixelBlend::fillUnder(QImage& target, const QImage& coverage, QRgb pixel)
{
    eachCovered(target, coverage, [pixel](QRgb& drawn, uint c) {
        if (c != 0)
            drawn = under(drawn, c == 255 ? pixel : byteMultiply(pixel, c));
    });
}

void PixelBlend::clip(QImage& picture, const QImage& coverage)
{
    eachCovered(picture, coverage, [](QRgb& drawn, uint c) {
        if (c != 255)
            drawn = c == 0 ? 0 : byteMultiply(drawn, c);
    });
}
