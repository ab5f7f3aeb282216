#include "platform/kit/ImageView.h"
#include "platform/kit/PixelBlend.h"

#include "support/QtPrinters.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Pixels of every kind: opaque, clear and see-through, each colour within its alpha.
QImage speckled(const QSize& pixels, qreal pixelRatio, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int kind = random.bounded(4);
            const int alpha = kind == 0 ? 255 : kind == 1 ? 0 : random.bounded(256);
            row[x] = qRgba(random.bounded(alpha + 1), random.bounded(alpha + 1), random.bounded(alpha + 1), alpha);
        }
    }
    return image;
}

QImage clear(const QSize& pixels, qreal pixelRatio)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    return image;
}

QPainterPath round(const QSizeF& points)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), points), points.width() / 2, points.width() / 2);
    return path;
}

void ring(QPainter& painter, const QSizeF& points, const QColor& colour)
{
    painter.setPen(QPen(colour, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(QPointF(3, 3), points - QSizeF(6, 6)));
}

} // namespace

// Each blend done pixel by pixel leaves exactly the pixels the painter leaves for the same fill,
// clip or stroke, on pixels of every alpha, in colours opaque and see-through, at one and two
// pixels a point. The frames are tall enough for the painter to split its own blend over threads.
TEST(PixelBlendTest, EachBlendLeavesThePaintersPixels)
{
    // The last but one is one of the few whose premultiplied red the painter rounds otherwise
    // than an 8-bit premultiplication would.
    const QColor colours[] = {QColor(8, 152, 255), QColor::fromRgbF(1, 1, 1, 0.8), QColor(10, 200, 30, 77),
                              QColor(229, 60, 90, 152), QColor(255, 0, 0, 1)};
    struct Blend {
        const char* what;
        std::function<QImage(const QImage& drawn, const QColor& colour, const QSizeF& points)> here;
        std::function<void(QImage& onto, const QImage& drawn, const QColor& colour, const QSizeF& points)> painter;
    };
    const auto coverageOfRound = [](const QImage& like, const QSizeF& points) {
        return PixelBlend::coverageOf(like.size(), like.devicePixelRatio(),
                                      [&](QPainter& p) { p.fillPath(round(points), Qt::white); });
    };
    const Blend blends[] = {
        {"a round filled over",
         [&](const QImage& drawn, const QColor& colour, const QSizeF& points) {
             QImage out = drawn;
             PixelBlend::fillOver(out, coverageOfRound(drawn, points), PixelBlend::painterPixelOf(colour));
             return out;
         },
         [](QImage& onto, const QImage& drawn, const QColor& colour, const QSizeF& points) {
             onto = drawn;
             QPainter p(&onto);
             p.setRenderHint(QPainter::Antialiasing);
             p.fillPath(round(points), colour);
         }},
        {"a ring stroked over",
         [](const QImage& drawn, const QColor& colour, const QSizeF& points) {
             QImage out = drawn;
             const QImage stroke = PixelBlend::coverageOf(drawn.size(), drawn.devicePixelRatio(),
                                                          [&](QPainter& p) { ring(p, points, Qt::white); });
             PixelBlend::fillOver(out, stroke, PixelBlend::painterPixelOf(colour));
             return out;
         },
         [](QImage& onto, const QImage& drawn, const QColor& colour, const QSizeF& points) {
             onto = drawn;
             QPainter p(&onto);
             p.setRenderHint(QPainter::Antialiasing);
             ring(p, points, colour);
         }},
        {"filled under everywhere",
         [](const QImage& drawn, const QColor& colour, const QSizeF&) {
             QImage out = drawn;
             PixelBlend::fillUnder(out, PixelBlend::painterPixelOf(colour));
             return out;
         },
         [](QImage& onto, const QImage& drawn, const QColor& colour, const QSizeF& points) {
             onto = drawn;
             QPainter p(&onto);
             p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
             p.fillRect(QRectF(QPointF(0, 0), points), colour);
         }},
        {"a round filled under",
         [&](const QImage& drawn, const QColor& colour, const QSizeF& points) {
             QImage out = drawn;
             PixelBlend::fillUnder(out, coverageOfRound(drawn, points), PixelBlend::painterPixelOf(colour));
             return out;
         },
         [](QImage& onto, const QImage& drawn, const QColor& colour, const QSizeF& points) {
             onto = clear(drawn.size(), drawn.devicePixelRatio());
             QPainter p(&onto);
             p.setRenderHint(QPainter::Antialiasing);
             p.fillPath(round(points), colour);
             p.drawImage(QPointF(0, 0), drawn);
         }},
        {"clipped to a round",
         [&](const QImage& drawn, const QColor&, const QSizeF& points) {
             QImage out = drawn;
             PixelBlend::clip(out, coverageOfRound(drawn, points));
             return out;
         },
         [](QImage& onto, const QImage& drawn, const QColor&, const QSizeF& points) {
             onto = clear(drawn.size(), drawn.devicePixelRatio());
             QPainter p(&onto);
             p.setRenderHint(QPainter::Antialiasing);
             p.setClipPath(round(points));
             p.drawImage(QPointF(0, 0), drawn);
         }},
    };
    quint32 seed = 1;
    for (const qreal pixelRatio : {1.0, 2.0}) {
        for (const QSizeF points : {QSizeF(75, 75), QSizeF(151, 130)}) {
            const QImage drawn = speckled((points * pixelRatio).toSize(), pixelRatio, seed++);
            for (const Blend& blend : blends) {
                for (const QColor& colour : colours) {
                    SCOPED_TRACE(std::string(blend.what) + " in " + colour.name(QColor::HexArgb).toStdString() + " at "
                                 + std::to_string(pixelRatio) + ", " + std::to_string(points.width()) + " wide");
                    QImage expected;
                    blend.painter(expected, drawn, colour, points);
                    EXPECT_EQ(blend.here(drawn, colour, points), expected);
                }
            }
        }
    }
}

namespace {

// What the view's layers look like drawn by the painter onto a clear layer, copied onto a white
// screen at the view's place.
QImage paintersLayersOnScreen(const ImageView& view, const QSize& screen)
{
    const QRectF bounds = view.rect();
    QPainterPath shape;
    shape.addRoundedRect(bounds, view.cornerRadius(), view.cornerRadius());
    QImage layers = clear(view.size(), 1);
    QPainter p(&layers);
    p.setRenderHint(QPainter::Antialiasing);
    if (view.backgroundColor().alpha() != 0) {
        if (view.cornerRadius() > 0)
            p.fillPath(shape, view.backgroundColor());
        else
            p.fillRect(bounds, view.backgroundColor());
    }
    if (!view.layerContents().isNull()) {
        p.save();
        if (view.masksToBounds())
            p.setClipPath(shape);
        p.drawImage(QPointF(0, 0), view.layerContents());
        p.restore();
    }
    if (view.borderWidth() > 0) {
        const qreal inset = view.borderWidth() / 2;
        const qreal radius = qMax<qreal>(0, view.cornerRadius() - inset);
        p.setPen(QPen(view.borderColor(), view.borderWidth()));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius, radius);
    }
    p.end();
    QImage onScreen(screen, QImage::Format_RGB32);
    onScreen.fill(Qt::white);
    QPainter copy(&onScreen);
    copy.drawImage(view.pos(), layers);
    return onScreen;
}

} // namespace

// A round portrait with a border, over a background or not, is drawn from layers made once with
// the pixels the painter draws them with: at the first paint and after every change of its look.
TEST(RoundPortraitLayersTest, TheLayersHaveThePaintersPixelsAfterEveryChange)
{
    QWidget screen;
    screen.resize(200, 200);
    screen.setPalette(QPalette(Qt::black, Qt::white));
    screen.setAutoFillBackground(true);
    auto* view = new ImageView(&screen);
    view->setGeometry(10, 10, 150, 150);
    quint32 seed = 7;
    const auto newPicture = [&] { view->setLayerContents(speckled(view->size(), 1, seed++)); };
    struct Look {
        const char* what;
        std::function<void()> change;
    };
    const Look looks[] = {
        {"a round portrait with a see-through border", [&] {
             newPicture();
             view->setCornerRadius(75);
             view->setMasksToBounds(true);
             view->setBorderWidth(1.5);
             view->setBorderColor(QColor::fromRgbF(1, 1, 1, 0.8));
         }},
        {"another picture", newPicture},
        {"a wider border in another colour", [&] {
             view->setBorderWidth(3);
             view->setBorderColor(QColor(10, 200, 30, 77));
         }},
        {"a see-through background", [&] { view->setBackgroundColor(QColor(200, 100, 50, 100)); }},
        {"an opaque background and smaller corners", [&] {
             view->setBackgroundColor(QColor(8, 152, 255));
             view->setCornerRadius(20);
         }},
        {"an opaque border", [&] { view->setBorderColor(Qt::red); }},
        {"a hairline border", [&] { view->setBorderWidth(1); }},
        {"no border, not masked", [&] {
             view->setBorderWidth(0);
             view->setMasksToBounds(false);
         }},
        {"masked, no picture", [&] {
             view->setMasksToBounds(true);
             view->setLayerContents(QImage());
         }},
        {"smaller, with its picture", [&] {
             view->resize(90, 120);
             newPicture();
         }},
        {"square corners", [&] { view->setCornerRadius(0); }},
    };
    screen.show();
    for (const Look& look : looks) {
        SCOPED_TRACE(look.what);
        look.change();
        EXPECT_EQ(screen.grab().toImage().convertToFormat(QImage::Format_RGB32),
                  paintersLayersOnScreen(*view, screen.size()));
    }
}
