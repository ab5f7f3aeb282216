#include "platform/kit/BackdropView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopupMenu.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TextHint.h"
#include "platform/kit/Transition.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/kit/Window.h"

#include "support/DownloadTestHelpers.h"
#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A page with a big button in the middle and a bar button, to see where taps land.
class TapCountingPage : public ViewController
{
public:
    TapCountingPage()
    {
        setTitle(QStringLiteral("页面"));
        button = new QPushButton(QStringLiteral("按钮"), this);
        button->setGeometry(60, 100, 200, 100);
        QObject::connect(button, &QPushButton::clicked, [this] { ++pageTaps; });
        navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("完成"), [this] { ++barTaps; }, this));
    }
    QPushButton* button;
    int pageTaps = 0;
    int barTaps = 0;
};

QWidget* makeCard(const QSize& size)
{
    auto* card = new QLabel(QStringLiteral("卡片"));
    card->setObjectName(QStringLiteral("card"));
    card->setAlignment(Qt::AlignCenter);
    card->setStyleSheet(QStringLiteral("background: white; border-radius: 8px;"));
    card->resize(size);
    return card;
}

class PanelsTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ScreenProfile::setHeight(GetParam());
        window = new Window;
        page = new TapCountingPage;
        window->setRootViewController(new NavigationController(page));
        window->show();
        TestUi::settle();
        buttonCentre = page->button->mapTo(window, page->button->rect().center());
    }
    void TearDown() override { ScreenProfile::setHeight(568); }

    QWidget* rightBarButton() const { return TestUi::findWidget(window, QStringLiteral("rightBarButton")); }

    Window* window = nullptr;
    TapCountingPage* page = nullptr;
    QPoint buttonCentre;
};

TEST_P(PanelsTest, BackdropTakesTapsOffThePageAndTheBarsBeneath)
{
    Finger::tapAt(window, buttonCentre);
    ASSERT_EQ(page->pageTaps, 1) << "the page's button is reachable before the backdrop";

    auto* backdrop = new BackdropView(makeCard(QSize(320, 180)), BackdropView::CardPosition::Bottom);
    QSignalSpy outside(backdrop, &BackdropView::tappedOutside);
    backdrop->show();
    EXPECT_EQ(backdrop->geometry(), window->rect()) << "the cover spans the bars too";
    EXPECT_EQ(backdrop->card()->geometry(), QRect(0, GetParam() - 180, 320, 180)) << "the card rests on the bottom edge";
    TestUi::saveScreenshot(window, QStringLiteral("kit_backdrop_%1").arg(GetParam()));

    Finger::tapAt(window, buttonCentre);
    QWidget* barButton = rightBarButton();
    ASSERT_NE(barButton, nullptr);
    Finger::tapAt(window, barButton->mapTo(window, barButton->rect().center()));
    EXPECT_EQ(page->pageTaps, 1) << "the cover took the tap";
    EXPECT_EQ(page->barTaps, 0);
    EXPECT_EQ(outside.count(), 2);
    EXPECT_EQ(BackdropView::shownBackdrops(), QList<BackdropView*>{backdrop}) << "it stays until dismissed";

    backdrop->setDismissesOnTapOutside(true);
    QPointer<BackdropView> guard(backdrop);
    Finger::tapAt(window, buttonCentre);
    TestUi::settle();
    EXPECT_TRUE(guard.isNull()) << "a tap outside the card dismissed it";
    EXPECT_EQ(page->pageTaps, 1) << "the dismissing tap is not passed on";
    Finger::tapAt(window, buttonCentre);
    EXPECT_EQ(page->pageTaps, 2);
}

TEST_P(PanelsTest, BackdropAndHintStayAboveScreensShownAfterThem)
{
    auto* backdrop = new BackdropView(makeCard(QSize(320, 180)), BackdropView::CardPosition::Bottom);
    backdrop->show();
    TextHint* hint = TextHint::show(QStringLiteral("已发送"));
    auto* later = new TapCountingPage;
    page->presentViewController(later);
    TestUi::settle();
    Finger::tapAt(window, later->button->mapTo(window, later->button->rect().center()));
    EXPECT_EQ(later->pageTaps, 0) << "the backdrop still covers the screen presented after it";
    // The hint takes no taps, so its place in the stack is read from the window's children.
    const QObjectList stack = window->children();
    EXPECT_GT(stack.indexOf(hint), stack.indexOf(backdrop));
    EXPECT_GT(stack.indexOf(hint), stack.indexOf(later)) << "the hint lies above the new screen";
}

TEST_P(PanelsTest, TapsOnTheCardReachTheCardAndDoNotCountAsOutside)
{
    auto* card = new QPushButton(QStringLiteral("确定"));
    card->resize(200, 100);
    int cardTaps = 0;
    QObject::connect(card, &QPushButton::clicked, [&] { ++cardTaps; });
    auto* backdrop = new BackdropView(card, BackdropView::CardPosition::Centre);
    backdrop->setDismissesOnTapOutside(true);
    QSignalSpy outside(backdrop, &BackdropView::tappedOutside);
    backdrop->show();
    EXPECT_EQ(card->geometry().center(), window->rect().center());
    TestUi::tap(card);
    EXPECT_EQ(cardTaps, 1);
    EXPECT_EQ(outside.count(), 0);
    EXPECT_EQ(BackdropView::shownBackdrops().size(), 1);
}

TEST_P(PanelsTest, BottomCardLiftsInAQuarterSecondAndSinksOnDismiss)
{
    Transition::setAnimationsEnabled(true);
    auto* backdrop = new BackdropView(makeCard(QSize(320, 200)), BackdropView::CardPosition::Bottom);
    backdrop->show();
    QWidget* card = backdrop->card();
    EXPECT_GT(card->y(), GetParam() - 200) << "the card starts below its place";
    const QRect rest = backdrop->cardRestingFrame();
    EXPECT_TRUE(DownloadTestHelpers::waitUntil([&] { return card->geometry() == rest; }, 20000));

    bool done = false;
    QPointer<BackdropView> guard(backdrop);
    backdrop->dismiss(true, [&] { done = true; });
    EXPECT_TRUE(BackdropView::shownBackdrops().isEmpty()) << "a dismissing backdrop no longer counts as shown";
    EXPECT_TRUE(DownloadTestHelpers::waitUntil([&] { return done; }, 20000));
    TestUi::settle();
    EXPECT_TRUE(guard.isNull());
}

TEST_P(PanelsTest, PopupMenuOpensBesideItsAnchorAndReportsTheChosenRow)
{
    QList<int> chosen;
    auto* menu = new PopupMenu({QStringLiteral("扫一扫"), QStringLiteral("添加好友"), QStringLiteral("创建群组")},
                               [&](int i) { chosen << i; });
    const QRect anchor(270, 20, 44, 44);  // a bar button
    menu->showFromRect(anchor);
    QWidget* card = menu->card();
    ASSERT_NE(card, nullptr);
    EXPECT_GT(card->y(), anchor.bottom()) << "below the anchor";
    EXPECT_LE(card->geometry().right(), 320 - 1) << "inside the window";
    EXPECT_EQ(card->height(), 3 * PopupMenu::plainRowHeight);
    TestUi::saveScreenshot(window, QStringLiteral("kit_popup_menu_%1").arg(GetParam()));

    TestUi::tap(menu->rowButton(1));
    EXPECT_EQ(chosen, QList<int>{1});
    TestUi::settle();
    EXPECT_TRUE(BackdropView::shownBackdrops().isEmpty());

    // Near the bottom edge the menu opens above its anchor; a tap elsewhere closes it unanswered.
    auto* low = new PopupMenu({QStringLiteral("复制"), QStringLiteral("删除")}, [&](int i) { chosen << i; });
    const QRect lowAnchor(20, GetParam() - 50, 100, 40);
    low->showFromRect(lowAnchor);
    EXPECT_LT(low->card()->geometry().bottom(), lowAnchor.top());
    Finger::tapAt(window, buttonCentre);
    TestUi::settle();
    EXPECT_EQ(chosen, QList<int>{1});
    EXPECT_EQ(page->pageTaps, 0) << "the closing tap does not reach the page";
    EXPECT_TRUE(BackdropView::shownBackdrops().isEmpty());
}

