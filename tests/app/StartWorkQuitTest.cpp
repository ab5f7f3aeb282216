// The end of a start as the start-up benchmark measures it: the program quits once its main thread
// has had nothing to do for a quiet spell. An animation that turns on and on (the measuring tab's
// waiting sign while the scale stays on) is no work of the start's, and must not hold it to the cap;
// work the start does beside it still counts.
#include "app/StartWorkQuit.h"

#include "support/RunUntilQuit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimeLine>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

// The quiet spell that ends a start, and the cap that ends one that never goes quiet: here far
// past what the start takes on a busy machine, so that a start ended at the cap is told from one
// ended by its quiet spell whatever the machine's pace.
constexpr int kQuietMilliseconds = 150;
constexpr int kCapMilliseconds = 60000;

// A sign that draws its turn at every frame, as the waiting sign does.
class TurningSign : public QWidget
{
public:
    void turnTo(qreal degrees)
    {
        m_degrees = degrees;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(m_degrees);
        painter.fillRect(QRectF(-20, -2, 40, 4), Qt::black);
    }

private:
    qreal m_degrees = 0;
};

enum class Turning { None, TimeLine, Animation };

struct StartCase
{
    const char* name;
    Turning turning;
    // Rounds of work on a timer, 40 ms apart, each asking the sign to be drawn again.
    int workRounds;
};

void PrintTo(const StartCase& start, std::ostream* os)
{
    *os << start.name;
}

} // namespace

class StartWorkQuitTest : public ::testing::TestWithParam<StartCase>
{
};

TEST_P(StartWorkQuitTest, AStartEndsOnceItsWorkIsDoneWhateverTurnsBesideIt)
{
    const StartCase& start = GetParam();
    QWidget window;
    window.resize(120, 120);
    auto* sign = new TurningSign;
    sign->setParent(&window);
    sign->setGeometry(20, 20, 80, 80);
    window.show();

    QTimeLine timeLine(1000);
    timeLine.setLoopCount(0);
    timeLine.setFrameRange(0, 360);
    QObject::connect(&timeLine, &QTimeLine::frameChanged, sign, [sign](int frame) { sign->turnTo(frame); });
    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(360.0);
    animation.setDuration(1000);
    animation.setLoopCount(-1);
    QObject::connect(&animation, &QVariantAnimation::valueChanged, sign,
                     [sign](const QVariant& value) { sign->turnTo(value.toReal()); });
    if (start.turning == Turning::TimeLine)
        timeLine.start();
    else if (start.turning == Turning::Animation)
        animation.start();

    int roundsDone = 0;
    QTimer work;
    work.setInterval(40);
    QObject::connect(&work, &QTimer::timeout, sign, [&] {
        sign->turnTo(roundsDone * 7.0);
        if (++roundsDone == start.workRounds)
            work.stop();
    });
    if (start.workRounds > 0)
        work.start();

    QElapsedTimer sinceStart;
    sinceStart.start();
    StartWorkQuit::install(kCapMilliseconds);
    const bool ended = runUntilQuit(kCapMilliseconds + 60000);
    const qint64 took = sinceStart.elapsed();
    timeLine.stop();
    animation.stop();

    ASSERT_TRUE(ended) << "the start never ended";
    EXPECT_EQ(roundsDone, start.workRounds) << "the start ended before its work was done";
    EXPECT_GE(took, start.workRounds * 40 + kQuietMilliseconds);
    EXPECT_LT(took, kCapMilliseconds) << "ended at the cap, not after its quiet spell";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StartWorkQuitTest,
    ::testing::Values(StartCase{"nothing turning, no work", Turning::None, 0},
                      StartCase{"a time line turning on and on", Turning::TimeLine, 0},
                      StartCase{"an animation turning on and on", Turning::Animation, 0},
                      StartCase{"work beside a time line turning on and on", Turning::TimeLine, 15},
                      StartCase{"work beside an animation turning on and on", Turning::Animation, 15}),
    [](const ::testing::TestParamInfo<StartCase>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });
