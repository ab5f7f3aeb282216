#include "ui/CropFrameMath.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QRectF kSquare(0, 80, 320, 320);

TEST(CropFrameMathTest, FitsThePictureToTheCropWidthCentredOnTheRectangle)
{
    const CropFrameMath tall(QSizeF(320, 640), kSquare, 1, false);
    EXPECT_EQ(tall.fittedFrame(), QRectF(0, -80, 320, 640)) << "overhangs above and below";
    const CropFrameMath wide(QSizeF(640, 320), kSquare, 1, false);
    EXPECT_EQ(wide.fittedFrame(), QRectF(0, 160, 320, 160)) << "bands above and below inside the square";
    EXPECT_EQ(CropFrameMath(QSizeF(100, 100), kSquare, 2, false).largestFrame(), QRectF(0, 0, 640, 640));
}

TEST(CropFrameMathTest, WithoutResizingAPinchSpringsBackToTheFittedSizeAroundItsCentre)
{
    const CropFrameMath tall(QSizeF(320, 640), kSquare, 1, false);
    EXPECT_EQ(tall.handleScaleOverflow(QRectF(-160, -400, 640, 1280)), QRectF(0, -80, 320, 640));
    EXPECT_EQ(tall.handleScaleOverflow(QRectF(80, 80, 160, 320)), QRectF(0, -80, 320, 640));

    const CropFrameMath strip(QSizeF(320, 320), QRectF(0, 219, 320, 130), 1, true);
    const QRectF pinched(10, 20, 100, 100);
    EXPECT_EQ(strip.handleScaleOverflow(pinched), pinched) << "a resizeable picture keeps the pinch's size";
}

struct BorderCase {
    const char* name;
    QSizeF image;
    bool resizeable;
    QRectF frame;
    QRectF settled;
};

class CropBorderTest : public ::testing::TestWithParam<BorderCase>
{
};

TEST_P(CropBorderTest, SettlesCoveringTheRectangleWhereItCan)
{
    const BorderCase& c = GetParam();
    EXPECT_EQ(CropFrameMath(c.image, kSquare, 1, c.resizeable).handleBorderOverflow(c.frame), c.settled);
}

INSTANTIATE_TEST_SUITE_P(
    Overflows, CropBorderTest,
    ::testing::Values(
        // A tall picture dragged right and down returns to x 0 and the square's top.
        BorderCase{"TallDraggedRightAndDown", {320, 640}, false, {40, 120, 320, 640}, {0, 80, 320, 640}},
        BorderCase{"TallDraggedUpTooFar", {320, 640}, false, {-30, -400, 320, 640}, {0, -240, 320, 640}},
        BorderCase{"TallInsideRangeStays", {320, 640}, false, {0, -100, 320, 640}, {0, -100, 320, 640}},
        // A wide picture lower than the square always sits centred on it.
        BorderCase{"WideDraggedDown", {640, 320}, false, {0, 300, 320, 160}, {0, 160, 320, 160}},
        BorderCase{"WideDraggedUp", {640, 320}, false, {20, 0, 320, 160}, {0, 160, 320, 160}},
        // Only a resizeable picture can be narrower than the square: it goes to the right edge.
        BorderCase{"NarrowGoesRight", {320, 640}, true, {10, 90, 200, 400}, {120, 80, 200, 400}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CropFrameMathTest, DragFactorStiffensWithDistanceFromTheCropCentreAndTurnsBackwards)
{
    const CropFrameMath tall(QSizeF(320, 640), kSquare, 1, false);
    const QPointF centred = tall.panFactor(QRectF(0, -80, 320, 640));
    EXPECT_DOUBLE_EQ(centred.x(), 1);
    EXPECT_DOUBLE_EQ(centred.y(), 1);
    // 80 points off to the right: 1 - 80 / (1 * 160).
    EXPECT_DOUBLE_EQ(tall.panFactor(QRectF(80, -80, 320, 640)).x(), 0.5);
    // Vertically the crop centre is 240 down, so the same distance resists less.
    EXPECT_NEAR(tall.panFactor(QRectF(0, 0, 320, 640)).y(), 1 - 80.0 / 240, 1e-12);
    EXPECT_LT(tall.panFactor(QRectF(200, -80, 320, 640)).x(), 0) << "past s x c the picture moves against the drag";
}

} // namespace
