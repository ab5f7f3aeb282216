#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PanGestureRecognizer.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/kit/Window.h"

#include "support/DownloadTestHelpers.h"
#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QSignalSpy>

#include <algorithm>
#include <vector>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Stage {
    static constexpr QRect incomingFrame{0, 64, 320, 504};
    QWidget window;
    QWidget* outgoing;
    QWidget* incoming;
    Stage()
    {
        window.resize(320, 568);
        outgoing = new QWidget(&window);
        outgoing->setGeometry(window.rect());
        // Laid out by its owner before it comes in: under a bar the outgoing screen did not have.
        incoming = new QWidget(&window);
        incoming->setGeometry(incomingFrame);
        incoming->hide();
        window.show();
    }
};

TEST(TransitionTest, EveryKindEndsWithTheIncomingScreenInPlaceAndTheOutgoingHidden)
{
    using Kind = Transition::Kind;
    for (const Kind kind : {Kind::Push, Kind::Pop, Kind::Present, Kind::Dismiss, Kind::Fade}) {
        Stage stage;
        bool done = false;
        Transition::run(kind, stage.incoming, stage.outgoing, [&] { done = true; });
        EXPECT_TRUE(done) << "with animations off the transition ends before the call returns";
        EXPECT_EQ(stage.incoming->geometry(), Stage::incomingFrame) << int(kind) << ": its own frame";
        EXPECT_TRUE(stage.incoming->isVisible()) << int(kind);
        EXPECT_FALSE(stage.outgoing->isVisible()) << int(kind);
        EXPECT_EQ(stage.outgoing->pos(), QPoint(0, 0)) << "the outgoing screen is put back for later use";
        EXPECT_EQ(ViewAnimation::alpha(stage.incoming), 1.0);
    }
}

TEST(TransitionTest, PushSlidesTheIncomingScreenInFromTheRightOverTime)
{
    Transition::setAnimationsEnabled(true);
    Stage stage;
    bool done = false;
    Transition::run(Transition::Kind::Push, stage.incoming, stage.outgoing, [&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_EQ(stage.incoming->pos(), QPoint(320, 64)) << "the incoming screen starts just off the right edge";
    EXPECT_EQ(stage.outgoing->x(), 0);
    QList<int> seen;
    while (!done && seen.size() < 1000) {
        seen << stage.incoming->x();
        QTest::qWait(5);
    }
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend())) << "it only ever moves left";
    EXPECT_TRUE(DownloadTestHelpers::waitUntil([&] { return done; }, 20000));
    EXPECT_EQ(stage.incoming->pos(), QPoint(0, 64));
    EXPECT_EQ(Transition::duration(200), 200);
    Transition::setAnimationsEnabled(false);
    EXPECT_EQ(Transition::duration(200), 0);
}

// Screens change at once for the life cycle; the slide is a picture of the old screen moving.
TEST(TransitionTest, NavigationAndModalScreensSlideWhenAskedToAnimate)
{
    Transition::setAnimationsEnabled(true);
    Window window;
    auto* root = new ViewController;
    auto* nav = new NavigationController(root);
    window.setRootViewController(nav);
    window.show();
    TestUi::settle();
    auto picture = [&](QWidget* in) { return TestUi::findWidget(in, QStringLiteral("transitionPicture")); };

    auto* second = new ViewController;
    nav->pushViewController(second, true);
    EXPECT_TRUE(second->isAppeared()) << "the life cycle does not wait for the slide";
    EXPECT_FALSE(root->isVisible());
    EXPECT_EQ(second->x(), 320) << "the new screen comes in from the right";
    ASSERT_NE(picture(nav), nullptr) << "a picture of the old screen stays beneath while it slides";
    EXPECT_TRUE(DownloadTestHelpers::waitUntil([&] { return picture(nav) == nullptr; }, 20000));
    EXPECT_EQ(second->x(), 0);

    nav->popViewController(true);
    EXPECT_TRUE(root->isAppeared());
    QWidget* leaving = picture(nav);
    ASSERT_NE(leaving, nullptr) << "the popped screen's picture slides off";
    EXPECT_TRUE(DownloadTestHelpers::waitUntil([&] { return picture(nav) == nullptr; }, 20000));
    EXPECT_EQ(root->x(), 0);

    auto* modal = new ViewController;
    root->presentViewController(modal, true);
    EXPECT_EQ(modal->y(), window.height()) << "a presented screen rises from the bottom";
    EXPECT_TRUE(DownloadTestHelpers::waitUntil([&] { return modal->y() == 0; }, 20000));
    root->dismissViewController(true);
    ASSERT_NE(picture(&window), nullptr) << "and its picture sinks on dismissal";
    EXPECT_TRUE(DownloadTestHelpers::waitUntil([&] { return picture(&window) == nullptr; }, 20000));

    Transition::setAnimationsEnabled(false);
    nav->pushViewController(new ViewController, true);
    EXPECT_EQ(picture(nav), nullptr) << "with animations off nothing moves";
}

