#include "MainViewControllerFixture.h"

#include "app/AppDelegate.h"
#include "app/Dock.h"
#include "app/TabRootFactory.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/NavigationBar.h"
#include "ui/ThemeTable.h"

#include <QFile>
#include <QLabel>

namespace {

class MainViewControllerTest : public MainViewControllerFixture
{
};

TEST_F(MainViewControllerTest, BuildsEachTabStackUnderTheDockWhenTheTabFirstShows)
{
    showContainer();

    ASSERT_EQ(items().size(), 5);
    const QStringList titles{"体检", "服务", "vuri", "系统", "我的"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items().at(i)->tag(), i);
        EXPECT_EQ(items().at(i)->title(), titles.at(i));
        EXPECT_EQ(items().at(i)->geometry(), QRect(i * 64, 0, 64, 55)) << i;
        EXPECT_FALSE(items().at(i)->selectedImage().isNull()) << i;
    }
    EXPECT_EQ(container->dock()->geometry(), QRect(0, 568 - 55, 320, 55));
    EXPECT_EQ(container->selectedViewController()->geometry(), QRect(0, 0, 320, 568));
    EXPECT_TRUE(container->selectedViewController()->isVisible());
    EXPECT_TRUE(roots[0]->isAppeared()) << "the shown tab's root took part in the container's appearance";
    for (int i = 1; i < 5; ++i) {
        EXPECT_TRUE(roots[i].isNull()) << "tab " << i << " is built when first shown, not at start";
        EXPECT_EQ(container->tabRoot(i), nullptr) << i;
    }

    for (int i = 1; i < 5; ++i) {
        tapItem(i);
        ASSERT_FALSE(roots[i].isNull()) << i;
        EXPECT_EQ(container->tabRoot(i), roots[i].data()) << i;
        EXPECT_EQ(container->tabStack(i)->delegate(), container.data()) << i;
        EXPECT_EQ(container->selectedViewController(), container->tabStack(i)) << i;
        EXPECT_TRUE(roots[i]->isVisible()) << i;
        EXPECT_EQ(container->selectedViewController()->navigationBar()->titleLabel()->text(), titles.at(i)) << i;
    }
    EXPECT_EQ(factoryContainers[4], container.data()) << "the my page gets the container as its delegate";

    QPointer<FakeTabRoot> first = roots[1];
    tapItem(0);
    tapItem(1);
    EXPECT_EQ(roots[1], first) << "a tab shown again keeps its page";
}

TEST_F(MainViewControllerTest, ADockItemTappedLaterDrawsItsTintedPicture)
{
    Dock dock(QRect(0, 0, 320, 55));
    dock.addDockItemWithImageName(TabRootFactory::imageName(0), QStringLiteral("体检"));
    DockItem* later = dock.addDockItemWithImageName(TabRootFactory::imageName(3), QStringLiteral("系统"));
    dock.show();
    TestUi::tap(later);
    TestUi::settle();

    ASSERT_EQ(dock.currentDockItem(), later);
    const QImage drawn = later->currentImage();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_NE(drawn, later->image(Button::State::Normal)) << "the selected item draws its tinted picture, not its plain one";
    EXPECT_EQ(drawn, DockItem::selectedImageNamed(TabRootFactory::imageName(3),
                                                  AppDelegate::sharedAppDelegate()->gloablTextColor()));
}

TEST_F(MainViewControllerTest, StartTabComesFromTheStoredIndex)
{
    struct Case {
        std::optional<QString> stored;
        int shown;
        QString storedAfter;
    };
    const Case cases[] = {
        {std::nullopt, 0, "0"}, {QString(""), 0, "0"}, {QString("2"), 2, "2"}, {QString("4"), 4, "4"},
        // Never written by the app; a damaged value must not leave the container without a tab.
        {QString("7"), 0, "0"}, {QString("-1"), 0, "0"},
    };
    for (const Case& c : cases) {
        const std::string label = c.stored ? c.stored->toStdString() : "missing";
        UserDefaults::standard().removeObjectForKey("startViewControllerIndex");
        if (c.stored)
            storeStartIndex(*c.stored);
        showContainer();

        EXPECT_EQ(container->currentViewIndex(), c.shown) << label;
        EXPECT_EQ(container->selectedViewController(), container->tabStack(c.shown)) << label;
        EXPECT_EQ(selectedItems(), QList<int>{c.shown}) << label;
        EXPECT_EQ(container->dock()->currentDockItem(), items().at(c.shown)) << label;
        EXPECT_EQ(UserDefaults::standard().stringForKey("startViewControllerIndex"), c.storedAfter) << label;
    }
}

