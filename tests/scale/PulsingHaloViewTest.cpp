#include "scale/PulsingHaloView.h"

#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

TEST(PulsingHaloViewTest, GrowsFromNothingAndFadesInTheSecondPartOfACycle)
{
    struct Case {
        qreal progress;
        qreal scale;
        qreal opacity;
    };
    const QList<Case> cases{
        {0.0, 0.0, 0.45}, {0.1, 0.1, 0.45}, {0.2, 0.2, 0.45}, {0.6, 0.6, 0.225}, {1.0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(PulsingHaloView::scaleAt(c.progress), c.scale) << c.progress;
        EXPECT_NEAR(PulsingHaloView::opacityAt(c.progress), c.opacity, 1e-9) << c.progress;
    }
}

TEST(PulsingHaloViewTest, KeepsPulsingAroundItsCentreAndLetsTapsThrough)
{
    QWidget page;
    PulsingHaloView halo(QPointF(160, 284), 113, QColor(8, 152, 255, 230), &page);

    EXPECT_EQ(QRectF(halo.geometry()).center(), QPointF(160, 284));
    EXPECT_EQ(halo.size(), QSize(226, 226));
    EXPECT_TRUE(halo.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(halo.animation()->state(), QAbstractAnimation::Running);
    halo.animation()->setCurrentTime(3 * PulsingHaloView::cycleMilliseconds + 850);
    EXPECT_EQ(halo.animation()->state(), QAbstractAnimation::Running) << "no end to the cycles";
    EXPECT_NEAR(halo.progress(), 0.5, 0.01);
}

} // namespace
