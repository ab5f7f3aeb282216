#include "community/rules/BannerCarousel.h"
#include "community/rules/CircleGrid.h"
#include "community/rules/PersonalMenuRows.h"
#include "community/rules/SharedMeasurementReport.h"

#include <gtest/gtest.h>

TEST(CircleGridTest, PlusTileFollowsTheLastCircle)
{
    const struct {
        int circles;
        QPointF slot;
        int panelHeight;
        int dots;  // 0: no page control
    } cases[] = {
        {0, {0, 0}, 96, 0},      {1, {96, 0}, 96, 0},    {2, {192, 0}, 96, 0},
        {3, {0, 58}, 154, 0},    {5, {192, 58}, 154, 0}, {6, {288, 0}, 168, 2},
        {11, {480, 58}, 168, 2}, {12, {576, 0}, 168, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CircleGrid::addTileSlot(c.circles), c.slot) << c.circles;
        EXPECT_EQ(CircleGrid::hubPanelHeight(c.circles), c.panelHeight) << c.circles;
        EXPECT_EQ(CircleGrid::hasPageControl(c.circles) ? CircleGrid::pageControlPages(c.circles) : 0, c.dots)
            << c.circles;
    }
}

TEST(CircleGridTest, TilesFillPagesRowByRow)
{
    EXPECT_EQ(CircleGrid::tileFrame(1, 2), QRectF(96, 0, 92, 55));
    EXPECT_EQ(CircleGrid::tileFrame(3, 4), QRectF(0, 58, 92, 55));
    EXPECT_EQ(CircleGrid::tileFrame(5, 6), QRectF(192, 58, 92, 55));
    EXPECT_EQ(CircleGrid::tileFrame(6, 7), QRectF(288, 0, 92, 55));
    EXPECT_EQ(CircleGrid::tileFrame(10, 11), QRectF(384, 58, 92, 55));
    EXPECT_EQ(CircleGrid::colourIndex(10, 11), 4);
    EXPECT_EQ(CircleGrid::contentPages(6), 2) << "six circles leave an empty second page on the followed screen";
    EXPECT_EQ(CircleGrid::contentPages(5), 1);
}

TEST(CircleGridTest, FollowedPanelGrowsFromTheFourthCircle)
{
    EXPECT_EQ(CircleGrid::followedPanelHeight(3), 94);
    EXPECT_EQ(CircleGrid::followedPanelHeight(4), 152);
    EXPECT_EQ(CircleGrid::followedPanelHeight(6), 152);
    EXPECT_EQ(CircleGrid::gridHeight(94, 3), 124);
    EXPECT_EQ(CircleGrid::pageAt(0, 288), 0);
    EXPECT_EQ(CircleGrid::pageAt(143, 288), 0);
    EXPECT_EQ(CircleGrid::pageAt(145, 288), 1);
}

TEST(BannerCarouselTest, ThreeBannersPageAndWrap)
{
    EXPECT_EQ(BannerCarousel::contentWidth(3), 1600);
    EXPECT_EQ(BannerCarousel::contentWidth(0), 640);
    EXPECT_EQ(BannerCarousel::offsetOfBanner(0), 320);
    int shown = 0;
    QList<int> steps;
    for (int i = 0; i < 3; ++i)
        steps << (shown = BannerCarousel::nextBanner(shown, 3));
    EXPECT_EQ(steps, (QList<int>{1, 2, 0}));
    EXPECT_EQ(BannerCarousel::nextBanner(0, 1), 0);
    EXPECT_EQ(BannerCarousel::nextBanner(0, 0), 0);

    // Resting on a copy jumps to the real banner; elsewhere nothing happens.
    EXPECT_EQ(BannerCarousel::wrapOffset(0, 320, 3), std::optional<int>(960));
    EXPECT_EQ(BannerCarousel::wrapOffset(1280, 320, 3), std::optional<int>(320));
    EXPECT_EQ(BannerCarousel::wrapOffset(640, 320, 3), std::nullopt);
    EXPECT_EQ(BannerCarousel::wrapOffset(0, 320, 1), std::optional<int>(320));
    EXPECT_EQ(BannerCarousel::wrapOffset(640, 320, 1), std::optional<int>(320));

    // The dot moves on after a fifth of a page (n + 2 = 5), back only after four fifths.
    EXPECT_EQ(BannerCarousel::dotAt(320, 320, 3), 0);
    EXPECT_EQ(BannerCarousel::dotAt(320 + 63, 320, 3), 0);
    EXPECT_EQ(BannerCarousel::dotAt(320 + 65, 320, 3), 1);
    EXPECT_EQ(BannerCarousel::dotAt(0, 320, 3), 0);
    EXPECT_EQ(BannerCarousel::dotAt(1280, 320, 3), 2);
}

TEST(BannerCarouselTest, OnlyUpperTapsOnWebLinksOpen)
{
    const struct {
        qreal y;
        const char* link;
        bool opens;
    } cases[] = {
        {20, "http://example.com/a", true},  {79, "https://example.com/a", true}, {85, "http://example.com/a", false},
        {20, "", false},                     {20, "file:///etc/passwd", false},   {20, "javascript:alert(1)", false},
        {20, "tel:10086", false},            {20, "http://", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BannerCarousel::opensLink(c.y, c.link), c.opens) << c.link << " at " << c.y;
}

TEST(PersonalMenuRowsTest, TapsChooseRowsOfTheColumn)
{
    const struct {
        QPointF tap;
        qreal scrolled;
        std::optional<int> row;
    } cases[] = {
        {{100, 50}, 0, std::nullopt}, {{200, 50}, 0, 0},  {{200, 15}, 0, 0}, {{200, 71}, 0, 1},
        {{200, 265}, 0, 5},           {{200, 300}, 0, std::nullopt},         {{200, 50}, 40, 1},
        {{320, 50}, 0, 0},            {{321, 50}, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PersonalMenuRows::rowAt(c.tap, c.scrolled, 6), c.row) << c.tap.x() << "," << c.tap.y();
}

TEST(SharedMeasurementReportTest, InputsHaveTheirFullLengthInReportUnits)
{
    const QVariantMap measurement{{"weight", "61.5"}, {"bmi", 21.3}, {"bodyfat", "18.2"}, {"bmr", "145.6"},
                                  {"bone", 26},       {"score", 87.25}, {"gender", 1},     {"birthday", "1990-01-02"},
                                  {"height", 170},    {"sinew", "40"}};
    const QStringList values = SharedMeasurementReport::values(measurement);
    ASSERT_EQ(values.size(), SharedMeasurementReport::valueCount);
    EXPECT_EQ(values.at(0), "61.5");
    EXPECT_EQ(values.at(1), "21.3");
    EXPECT_EQ(values.at(5), "1456") << "tens of kilocalories";
    EXPECT_EQ(values.at(7), "2.6") << "tenths of kilograms";
    EXPECT_EQ(values.at(16), "40");
    EXPECT_EQ(values.at(3), "") << "missing values stay empty";
    EXPECT_EQ(SharedMeasurementReport::score(measurement), "87.2");

    const QStringList user = SharedMeasurementReport::userInfo("老张", "http://a/p.png", measurement, "31");
    EXPECT_EQ(user, (QStringList{"老张", "http://a/p.png", "1", "1990-01-02", "170", "1", "1", "", "", "31"}));

    const QStringList none = SharedMeasurementReport::values({});
    EXPECT_EQ(none.size(), 17);
    EXPECT_EQ(none.at(5), "");
    EXPECT_EQ(none.at(7), "");
    EXPECT_EQ(SharedMeasurementReport::userInfo("", "", {}, "").size(), 10);
}
