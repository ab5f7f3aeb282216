#include "platform/kit/ScoreBarView.h"
#include "platform/kit/Transition.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage filledSquare(const QColor& colour)
{
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

TEST(ScoreBarViewTest, TheForeRowCoversTheScoresShareOfTheWidth)
{
    ScoreBarView bar(6, filledSquare(Qt::gray), filledSquare(Qt::yellow));
    bar.resize(60, 10);
    const struct {
        qreal score;
        qreal shown;
    } cases[] = {{0.7, 0.7}, {1.4, 1.0}, {-0.2, 0.0}, {0.0, 0.0}, {1.0, 1.0}};
    for (const auto& c : cases) {
        bar.setScore(c.score);
        EXPECT_DOUBLE_EQ(bar.score(), c.shown) << c.score;
        EXPECT_DOUBLE_EQ(bar.filledWidth(), c.shown * 60) << c.score;
    }
    bar.setScore(0.5);
    const QImage picture = bar.grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(int(picture.width() * 0.25), picture.height() / 2)), QColor(Qt::yellow));
    EXPECT_EQ(QColor(picture.pixel(int(picture.width() * 0.75), picture.height() / 2)), QColor(Qt::gray));
    EXPECT_TRUE(bar.testAttribute(Qt::WA_TransparentForMouseEvents)) << "a bar only displays";
}

TEST(ScoreBarViewTest, AnAnimatedChangeSlidesToTheScore)
{
    const bool animations = Transition::animationsEnabled();
    Transition::setAnimationsEnabled(true);
    ScoreBarView bar(5, filledSquare(Qt::gray), filledSquare(Qt::red));
    bar.resize(50, 10);
    bar.setScore(0.8, true);
    EXPECT_DOUBLE_EQ(bar.score(), 0.8);
    EXPECT_LT(bar.shownScore(), 0.8) << "it starts from where it was";
    EXPECT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(bar.shownScore(), 0.8); }, 20000));
    Transition::setAnimationsEnabled(animations);
}
