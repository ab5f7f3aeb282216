#include "system/IndividuationViewController.h"
#include "system/SelectionMark.h"

#include "app/AppDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/NavigationBarAppearance.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/Window.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class ThemePageTest : public ::testing::Test
{
protected:
    void TearDown() override { ScreenProfile::setHeight(568); }
    IndividuationViewController* open()
    {
        stack = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window.setRootViewController(stack);
        window.show();
        auto* page = new IndividuationViewController;
        stack->pushViewController(page, false);
        TestUi::settle();
        return page;
    }
    static QList<int> ticked(IndividuationViewController* page)
    {
        QList<int> rows;
        for (int row = 0; row < 6; ++row) {
            page->tableView()->scrollToRow({0, row}, TableView::ScrollPosition::None);
            TestUi::settle();
            if (SelectionMark::isSelected(page->tableView()->cellForRow({0, row})))
                rows << row;
        }
        return rows;
    }

    Window window;
    QPointer<QuenvarBaseUINavigationController> stack;
};

TEST_F(ThemePageTest, AFreshOrEmptyThemeTicksSkyBlue)
{
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    IndividuationViewController* page = open();
    EXPECT_EQ(ticked(page), QList<int>{0});
    EXPECT_EQ(TestUi::text(page->tableView()->cellForRow({0, 0})->textLabel()),
              Localizable::text("IndividuationViewController_blue_sky"));
    page->tableView()->scrollToRow({0, 0}, TableView::ScrollPosition::Top);
    TestUi::saveScreenshot(&window, "theme_568");

    UserDefaults::standard().setObject("", "globalThemeColor");
    EXPECT_EQ(ticked(open()), QList<int>{0});
}

TEST_F(ThemePageTest, ChoosingAColourStoresAppliesAndRepaintsTheBarAtOnce)
{
    struct Case {
        int row;
        const char* stored;
        QColor colour;
    };
    const Case cases[] = {{5, "violet.png", QColor(155, 83, 156)}, {2, "charmingRed.png", QColor(209, 70, 131)},
                          {2, "charmingRed.png", QColor(209, 70, 131)}, {3, "energeticOrange.png", QColor(238, 91, 69)}};
    IndividuationViewController* page = open();
    for (const Case& c : cases) {
        page->tableView()->scrollToRow({0, c.row}, TableView::ScrollPosition::None);
        TestUi::settle();
        TestUi::tap(page->tableView()->cellForRow({0, c.row}));
        TestUi::settle();
        EXPECT_EQ(UserDefaults::standard().stringForKey("globalThemeColor"), c.stored);
        EXPECT_EQ(AppDelegate::sharedAppDelegate()->gloablTextColor(), c.colour);
        EXPECT_EQ(NavigationBarAppearance::backgroundImage().pixelColor(0, 0), c.colour);
        EXPECT_EQ(ticked(page), QList<int>{c.row});
    }
    // Leaving and coming back ticks the choice.
    stack->popViewController(false);
    TestUi::settle();
    EXPECT_EQ(ticked(open()), QList<int>{3});
}

// The screen under the theme page stays open while a colour is chosen: its kit controls show the
// new colour when the user comes back, without being built again.
TEST_F(ThemePageTest, ControlsOfTheScreenBelowTakeTheChosenColour)
{
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    stack = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
    window.setRootViewController(stack);
    window.show();
    ViewController* below = stack->topViewController();
    auto* segments = new SegmentedControl({QStringLiteral("周"), QStringLiteral("月")}, below);
    segments->setGeometry(60, 80, 200, 29);
    segments->setSelectedSegmentIndex(1);
    segments->show();
    auto* page = new IndividuationViewController;
    stack->pushViewController(page, false);
    TestUi::settle();

    const QColor red(209, 70, 131);
    TestUi::tap(page->tableView()->cellForRow({0, 2}));
    TestUi::settle();
    stack->popViewController(false);
    TestUi::settle();
    ASSERT_TRUE(segments->isVisible());
    const QImage shot = window.grab().toImage();
    const QRect chosen = segments->segmentRect(1).translated(segments->mapTo(&window, QPoint(0, 0)));
    EXPECT_EQ(shot.pixelColor(chosen.left() + 4, chosen.center().y()), red) << "the chosen segment in the new colour";
    EXPECT_EQ(shot.pixelColor(segments->mapTo(&window, QPoint(segments->width() / 2, 0))), red) << "and its outline";
}

TEST_F(ThemePageTest, TheSmallScreenGetsTheShorterList)
{
    ScreenProfile::setHeight(480);
    window.resize(320, 480);
    IndividuationViewController* page = open();
    EXPECT_EQ(page->tableView()->height(), 416);
    TestUi::saveScreenshot(&window, "theme_480");
}

} // namespace
