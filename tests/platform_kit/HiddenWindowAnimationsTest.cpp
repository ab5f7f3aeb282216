// A window's animations stop while nobody can see it, and go on when it shows again.
#include "platform/kit/Window.h"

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

TEST(HiddenWindowAnimationsTest, AnimationsPauseWhileTheWindowIsHiddenOrMinimised)
{
    struct Case {
        const char* what;
        std::function<void(QWidget&)> away;
        std::function<void(QWidget&)> back;
    };
    const Case cases[] = {
        {"hidden", [](QWidget& w) { w.hide(); }, [](QWidget& w) { w.show(); }},
        {"minimised", [](QWidget& w) { w.showMinimized(); }, [](QWidget& w) { w.showNormal(); }},
    };
    for (const Case& c : cases) {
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
