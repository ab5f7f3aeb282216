#include "app/AppDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationBarAppearance.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/SegmentedControl.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/Window.h"
#include "ui/AppFont.h"
#include "ui/ThemeTable.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct ThemeCase {
    const char* name;
    QColor color;
};

void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.name; }

class ThemeColourTest : public ::testing::TestWithParam<ThemeCase>
{
};

TEST_P(ThemeColourTest, StoredNameGivesItsColourAndBars)
{
    UserDefaults::standard().setObject(QString::fromUtf8(GetParam().name), QStringLiteral("globalThemeColor"));
    AppDelegate::sharedAppDelegate()->setNavigationTheme();

    EXPECT_EQ(AppDelegate::sharedAppDelegate()->gloablTextColor(), GetParam().color);
    EXPECT_EQ(AppDelegate::sharedAppDelegate()->gloablTextColor().alphaF(), 1.0);

    Window window;
    auto* screen = new ViewController;
    screen->setTitle(QStringLiteral("体检"));
    auto* nav = new NavigationController(screen);
    window.setRootViewController(nav);
    window.show();
    TestUi::settle();
    const QImage bar = nav->navigationBar()->grab().toImage();
    EXPECT_EQ(bar.pixelColor(5, 40), GetParam().color) << "the bar is filled with the theme colour";
    TestUi::saveScreenshot(&window, QStringLiteral("theme_") + QString::fromUtf8(GetParam().name).section('.', 0, 0));
}

// Whether the widget's picture holds pixels of the colour (the solid middle of text or a fill).
bool paintsIn(QWidget* widget, const QColor& colour)
{
    const QImage shot = widget->grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= 4 && qAbs(c.green() - colour.green()) <= 4
                && qAbs(c.blue() - colour.blue()) <= 4)
                return true;
        }
    return false;
}

TEST_P(ThemeColourTest, KitControlsAndAlertsTakeTheThemesColour)
{
    UserDefaults::standard().setObject(QString::fromUtf8(GetParam().name), QStringLiteral("globalThemeColor"));
    AppDelegate::sharedAppDelegate()->setNavigationTheme();

    Window window;
    auto* screen = new ViewController;
    auto* segments = new SegmentedControl({QStringLiteral("周"), QStringLiteral("月")}, screen);
    segments->setGeometry(60, 80, 200, 29);
    segments->setSelectedSegmentIndex(0);
    window.setRootViewController(screen);
    window.show();
    TestUi::settle();
    EXPECT_TRUE(paintsIn(segments, GetParam().color)) << "the segmented control";

    AlertView* sheet = AlertView::actionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("拍照")});
    sheet->show();
    EXPECT_TRUE(paintsIn(sheet->buttonAt(0), GetParam().color)) << "an action sheet's choice";
    EXPECT_TRUE(paintsIn(sheet->buttonAt(1), GetParam().color)) << "its cancel button";
    sheet->pressButton(1);
}

INSTANTIATE_TEST_SUITE_P(SixThemes, ThemeColourTest,
                         ::testing::Values(ThemeCase{"skyBlue.png", QColor(8, 152, 255)},
                                           ThemeCase{"seaBlue.png", QColor(0, 107, 175)},
                                           ThemeCase{"charmingRed.png", QColor(209, 70, 131)},
                                           ThemeCase{"energeticOrange.png", QColor(238, 91, 69)},
                                           ThemeCase{"emeraldGreen.png", QColor(32, 165, 88)},
                                           ThemeCase{"violet.png", QColor(155, 83, 156)}));

TEST(ThemeTest, MissingOrEmptyNameStoresTheDefault)
{
    for (const bool empty : {false, true}) {
        if (empty)
            UserDefaults::standard().setObject(QString(), QStringLiteral("globalThemeColor"));
        else
            UserDefaults::standard().removeObjectForKey(QStringLiteral("globalThemeColor"));
        AppDelegate::sharedAppDelegate()->setGloablTextColor(QColor());

        AppDelegate::sharedAppDelegate()->setNavigationTheme();

        EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("globalThemeColor")), "skyBlue.png")
            << (empty ? "empty name" : "missing name");
        EXPECT_EQ(AppDelegate::sharedAppDelegate()->gloablTextColor(), QColor(8, 152, 255));
    }
}

TEST(ThemeTest, UnknownNameKeepsTheColourButStillStylesTitles)
{
    AppDelegate::sharedAppDelegate()->setGloablTextColor(QColor(1, 2, 3));
    // Names match exactly: a different case is not the violet theme.
    UserDefaults::standard().setObject(QStringLiteral("Violet.png"), QStringLiteral("globalThemeColor"));

    AppDelegate::sharedAppDelegate()->setNavigationTheme();

    EXPECT_EQ(AppDelegate::sharedAppDelegate()->gloablTextColor(), QColor(1, 2, 3));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("globalThemeColor")), "Violet.png");
    EXPECT_EQ(NavigationBarAppearance::titleColor(), QColor(Qt::white));
}

TEST(ThemeTest, BarsGetWhiteTitlesInTheAppFontAndALightStatusBar)
{
    StatusBar::setHidden(true);
    AppDelegate::sharedAppDelegate()->setNavigationTheme();

    EXPECT_FALSE(StatusBar::isHidden());
    EXPECT_EQ(StatusBar::style(), StatusBar::Style::LightContent);
    ASSERT_TRUE(AppFont::isLoaded());

    NavigationController nav(new ViewController);
    QLabel* title = nav.navigationBar()->titleLabel();
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(QFontInfo(title->font()).family(), QFontInfo(AppFont::font(18)).family());
    EXPECT_NE(QFontInfo(title->font()).family(), QFontInfo(QFont()).family()) << "not the default face";
    EXPECT_EQ(title->font().pixelSize(), 18);
}

TEST(ThemeTest, TableRowsKeepThePageOrderAndKeys)
{
    const auto& themes = ThemeTable::themes();
    ASSERT_EQ(themes.size(), 6);
    EXPECT_EQ(themes.first().name, "skyBlue.png");
    EXPECT_EQ(themes.last().name, "violet.png");
    EXPECT_EQ(themes.last().titleKey, "IndividuationViewController_purple");
    EXPECT_EQ(themes.last().rowImage, "individuation_violet.png");
    EXPECT_FALSE(ThemeTable::colorForName(QStringLiteral("violet")).has_value()) << "the .png ending counts";
}

} // namespace
