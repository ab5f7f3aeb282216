// A window's animations stop while nobody can see it, and go on when it shows again.
#include "platform/kit/Window.h"

#include "support/DownloadTestHelpers.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QTimeLine>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct RunningWindow {
    Window window;
    QWidget* view = new QWidget(&window);
    QVariantAnimation* spin = new QVariantAnimation(view);
    QTimeLine* line = new QTimeLine(800, view);
    // Paused by its own screen before the window goes: it stays paused.
    QVariantAnimation* held = new QVariantAnimation(view);

    RunningWindow()
    {
        for (QVariantAnimation* animation : {spin, held}) {
            animation->setStartValue(0.0);
            animation->setEndValue(1.0);
            animation->setDuration(1000);
            animation->setLoopCount(-1);
            animation->start();
        }
        held->pause();
        line->setLoopCount(0);
        line->start();
        window.show();
        QApplication::processEvents();
    }
    bool running() const
    {
        return spin->state() == QAbstractAnimation::Running && line->state() == QTimeLine::Running;
    }
    bool paused() const
    {
        return spin->state() == QAbstractAnimation::Paused && line->state() == QTimeLine::Paused;
    }
};

struct Away {
    const char* what;
    std::function<void(QWidget&)> away;
    std::function<void(QWidget&)> back;
};

const Away kAway[] = {
    {"hidden", [](QWidget& w) { w.hide(); }, [](QWidget& w) { w.show(); }},
    {"minimised", [](QWidget& w) { w.showMinimized(); }, [](QWidget& w) { w.showNormal(); }},
};

TEST(HiddenWindowAnimationsTest, AnimationsPauseWhileTheWindowIsHiddenOrMinimised)
{
    for (const Away& c : kAway) {
        SCOPED_TRACE(c.what);
        RunningWindow rig;
        ASSERT_TRUE(rig.running());
        c.away(rig.window);
        QApplication::processEvents();
        EXPECT_TRUE(rig.paused());
        c.back(rig.window);
        QApplication::processEvents();
        EXPECT_TRUE(rig.running());
        EXPECT_EQ(rig.held->state(), QAbstractAnimation::Paused) << "paused by its screen, not by the window";
    }
}

TEST(HiddenWindowAnimationsTest, AnimationsStartedWhileTheWindowIsAwayWaitUntilItShows)
{
    using DownloadTestHelpers::waitUntil;
    for (const Away& c : kAway) {
        SCOPED_TRACE(c.what);
        Window window;
        auto* view = new QWidget(&window);
        window.show();
        QApplication::processEvents();
        c.away(window);
        QApplication::processEvents();

        // A screen of the window starts a spin of each kind while nobody sees it.
        auto* spin = new QVariantAnimation(view);
        spin->setStartValue(0.0);
        spin->setEndValue(1.0);
        spin->setDuration(1000);
        spin->setLoopCount(-1);
        auto* line = new QTimeLine(800, view);
        line->setUpdateInterval(20);
        line->setLoopCount(0);
        spin->start();
        line->start();
        int frames = 0;
        QObject::connect(spin, &QVariantAnimation::valueChanged, [&frames] { ++frames; });
        QObject::connect(line, &QTimeLine::valueChanged, [&frames] { ++frames; });
        // Another window in sight goes on turning meanwhile.
        Window shown;
        shown.show();
        auto* elsewhere = new QTimeLine(800, new QWidget(&shown));
        elsewhere->setUpdateInterval(20);
        elsewhere->setLoopCount(0);
        elsewhere->start();
        int framesElsewhere = 0;
        QObject::connect(elsewhere, &QTimeLine::valueChanged, [&framesElsewhere] { ++framesElsewhere; });

        EXPECT_TRUE(waitUntil(
            [&] { return spin->state() == QAbstractAnimation::Paused && line->state() == QTimeLine::Paused; }, 20000));
        EXPECT_EQ(frames, 0) << "drew while away";
        EXPECT_TRUE(waitUntil([&] { return framesElsewhere > 2; }, 20000));
        EXPECT_EQ(elsewhere->state(), QTimeLine::Running);

        c.back(window);
        QApplication::processEvents();
        EXPECT_EQ(spin->state(), QAbstractAnimation::Running);
        EXPECT_EQ(line->state(), QTimeLine::Running);
        EXPECT_TRUE(waitUntil([&] { return frames > 0; }, 20000)) << "frames again once shown";
    }
}

TEST(HiddenWindowAnimationsTest, AnAnimationStoppedWhileHiddenIsNotStartedAgain)
{
    RunningWindow rig;
    rig.window.hide();
    QApplication::processEvents();
    rig.spin->stop();
    delete rig.line;
    rig.line = nullptr;
    rig.window.show();
    QApplication::processEvents();
    EXPECT_EQ(rig.spin->state(), QAbstractAnimation::Stopped);
}

} // namespace