TEST_F(MainViewControllerTest, EveryChangeOfTabReleasesTheScaleButARetapDoesNot)
{
    showContainer();
    EXPECT_EQ(scaleReleases, 1) << "the first tab shown at start counts as a change";

    tapItem(1);
    EXPECT_EQ(scaleReleases, 2);
    EXPECT_EQ(container->currentViewIndex(), 1);
    EXPECT_TRUE(roots[1]->isVisible());
    EXPECT_FALSE(roots[0]->isVisible()) << "only the selected tab is on screen";

    tapItem(1);
    EXPECT_EQ(scaleReleases, 2) << "tapping the selected item changes nothing";
    EXPECT_EQ(selectedItems(), QList<int>{1});

    tapItem(3);
    tapItem(0);
    EXPECT_EQ(scaleReleases, 4);
    EXPECT_EQ(selectedItems(), QList<int>{0});
}

TEST_F(MainViewControllerTest, DockShowsExactlyWhileTheShownStackIsAtItsRoot)
{
    showContainer();
    tapItem(4);
    QuenvarBaseUINavigationController* stack = container->selectedViewController();
    EXPECT_TRUE(dockShown());

    stack->pushViewController(new PushedScreen, false);
    EXPECT_FALSE(dockShown());
    stack->pushViewController(new PushedScreen, false);
    EXPECT_FALSE(dockShown());
    stack->popViewController(false);
    EXPECT_FALSE(dockShown());
    stack->popViewController(false);
    EXPECT_TRUE(dockShown());

    // A page that sends the user to the measuring tab from deep in another stack.
    stack->pushViewController(new PushedScreen, false);
    container->jumpToDetectionViewController();
    EXPECT_EQ(container->currentViewIndex(), 0);
    EXPECT_TRUE(dockShown());
    container->dockItemClick(4);
    EXPECT_FALSE(dockShown()) << "back on the stack that still shows its pushed page";

    // A push into a stack that is not shown leaves the dock alone.
    container->dockItemClick(0);
    container->tabStack(2)->pushViewController(new PushedScreen, false);
    EXPECT_TRUE(dockShown());
}

TEST_F(MainViewControllerTest, SwipeBackWorksAboveATabRootOnly)
{
    showContainer();
    QuenvarBaseUINavigationController* stack = container->selectedViewController();
    EXPECT_FALSE(stack->interactivePopGestureRecognizer()->isEnabled());
    stack->pushViewController(new PushedScreen, false);
    EXPECT_TRUE(stack->interactivePopGestureRecognizer()->isEnabled());
}

TEST_F(MainViewControllerTest, ClickDockItemOneSelectsOnlyTheFirstItem)
{
    showContainer();
    tapItem(4);
    const int releases = scaleReleases;

    container->clickDockItemOne();

    EXPECT_EQ(selectedItems(), QList<int>{0});
    EXPECT_EQ(container->dock()->currentDockItem(), items().at(0));
    EXPECT_EQ(container->currentViewIndex(), 0);
    EXPECT_TRUE(roots[0]->isVisible());
    EXPECT_EQ(scaleReleases, releases + 1);
}

TEST_F(MainViewControllerTest, BackPopsTheSelectedStack)
{
    showContainer();
    QPointer<PushedScreen> pushed = new PushedScreen;
    container->selectedViewController()->pushViewController(pushed, false);
    container->back();
    TestUi::settle();
    EXPECT_TRUE(pushed.isNull());
    EXPECT_TRUE(dockShown());
}