// The dark style: icons before the titles, and a pointer aimed at the anchor's middle, on the
// side the anchor lies.
TEST_P(PanelsTest, DarkPopupMenuPointsAtItsAnchor)
{
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::white);
    const QList<PopupMenu::Item> items = {{QStringLiteral("本机用户"), icon}, {QStringLiteral("远程家人"), icon},
                                          {QStringLiteral("好友"), icon}};
    const struct
    {
        QRect anchor;
        bool pointsUp;
    } cases[] = {{QRect(270, 20, 44, 44), true}, {QRect(10, GetParam() - 50, 44, 44), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointsUp ? "below the anchor" : "above the anchor");
        QList<int> chosen;
        auto* menu = new PopupMenu(items, [&](int i) { chosen << i; }, PopupMenu::Style::Dark);
        QPointer<PopupMenu> guard(menu);
        menu->showFromRect(c.anchor);
        QWidget* card = menu->card();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->height(), 3 * PopupMenu::darkRowHeight + PopupMenu::pointerHeight);
        EXPECT_GE(card->width(), PopupMenu::darkMinimumWidth);
        EXPECT_TRUE(window->rect().contains(card->geometry()));
        const QPoint tip = menu->pointerTip();
        EXPECT_GE(tip.x(), c.anchor.left());
        EXPECT_LE(tip.x(), c.anchor.right());
        if (c.pointsUp) {
            EXPECT_GT(tip.y(), c.anchor.bottom());
            EXPECT_LE(tip.y(), c.anchor.bottom() + 4);
            EXPECT_FALSE(menu->rowButton(0)->icon().isNull());
            TestUi::saveScreenshot(window, QStringLiteral("kit_popup_menu_dark_%1").arg(GetParam()));
        } else {
            EXPECT_LT(tip.y(), c.anchor.top());
            EXPECT_GE(tip.y(), c.anchor.top() - 4);
        }
        TestUi::tap(menu->rowButton(2));
        EXPECT_EQ(chosen, QList<int>{2});
        ASSERT_TRUE(DownloadTestHelpers::waitUntil([&] { return !guard; }, 20000));
    }
    EXPECT_TRUE(BackdropView::shownBackdrops().isEmpty());
}

TEST_P(PanelsTest, TextHintShowsForTwoSecondsAndLetsTapsThrough)
{
    TextHint* hint = TextHint::show(QStringLiteral("保存成功"));
    ASSERT_EQ(TextHint::current(), hint);
    EXPECT_EQ(hint->text(), QStringLiteral("保存成功"));
    EXPECT_NEAR(hint->geometry().center().x(), window->rect().center().x(), 1);
    EXPECT_NEAR(hint->geometry().center().y(), window->rect().center().y(), 1);
    TestUi::saveScreenshot(window, QStringLiteral("kit_text_hint_%1").arg(GetParam()));

    Finger::tapAt(window, buttonCentre);
    EXPECT_EQ(page->pageTaps, 1) << "the hint takes no taps";

    TextHint* second = TextHint::show(QStringLiteral("已复制"));
    TestUi::settle();
    EXPECT_EQ(TextHint::current(), second) << "a new hint replaces the old one";

    QTest::qWait(TextHint::showDuration - 300);
    EXPECT_EQ(TextHint::current(), second);
    QTest::qWait(600);
    EXPECT_EQ(TextHint::current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, PanelsTest, ::testing::Values(568, 480));

} // namespace
