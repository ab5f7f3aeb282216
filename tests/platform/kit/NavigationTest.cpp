#include "RecordingController.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationBarAppearance.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Transition.h"
#include "platform/kit/Window.h"

#include "support/Finger.h"
#include "support/GroundPage.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class NavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = new Window;
        root = new RecordingController(QStringLiteral("root"), &log);
        nav = new NavigationController(root);
        window->setRootViewController(nav);
        window->show();
        TestUi::settle();
    }

    QStringList log;
    Window* window = nullptr;
    RecordingController* root = nullptr;
    NavigationController* nav = nullptr;
};

TEST_F(NavigationTest, PushAndPopRunTheLifeCycleInThePhonesOrder)
{
    EXPECT_EQ(log, (QStringList{"root.didLoad", "root.willAppear", "root.didAppear"}));
    log.clear();

    QPointer<RecordingController> second = new RecordingController(QStringLiteral("second"), &log);
    nav->pushViewController(second);
    EXPECT_EQ(log, (QStringList{"second.didLoad", "root.willDisappear", "second.willAppear",
                                "root.didDisappear", "second.didAppear"}));
    EXPECT_EQ(nav->topViewController(), second.data());
    EXPECT_EQ(second->navigationController(), nav);
    log.clear();

    nav->popViewController();
    EXPECT_EQ(log, (QStringList{"second.willDisappear", "root.willAppear", "second.didDisappear",
                                "root.didAppear"}));
    TestUi::settle();
    EXPECT_TRUE(second.isNull()) << "a popped screen is deleted";
    EXPECT_EQ(nav->popViewController(), nullptr) << "the root is never popped";
}

TEST_F(NavigationTest, PopToRootDeletesEveryScreenAboveIt)
{
    QPointer<ViewController> a = new RecordingController(QStringLiteral("a"), &log);
    QPointer<ViewController> b = new RecordingController(QStringLiteral("b"), &log);
    nav->pushViewController(a);
    nav->pushViewController(b);
    log.clear();
    nav->popToRootViewController();
    EXPECT_EQ(log, (QStringList{"b.willDisappear", "root.willAppear", "b.didDisappear", "root.didAppear"}))
        << "only the visible screen changes appearance";
    TestUi::settle();
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(nav->count(), 1);
}

TEST_F(NavigationTest, BackButtonAndSwipeBackPop)
{
    auto* bar = nav->navigationBar();
    EXPECT_FALSE(bar->backButton()->isVisible()) << "no back button on the root";
    nav->pushViewController(new RecordingController(QStringLiteral("a"), &log));
    ASSERT_TRUE(bar->backButton()->isVisible());
    TestUi::tap(bar->backButton());
    EXPECT_EQ(nav->count(), 1);

    nav->pushViewController(new RecordingController(QStringLiteral("b"), &log));
    nav->interactivePopGestureRecognizer()->setEnabled(false);
    EXPECT_FALSE(nav->swipeBack());
    nav->interactivePopGestureRecognizer()->setEnabled(true);
    EXPECT_TRUE(nav->swipeBack());
    EXPECT_FALSE(nav->swipeBack()) << "a swipe on the root never disturbs the stack";
    EXPECT_EQ(nav->count(), 1);
}

// Leaving a screen by its own back button, whatever held the focus there, no field of the screen
// beneath begins editing: the tapped button goes with the bar's item, and Qt would hand its focus
// to the next field of the window.
TEST_F(NavigationTest, LeavingAScreenByItsOwnBackButtonStartsNoEditingBeneath)
{
    auto* search = new TextField(root);
    search->setGeometry(10, 80, 200, 30);
    search->show();
    struct Case {
        const char* what;
        bool typedOnTheScreen;
    };
    for (const Case& c : {Case{"nothing typed", false}, Case{"a field of the screen typed in", true}}) {
        SCOPED_TRACE(c.what);
        auto* screen = new RecordingController(QStringLiteral("screen"), &log);
        auto* input = new TextField(screen);
        input->setGeometry(10, 200, 200, 30);
        input->show();
        auto* back = new Button;
        back->resize(40, 30);
        screen->navigationItem()->setLeftBarButtonItem(new BarButtonItem(back));
        QObject::connect(back, &Button::clicked, nav, [this] { nav->popViewController(false); });
        nav->pushViewController(screen, false);
        TestUi::settle();
        if (c.typedOnTheScreen) {
            ASSERT_TRUE(TestUi::tap(input));
            TestUi::type(input, QStringLiteral("好"));
            ASSERT_TRUE(input->hasFocus());
        }

        ASSERT_TRUE(TestUi::tap(back));
        ASSERT_EQ(nav->topViewController(), root);
        TestUi::settle();
        EXPECT_FALSE(search->hasFocus()) << "the field beneath begins editing on its own";
        EXPECT_FALSE(SoftKeyboard::shared()->isShown());
    }

    // A focus moved on purpose still moves.
    auto* next = new TextField(root);
    next->setGeometry(10, 120, 200, 30);
    next->show();
    ASSERT_TRUE(TestUi::tap(search));
    QTest::keyClick(search, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
}

TEST_F(NavigationTest, ReplacingTheRootDeletesTheOldOneAndItsStack)
{
    QPointer<NavigationController> oldNav = nav;
    QPointer<ViewController> oldRoot = root;
    log.clear();
    auto* next = new RecordingController(QStringLiteral("next"), &log);
    window->setRootViewController(next);
    EXPECT_EQ(log, (QStringList{"root.willDisappear", "next.didLoad", "next.willAppear", "root.didDisappear",
                                "next.didAppear"}));
    TestUi::settle();
    EXPECT_TRUE(oldNav.isNull());
    EXPECT_TRUE(oldRoot.isNull());
    EXPECT_EQ(window->rootViewController(), next);
    EXPECT_EQ(window->size(), QSize(320, 568));
}

TEST_F(NavigationTest, PresentedScreenCoversAndIsDeletedOnDismiss)
{
    log.clear();
    QPointer<ViewController> modal = new RecordingController(QStringLiteral("modal"), &log);
    root->presentViewController(modal);
    EXPECT_EQ(window->topViewController(), modal.data());
    EXPECT_EQ(root->presentedViewController(), modal.data());
    EXPECT_EQ(modal->geometry(), window->rect());
    modal->dismissViewController();
    EXPECT_EQ(log, (QStringList{"root.willDisappear", "modal.didLoad", "modal.willAppear", "root.didDisappear",
                                "modal.didAppear", "modal.willDisappear", "root.willAppear",
                                "modal.didDisappear", "root.didAppear"}));
    TestUi::settle();
    EXPECT_TRUE(modal.isNull());
    EXPECT_EQ(window->topViewController(), nav);
}

TEST_F(NavigationTest, DismissingAScreenLeftFromAReplacedRootWakesNoOne)
{
    // The passcode screen on return to the foreground, then a sign-out replaces the root under it.
    QPointer<ViewController> modal = new RecordingController(QStringLiteral("modal"), &log);
    root->presentViewController(modal);
    auto* next = new RecordingController(QStringLiteral("next"), &log);
    window->setRootViewController(next);
    log.clear();

    ASSERT_FALSE(modal.isNull()) << "still alive until the event loop runs";
    modal->dismissViewController();
    EXPECT_EQ(log, QStringList{}) << "neither the replaced root nor the dismissed screen gets appearance calls";
    EXPECT_EQ(window->topViewController(), next);
    TestUi::settle();
    EXPECT_TRUE(modal.isNull());
}

// A user taps faster than screens slide: whatever comes while a slide still moves, once all has come
// to rest the stack shows its top screen in its place over nothing but the bar, and no picture of a
// slide is left in it, to show through or come back on the way back.
TEST(QuickNavigationTest, TapsDuringASlideLeaveNoPictureOrScreenBehind)
{
    struct Case {
        const char* taps;
        std::function<void(NavigationController*)> go;
        int screensLeft;
    };
    const auto push = [](NavigationController* nav) { nav->pushViewController(new ViewController, true); };
    const auto back = [](NavigationController* nav) { nav->popViewController(true); };
    const Case cases[] = {
        {"a page, then a page from it", [&](NavigationController* nav) { push(nav); push(nav); }, 3},
        {"a page, then back", [&](NavigationController* nav) { push(nav); back(nav); }, 1},
        {"a page, a page from it, then back", [&](NavigationController* nav) { push(nav); push(nav); back(nav); }, 2},
        {"a page, a page from it, back twice", [&](NavigationController* nav) { push(nav); push(nav); back(nav); back(nav); }, 1},
        {"a page, a page from it halfway in, back halfway",
         [&](NavigationController* nav) {
             push(nav);
             QTest::qWait(Transition::standardDuration / 3);
             push(nav);
             QTest::qWait(Transition::standardDuration / 3);
             back(nav);
         },
         2},
    };
    const bool animated = Transition::animationsEnabled();
    Transition::setAnimationsEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        Window window;
        auto* nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.show();
        TestUi::settle();

        c.go(nav);
        ASSERT_TRUE(QTest::qWaitFor([] { return !Transition::isRunning(); }, 5000));
        TestUi::settle();
        EXPECT_EQ(nav->count(), c.screensLeft);
        EXPECT_EQ(TestUi::findWidget(nav, QStringLiteral("transitionPicture")), nullptr) << "a slide's picture stayed";
        QSet<QWidget*> shown;
        for (QWidget* child : nav->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                shown.insert(child);
        EXPECT_EQ(shown, (QSet<QWidget*>{nav->topViewController(), nav->navigationBar()}));
        EXPECT_EQ(nav->topViewController()->geometry(),
                  QRect(0, ScreenProfile::navigationBarHeight, ScreenProfile::width,
                        ScreenProfile::height() - ScreenProfile::navigationBarHeight));
    }
    Transition::setAnimationsEnabled(animated);
}

TEST(ScreenProfileTest, PageHeightFollowsTheFourInchTest)
{
    EXPECT_TRUE(ScreenProfile::isFourInch());
    EXPECT_EQ(ScreenProfile::pageHeight(), 504);
    ScreenProfile::setHeight(480);
    EXPECT_FALSE(ScreenProfile::isFourInch());
    EXPECT_EQ(ScreenProfile::pageHeight(), 416);
    Window small;
    EXPECT_EQ(small.size(), QSize(320, 480));
    ScreenProfile::setHeight(568);
}

TEST(NavigationBarTitleTest, ALongTitleIsCutClearOfTheBackButtonAndTheRightItem)
{
    const QString longTitle = QStringLiteral("这是一个非常非常长的标题，放不下整个导航栏的宽度");
    const struct {
        const char* name;
        QString title;
        bool rightItem;
        bool cut;
    } cases[] = {
        {"short", QStringLiteral("设置"), false, false},
        {"long", longTitle, false, true},
        {"long_with_right_item", longTitle, true, true},
    };
    for (const int height : {568, 480}) {
        ScreenProfile::setHeight(height);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << height);
            QStringList log;
            Window window;
            ASSERT_EQ(window.height(), height);
            auto* nav = new NavigationController(new RecordingController(QStringLiteral("root"), &log));
            window.setRootViewController(nav);
            window.show();
            auto* pushed = new RecordingController(QStringLiteral("pushed"), &log);
            pushed->navigationItem()->setTitle(c.title);
            if (c.rightItem)
                pushed->navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("保存"), [] {}, pushed));
            nav->pushViewController(pushed, false);
            TestUi::settle();

            NavigationBar* bar = nav->navigationBar();
            FittingLabel* title = bar->titleLabel();
            QToolButton* back = bar->backButton();
            ASSERT_TRUE(back->isVisible());
            EXPECT_EQ(title->text(), c.title) << "the screen's title is kept whole";
            const QString shown = title->displayedText();
            if (c.cut) {
                EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
                EXPECT_TRUE(c.title.startsWith(shown.chopped(1)));
            } else {
                EXPECT_EQ(shown, c.title);
                EXPECT_NEAR(title->geometry().center().x(), bar->width() / 2, 1) << "a title that fits is centred";
            }
            EXPECT_GT(title->x(), back->geometry().right()) << "the title never runs under \"返回\"";
            EXPECT_LE(title->geometry().right(), bar->width());
            if (c.rightItem) {
                QWidget* save = TestUi::find(bar, "rightBarButton");
                ASSERT_NE(save, nullptr);
                EXPECT_LT(title->geometry().right(), save->x()) << "nor under the right item";
                EXPECT_TRUE(TestUi::isTappable(save));
            }
            TestUi::saveScreenshot(&window, QStringLiteral("kit_navigation_title_%1_%2").arg(QString::fromLatin1(c.name)).arg(height));

            // "返回" is where a finger finds it, and takes the user back.
            Finger::tapAt(back, back->rect().center());
            TestUi::settle();
            EXPECT_EQ(nav->topViewController()->objectName(), "root");
        }
    }
    ScreenProfile::setHeight(568);
}

} // namespace

// The bar's colour may change while bars are shown: what lies beneath a see-through bar is drawn,
// and an opaque one covers it, in bars made before the change as in bars made after it.
TEST(NavigationBarColourTest, WhatLiesBeneathShowsThroughASeeThroughBarOnly)
{
    const QColor original = NavigationBarAppearance::backgroundColor();
    struct Restore {
        QColor colour;
        ~Restore() { NavigationBarAppearance::setBackgroundColor(colour); }
    } restore{original};
    const QColor ground(255, 0, 0);
    // What a user sees at a bare spot of the bar: the colour drawn over the page's red.
    const auto expected = [&](const QColor& bar) {
        QImage picture(1, 1, QImage::Format_ARGB32_Premultiplied);
        picture.fill(ground);
        QPainter(&picture).fillRect(0, 0, 1, 1, bar);
        return picture.pixel(0, 0);
    };
    GroundPage page(ground, QSize(320, 100));
    auto* earlier = new NavigationBar(&page);
    earlier->setGeometry(0, 0, 320, 44);
    page.show();
    const QColor colours[] = {QColor(0, 0, 255, 128), original, QColor(20, 160, 60, 0), QColor(20, 160, 60)};
    for (const QColor& colour : colours) {
        SCOPED_TRACE(colour.name(QColor::HexArgb).toStdString());
        NavigationBarAppearance::setBackgroundColor(colour);
        auto* later = new NavigationBar(&page);
        later->setGeometry(0, 50, 320, 44);
        later->show();
        const QImage shown = page.grab().toImage();
        EXPECT_EQ(shown.pixel(2, 2), expected(colour)) << "a bar made before the change";
        EXPECT_EQ(shown.pixel(2, 52), expected(colour)) << "a bar made after it";
        delete later;
    }
}