// A screen that shows or hides its stack's bar as it appears, as the sign-in and bind pages do.
class BarChoosingScreen : public ViewController
{
public:
    explicit BarChoosingScreen(bool barHidden) : m_barHidden(barHidden) {}
    void viewWillAppear(bool animated) override
    {
        ViewController::viewWillAppear(animated);
        if (NavigationController* stack = navigationController())
            stack->setNavigationBarHidden(m_barHidden);
    }
    QRect frameInStack() const
    {
        const int top = m_barHidden ? 0 : ScreenProfile::navigationBarHeight;
        return QRect(0, top, ScreenProfile::width, ScreenProfile::height() - top);
    }

private:
    bool m_barHidden;
};

TEST(TransitionTest, ASlidingScreenLandsAtItsOwnFrameWithOrWithoutTheBar)
{
    struct Case {
        const char* what;
        bool beneathHidesBar, pushedHidesBar;
    };
    const Case cases[] = {
        {"from a screen without the bar to one under it", true, false},
        {"from a screen under the bar to one without it", false, true},
        {"both under the bar", false, false},
    };
    Transition::setAnimationsEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window window;
        auto* root = new BarChoosingScreen(c.beneathHidesBar);
        auto* nav = new NavigationController(root);
        window.setRootViewController(nav);
        window.show();
        TestUi::settle();
        auto sliding = [&] { return TestUi::findWidget(nav, QStringLiteral("transitionPicture")) != nullptr; };

        auto* pushed = new BarChoosingScreen(c.pushedHidesBar);
        nav->pushViewController(pushed, true);
        ASSERT_TRUE(sliding());
        EXPECT_EQ(pushed->y(), pushed->frameInStack().y()) << "it slides in at its own height";
        EXPECT_EQ(pushed->height(), pushed->frameInStack().height());
        ASSERT_TRUE(DownloadTestHelpers::waitUntil([&] { return !sliding(); }, 20000));
        EXPECT_EQ(pushed->geometry(), pushed->frameInStack());

        nav->popViewController(true);
        EXPECT_EQ(root->y(), root->frameInStack().y());
        ASSERT_TRUE(DownloadTestHelpers::waitUntil([&] { return !sliding(); }, 20000));
        EXPECT_EQ(root->geometry(), root->frameInStack());
    }
    Transition::setAnimationsEnabled(false);
}

