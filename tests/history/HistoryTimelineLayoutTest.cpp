// Where the timeline's rows and the opened day's points stand.
#include "history/HistoryTimelineLayout.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(HistoryTimelineLayoutTest, OpenedDayPushesTheLaterDaysPastItsPoints)
{
    // Five days, the second opened with three measurements, the first selected.
    HistoryTimelineLayout layout{5, 1, 3, 0};
    EXPECT_EQ(layout.dayPoint(0), QRectF(20, 10, 150, 30)) << "rows above keep their place";
    EXPECT_EQ(layout.entryPoint(0), QRectF(20, 50, 150, 40)) << "the selected marker is the day's own point";
    EXPECT_EQ(layout.dateLabel(1), QRectF(10, 50, 50, 40)) << "the date stands level with its marker";
    EXPECT_EQ(layout.entryPoint(1), QRectF(20, 115, 150, 30));
    EXPECT_EQ(layout.entryPoint(2), QRectF(20, 155, 150, 30));
    EXPECT_EQ(layout.dayPoint(2), QRectF(20, 210, 150, 30)) << "one row per measurement further down";
    EXPECT_EQ(layout.dateLabel(4), QRectF(10, 290, 50, 30));
}

TEST(HistoryTimelineLayoutTest, SelectedPointIsLargeAndThePointsAfterItStepDown)
{
    struct Case {
        int selected;
        QRectF points[4];
    };
    const Case cases[] = {
        {1, {QRectF(20, 10, 150, 30), QRectF(20, 55, 150, 40), QRectF(20, 115, 150, 30), QRectF(20, 155, 150, 30)}},
        {3, {QRectF(20, 10, 150, 30), QRectF(20, 50, 150, 30), QRectF(20, 90, 150, 30), QRectF(20, 135, 150, 40)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        const HistoryTimelineLayout layout{3, 0, 4, c.selected};
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(layout.entryPoint(j), c.points[j]) << j;
        EXPECT_EQ(layout.dateLabel(0), QRectF(10, 10, 50, 30)) << "the date stays small once another point is chosen";
    }
}

TEST(HistoryTimelineLayoutTest, ContentIsAlwaysDraggable)
{
    // 568-point screen: room for 11 rows before the content outgrows the view.
    EXPECT_EQ((HistoryTimelineLayout{3, 0, 2, 0}.contentHeight(568)), 465);
    EXPECT_EQ((HistoryTimelineLayout{3, 0, 2, 0}.contentHeight(480)), 377);
    EXPECT_EQ((HistoryTimelineLayout{12, 0, 3, 0}.contentHeight(568)), 610);
    EXPECT_EQ((HistoryTimelineLayout{12, -1, 3, 0}.contentHeight(568)), 490) << "no day opened: no points";
}

// A released timeline never rests with a date cut by its top edge: the date comes whole into view
// or goes out of sight, whichever is nearer, and a rest that cuts none is kept.
TEST(HistoryTimelineLayoutTest, ATimelineComesToRestWithNoDateCutInTwo)
{
    struct Case {
        const char* what;
        HistoryTimelineLayout layout;
        double target;
        double maximum;
        double rest;
    };
    const Case cases[] = {
        {"between two dates", {10, -1, 0, 0}, 45, 400, 45},
        {"on a date's top", {10, -1, 0, 0}, 50, 400, 50},
        {"a date's top third cut: shown whole", {10, -1, 0, 0}, 58, 400, 50},
        {"two thirds cut: out of sight", {10, -1, 0, 0}, 75, 400, 80},
        {"the halfway point shows it whole", {10, -1, 0, 0}, 65, 400, 50},
        {"the opened day's tall date", {10, 1, 3, 0}, 85, 400, 90},
        {"a date below the opened day's points", {10, 1, 3, 0}, 220, 400, 210},
        {"the end of the list keeps the date whole", {10, -1, 0, 0}, 375, 378, 370},
        {"past the top: left to spring back", {10, -1, 0, 0}, -20, 400, -20},
        {"the first date", {10, -1, 0, 0}, 12, 400, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.layout.restingOffset(c.target, c.maximum), c.rest);
    }
}

} // namespace
