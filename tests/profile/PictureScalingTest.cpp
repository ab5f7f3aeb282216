#include "ui/PictureScaling.h"

#include "support/QtPrinters.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(PictureScalingTest, ShorterSideGoesTo320AndNarrowPhotosStay)
{
    const auto target = [](double w, double h) { return PictureScaling::targetSize(QSizeF(w, h)); };
    ASSERT_TRUE(target(640, 480));
    EXPECT_NEAR(target(640, 480)->width(), 426.67, 0.01);
    EXPECT_EQ(target(640, 480)->height(), 320);
    EXPECT_EQ(target(480, 640)->width(), 320);
    EXPECT_NEAR(target(480, 640)->height(), 426.67, 0.01);
    EXPECT_EQ(*target(320, 320), QSizeF(320, 320));
    EXPECT_EQ(*target(400, 200), QSizeF(640, 320)) << "wide but low photos are scaled up";
    EXPECT_FALSE(target(319, 1000)) << "narrower than 320: untouched";
}

TEST(PictureScalingTest, AspectFillCutsTheOverflowEvenlyOnBothSides)
{
    EXPECT_EQ(PictureScaling::aspectFillRect(QSizeF(200, 100), QSizeF(100, 100)), QRectF(-50, 0, 200, 100));
    EXPECT_EQ(PictureScaling::aspectFillRect(QSizeF(100, 200), QSizeF(100, 100)), QRectF(0, -50, 100, 200));
    EXPECT_EQ(PictureScaling::aspectFillRect(QSizeF(50, 50), QSizeF(100, 100)), QRectF(0, 0, 100, 100));
}

TEST(PictureScalingTest, RedrawnPhotoKeepsItsMiddle)
{
    // Left half red, right half blue, 800 x 400: scaled to 640 x 320, both halves stay.
    QImage photo(800, 400, QImage::Format_ARGB32);
    photo.fill(Qt::red);
    QPainter(&photo).fillRect(400, 0, 400, 400, Qt::blue);
    const QImage scaled = PictureScaling::scaledToMaxSize(photo);
    EXPECT_EQ(scaled.size(), QSize(640, 320));
    EXPECT_EQ(QColor(scaled.pixel(10, 160)), QColor(Qt::red));
    EXPECT_EQ(QColor(scaled.pixel(630, 160)), QColor(Qt::blue));

    const QImage small(100, 300, QImage::Format_ARGB32);
    EXPECT_EQ(PictureScaling::scaledToMaxSize(small).size(), QSize(100, 300));
}

} // namespace
