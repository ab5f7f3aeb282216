// What a chart strip reports as a drag moves it, when the finger lifts and where it rests.
#include "charts/ChartPagingStrip.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.restedAt >= 0; }, 20000));
    EXPECT_LT(recorder.velocity, -0.5);
    EXPECT_EQ(recorder.restedAt, 336);
    EXPECT_GT(recorder.scrolls, 0);

    // A short drag held still before lifting is no flick: the strip goes back.
    recorder.restedAt = -1;
    Finger::press(&strip, QPoint(100, 60));
    for (int x : {110, 120, 130, 140})
        Finger::moveTo(&strip, QPoint(x, 60), 5);
    Finger::release(&strip, QPoint(140, 60), 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.restedAt >= 0; }, 20000));
    EXPECT_EQ(recorder.velocity, 0);
    EXPECT_EQ(recorder.restedAt, 336);

    // Giving a strip the offset it has reports nothing: strips that follow each other stop.
    const int before = recorder.scrolls;
    strip.setContentOffsetX(336);
    EXPECT_EQ(recorder.scrolls, before);
}

} // namespace
