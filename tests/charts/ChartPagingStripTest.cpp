// Where a released drag of a chart strip comes to rest, and what the strip reports.
#include "charts/ChartPagingStrip.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ChartPagingStripTest, SettleRuleTurnsAPageForALongOrFastDrag)
{
    struct Case {
        const char* what;
        double start, offset, velocity, expected;
    };
    const Case cases[] = {
        {"short and slow: back", 672, 630, -0.1, 672},
        {"a fifth of a page: turns", 672, 600, -0.1, 336},
        {"short but fast: turns", 672, 660, -0.9, 336},
        {"fast the other way at the end: stays", 672, 672, 0.9, 672},
        {"long to newer data, clamped", 336, 500, 0.2, 672},
        {"past the start", 0, 0, -1.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChartPagingStrip::settleOffset(c.start, c.offset, c.velocity, 336, 672), c.expected) << c.what;
}

class Recorder : public ChartPagingStripDelegate
{
public:
    void stripDidScroll(ChartPagingStrip*) override { ++scrolls; }
    void stripWillEndDragging(ChartPagingStrip*, double v) override { velocity = v; }
    void stripDidEndDecelerating(ChartPagingStrip* strip) override { restedAt = strip->contentOffsetX(); }
    int scrolls = 0;
    double velocity = 0;
    double restedAt = -1;
};

TEST(ChartPagingStripTest, AFlickReportsItsVelocityAndTheRestingOffset)
{
    QWidget window;
    window.resize(336, 128);
    ChartPagingStrip strip(&window);
    strip.setGeometry(0, 0, 336, 128);
    strip.setContentWidth(1008);
    strip.setContentOffsetX(672);
    Recorder recorder;
    strip.setDelegate(&recorder);
    window.show();
    TestUi::settle();

    // The finger goes right: towards older data.
    TestUi::drag(&strip, QPoint(40, 60), QPoint(200, 60), 6, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.restedAt >= 0; }, 2000));
    EXPECT_LT(recorder.velocity, -0.5);
    EXPECT_EQ(recorder.restedAt, 336);
    EXPECT_GT(recorder.scrolls, 0);

    // Giving a strip the offset it has reports nothing: strips that follow each other stop.
    const int before = recorder.scrolls;
    strip.setContentOffsetX(336);
    EXPECT_EQ(recorder.scrolls, before);
}

} // namespace