TEST_F(MainViewControllerTest, PagesForATabGoOntoTheShownContainerOnly)
{
    // No container as the root (sign-in screen, splash, welcome pages): nothing to push onto.
    window.setRootViewController(new QuenvarBaseViewController);
    window.show();
    QPointer<PushedScreen> page = new PushedScreen;
    EXPECT_EQ(MainViewController::shownContainer(), nullptr);
    EXPECT_FALSE(MainViewController::pushOntoSelectedTab(page, false));
    TestUi::settle();
    EXPECT_TRUE(page.isNull()) << "the page is not left behind";

    showContainer();
    tapItem(1);
    EXPECT_EQ(MainViewController::shownContainer(), container.data());
    auto* planPage = new PushedScreen;
    EXPECT_TRUE(MainViewController::pushOntoSelectedTab(planPage, false));
    EXPECT_EQ(container->tabStack(1)->topViewController(), planPage);
    EXPECT_FALSE(dockShown());
}

TEST_F(MainViewControllerTest, SelectedTitleColourFollowsTheStoredTheme)
{
    struct Case {
        QString theme;
        QColor selected;
    };
    const Case cases[] = {
        {"skyBlue.png", QColor(8, 152, 255)}, {"seaBlue.png", QColor(0, 107, 175)},
        {"violet.png", QColor(155, 83, 156)}, {"charmingRed.png", QColor(209, 70, 131)},
        {"energeticOrange.png", QColor(238, 91, 69)}, {"emeraldGreen.png", QColor(32, 165, 88)},
        // Unknown: the selected title stays the normal grey.
        {"Violet.png", QColor()},
    };
    for (const Case& c : cases) {
        UserDefaults::standard().setObject(c.theme, ThemeTable::storageKey());
        showContainer();
        for (DockItem* item : items()) {
            EXPECT_EQ(item->titleColor(DockItem::State::Selected), c.selected) << c.theme.toStdString();
            EXPECT_EQ(item->titleColor(DockItem::State::Normal), QColor(153, 153, 153));
        }
    }
}

TEST_F(MainViewControllerTest, ThemePickedLaterReachesTheDockAtTheNextPush)
{
    showContainer();
    UserDefaults::standard().setObject("emeraldGreen.png", ThemeTable::storageKey());
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    container->selectedViewController()->pushViewController(new PushedScreen, false);

    const QImage selected = items().at(2)->selectedImage();
    ASSERT_FALSE(selected.isNull());
    bool themed = false;
    for (int y = 0; y < selected.height() && !themed; ++y)
        for (int x = 0; x < selected.width() && !themed; ++x)
            themed = selected.pixelColor(x, y) == QColor(32, 165, 88);
    EXPECT_TRUE(themed) << "the selected picture is tinted in the new theme colour";
    for (DockItem* item : items())
        EXPECT_EQ(item->titleColor(DockItem::State::Selected), QColor(32, 165, 88));
}

TEST_F(MainViewControllerTest, DockItemLaysOutPictureAboveTitle)
{
    DockItem item;
    EXPECT_EQ(item.imageRectForContentRect(QRectF(0, 0, 64, 55)), QRectF(0, 9, 64, 33));
    EXPECT_EQ(item.titleRectForContentRect(QRectF(0, 0, 64, 55)), QRectF(0, 35, 64, 20));
    item.setHighlighted(true);
    EXPECT_FALSE(item.isHighlighted()) << "an item never shows a highlighted look";
}

TEST_F(MainViewControllerTest, ScreenshotsOfTheContainerInEveryTheme)
{
    for (const ThemeTable::Theme& theme : ThemeTable::themes()) {
        UserDefaults::standard().setObject(theme.name, ThemeTable::storageKey());
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
        storeStartIndex("1");
        showContainer();
        TestUi::settle();
        const QString path = TestUi::saveScreenshot(&window, "container_" + theme.name.chopped(4));
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
}

} // namespace
