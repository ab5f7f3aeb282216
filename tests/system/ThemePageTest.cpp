#include "system/IndividuationViewController.h"
#include "system/SelectionMark.h"

#include "app/AppDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/NavigationBarAppearance.h"
#include "platform/kit/ScreenProfile.h"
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

TEST_F(ThemePageTest, TheSmallScreenGetsTheShorterList)
{
    ScreenProfile::setHeight(480);
    window.resize(320, 480);
    IndividuationViewController* page = open();
    EXPECT_EQ(page->tableView()->height(), 416);
    TestUi::saveScreenshot(&window, "theme_480");
}

} // namespace