TEST(PanGestureRecognizerTest, ADragIsAPanWithATranslationAndAQuickOneIsASwipe)
{
    QWidget surface;
    surface.resize(320, 400);
    surface.show();
    PanGestureRecognizer pan(&surface);
    QStringList events;
    QObject::connect(&pan, &PanGestureRecognizer::began, [&] { events << "began"; });
    QObject::connect(&pan, &PanGestureRecognizer::changed, [&] { events << "changed"; });
    QObject::connect(&pan, &PanGestureRecognizer::ended, [&] { events << "ended"; });
    // A std::vector: Qt 6.4 compares two empty QLists of an enum with memcmp on a null pointer,
    // which the undefined-behaviour sanitizer stops on.
    std::vector<PanGestureRecognizer::Direction> swipes;
    QObject::connect(&pan, &PanGestureRecognizer::swiped, [&](PanGestureRecognizer::Direction d) { swipes.push_back(d); });

    Finger::drag(&surface, QPoint(250, 200), QPoint(100, 210));
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.first(), "began");
    EXPECT_EQ(events.last(), "ended");
    EXPECT_EQ(events.count("began"), 1);
    EXPECT_EQ(pan.translation(), QPointF(-150, 10));
    EXPECT_EQ(swipes, std::vector<PanGestureRecognizer::Direction>{PanGestureRecognizer::Direction::Left});

    struct Case {
        QPoint to;
        PanGestureRecognizer::Direction swipe;  // None: a pan that is no swipe
    };
    const QList<Case> cases{
        {QPoint(200, 300), PanGestureRecognizer::Direction::Down},
        {QPoint(200, 120), PanGestureRecognizer::Direction::Up},
        {QPoint(260, 200), PanGestureRecognizer::Direction::Right},
        {QPoint(230, 200), PanGestureRecognizer::Direction::None},  // too short
        {QPoint(270, 260), PanGestureRecognizer::Direction::None},  // diagonal
    };
    for (const Case& c : cases) {
        swipes.clear();
        Finger::drag(&surface, QPoint(200, 200), c.to);
        const auto expected = c.swipe == PanGestureRecognizer::Direction::None
                                  ? std::vector<PanGestureRecognizer::Direction>{}
                                  : std::vector<PanGestureRecognizer::Direction>{c.swipe};
        EXPECT_EQ(swipes, expected) << "to " << c.to.x() << "," << c.to.y();
    }
}

TEST(PanGestureRecognizerTest, TheVelocityAtTheEndIsTheFingersRecentMove)
{
    QWidget surface;
    surface.resize(320, 400);
    surface.show();
    PanGestureRecognizer pan(&surface);
    QPointF atEnd;
    QObject::connect(&pan, &PanGestureRecognizer::ended, [&] { atEnd = pan.velocity(); });

    Finger::drag(&surface, QPoint(250, 200), QPoint(100, 200), 6, 5);
    EXPECT_LT(atEnd.x(), -3000) << "150 points in 30 ms, to the left";

    Finger::press(&surface, QPoint(250, 200));
    for (int x : {230, 210, 190})
        Finger::moveTo(&surface, QPoint(x, 200), 5);
    Finger::release(&surface, QPoint(190, 200), 300);
    EXPECT_EQ(atEnd, QPointF(0, 0)) << "held still before lifting";
}

// Counts the releases it is given, as a cell or a picture that acts on a tap would.
class TapSurface : public QWidget
{
public:
    int taps = 0;

protected:
    void mouseReleaseEvent(QMouseEvent*) override { ++taps; }
};

TEST(PanGestureRecognizerTest, ATapStaysATapForTheWidgetBeneath)
{
    TapSurface surface;
    surface.resize(200, 100);
    surface.show();
    PanGestureRecognizer pan(&surface);
    QSignalSpy began(&pan, &PanGestureRecognizer::began);
    Finger::drag(&surface, QPoint(50, 50), QPoint(54, 52));  // inside the slop
    EXPECT_EQ(began.count(), 0);
    EXPECT_EQ(surface.taps, 1);
    Finger::drag(&surface, QPoint(20, 50), QPoint(180, 50));
    EXPECT_EQ(began.count(), 1);
    EXPECT_EQ(surface.taps, 1) << "the end of a drag is not taken for a tap";
}

// A row that is a button and listens for swipes: a swipe that starts on it lets go of the press
// it began with, so the button neither clicks nor stays pressed; a tap still clicks it.
TEST(PanGestureRecognizerTest, ASwipeThatStartsOnAButtonCancelsItsPress)
{
    Button row;
    row.resize(320, 39);
    row.setBackgroundColor(Qt::white);
    row.setBackgroundColor(QColor(220, 220, 220), Button::State::Highlighted);
    row.show();
    PanGestureRecognizer pan(&row);
    QSignalSpy clicked(&row, &Button::clicked);
    QSignalSpy swiped(&pan, &PanGestureRecognizer::swiped);

    for (const QPoint to : {QPoint(300, 20), QPoint(20, 22)}) {
        Finger::drag(&row, QPoint(160, 20), to);
        EXPECT_EQ(clicked.count(), 0) << "to " << to.x();
        EXPECT_FALSE(row.isDown());
        EXPECT_EQ(row.currentBackgroundColor(), QColor(Qt::white)) << "not left looking pressed";
    }
    EXPECT_EQ(swiped.count(), 2);

    Finger::tapAt(&row, QPoint(160, 20));
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace
