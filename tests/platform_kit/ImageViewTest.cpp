#include "platform/kit/ImageView.h"

#include "support/QtPrinters.h"

#include <QPainter>

#include <string>

#include <gtest/gtest.h>

namespace {

// A double-size picture: left half `left`, right half `right`.
QImage doubleSize(const QColor& left, const QColor& right)
{
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.fillRect(0, 0, 20, 20, left);
    p.fillRect(20, 0, 20, 20, right);
    p.end();
    image.setDevicePixelRatio(2.0);
    return image;
}

TEST(ImageViewTest, DeferredPictureIsDecodedOnceWhenFirstShown)
{
    int decoded = 0;
    ImageView view;
    view.resize(20, 10);
    view.setDeferredImage([&] {
        ++decoded;
        return doubleSize(Qt::red, Qt::blue);
    });
    EXPECT_EQ(decoded, 0);

    const QImage shown = view.grab().toImage();
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(shown.pixelColor(2, 5), QColor(Qt::red));
    view.grab();
    EXPECT_EQ(view.image().size(), QSize(40, 20));
    EXPECT_EQ(decoded, 1);

    // A picture set before the first paint wins; the pending one is never decoded.
    int dropped = 0;
    ImageView other;
    other.setDeferredImage([&] {
        ++dropped;
        return QImage();
    });
    other.setImage(doubleSize(Qt::green, Qt::green));
    other.resize(20, 10);
    EXPECT_EQ(other.grab().toImage().pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(dropped, 0);
}

// The picture is scaled to its frame once and kept; a new picture or frame must not show the
// old one.
TEST(ImageViewTest, ScaledPictureFollowsItsPictureAndFrame)
{
    ImageView view(doubleSize(Qt::red, Qt::blue));
    ASSERT_EQ(view.size(), QSize(20, 10));
    QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 5), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(17, 5), QColor(Qt::blue));

    view.setImage(doubleSize(Qt::blue, Qt::red));
    shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 5), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(17, 5), QColor(Qt::red));

    view.resize(10, 5);
    shown = view.grab().toImage();
    EXPECT_EQ(shown.size(), QSize(10, 5));
    EXPECT_EQ(shown.pixelColor(1, 2), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(8, 2), QColor(Qt::red));
}

// Drawn pixel for pixel, a picture shows exactly its own pixels; drawn larger than its pixels it
// is still smoothed, so a hard edge becomes a ramp.
TEST(ImageViewTest, PictureIsSmoothedOnlyWhenItIsScaled)
{
    QImage stripes(4, 4, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            stripes.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);

    ImageView exact(stripes);
    ASSERT_EQ(exact.size(), QSize(4, 4));
    EXPECT_EQ(exact.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), stripes);

    ImageView enlarged(stripes);
    enlarged.resize(16, 16);
    const QImage shown = enlarged.grab().toImage();
    std::string row;
    bool ramp = false;
    for (int x = 0; x < 16; ++x) {
        const int grey = qGray(shown.pixel(x, 8));
        row += std::to_string(grey) + " ";
        ramp = ramp || (grey > 20 && grey < 235);
    }
    EXPECT_TRUE(ramp) << "a scaled picture is smoothed, row: " << row;
}

} // namespace
