// The app launched as the program launches it (the same screens installed, the same start-up),
// signed in with a bound scale, against the dev server program: a user taps through each tab and
// every entry there that opens another screen, sees that screen's title and content, and comes
// back to the tab.
#include "DevServerProcess.h"
#include "PreparedHome.h"
#include "SqliteFileQuery.h"

#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/Window.h"
#include "store/StoreSchema.h"
#include "ui/PlaceholderViewController.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>

namespace {

// What a finger taps on a tab's root screen, in order: object names, or "row S R" for a row of
// the root's table.
struct WalkEntry
{
    int tab;
    QStringList taps;
    QString title;  // the opened screen's title
    QString shows = {};  // a text the opened screen must show, besides its title
};

MainViewController* shownContainer()
{
    return MainViewController::shownContainer();
}

QString screenName(ViewController* screen)
{
    return screen ? QString::fromLatin1(screen->metaObject()->className()) : QStringLiteral("nothing");
}

} // namespace

class ScreenWalkTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(serverData.isValid());
        server = std::make_unique<DevServerProcess>(serverData.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        AppSettings::set(QStringLiteral("cloud-upload"), server->uploadUrl());
        PreparedHome{QStringLiteral("13500135000"), QStringLiteral("pass-1357")}.signInOn(TestEnvironment::homePath());
        // The bound scale beside the phone: the user steps on it once the measuring tab shows.
        AppSettings::set(QStringLiteral("simulated-scale"), QStringLiteral("KM86S"));
        AppSettings::set(QStringLiteral("sim-address"), QStringLiteral("C8:FD:19:A1:B2:C3"));
        AppSettings::set(QStringLiteral("sim-auto-weigh"), QStringLiteral("300"));
        ASSERT_TRUE(BleBackend::installFromSettings());

        AppScreens::install();
        ASSERT_TRUE(AppDelegate::sharedAppDelegate()->applicationDidFinishLaunchingWithOptions());
        ASSERT_TRUE(QTest::qWaitFor([] { return shownContainer() != nullptr; }, 10000));
        // One measurement, so the pages that show measurements open.
        ASSERT_TRUE(QTest::qWaitFor([] {
            return !querySqliteFile(AppHome::documentFilePath(StoreSchema::databaseFileName), "SELECT weight FROM Data").isEmpty();
        }, 10000));
        TestUi::settle();
    }

    void TearDown() override
    {
        TestUi::dismissAlerts();
        TestUi::settle();
        SignInScreenFactory::setFactory(nullptr);
        TabRootFactory::reset();
        BleBackend::setFactory(nullptr);
    }

    static void openTab(int index)
    {
        MainViewController* container = shownContainer();
        ASSERT_TRUE(container);
        if (container->currentViewIndex() != index)
            TestUi::tap(container->dock()->items().at(index));
        ASSERT_TRUE(QTest::qWaitFor([&] { return container->currentViewIndex() == index && container->tabRoot(index)->isAppeared(); }, 5000))
            << "tab " << index;
        TestUi::settle();
    }

    // The widget the tap names on the screen: an object name, or a row of its table.
    static QWidget* target(ViewController* screen, const QString& tap)
    {
        if (tap.startsWith(QLatin1String("row "))) {
            const QStringList at = tap.split(QLatin1Char(' '));
            auto* table = screen->findChild<TableView*>();
            if (!table)
                return nullptr;
            const IndexPath row{at.value(1).toInt(), at.value(2).toInt()};
            table->scrollToRow(row, TableView::ScrollPosition::Middle);
            TestUi::settle();
            return table->cellForRow(row);
        }
        if (QWidget* onScreen = TestUi::findWidget(screen, tap))
            return onScreen;
        // Or in its navigation bar.
        NavigationController* stack = screen->navigationController();
        if (QWidget* onBar = stack ? TestUi::findWidget(stack->navigationBar(), tap) : nullptr)
            return onBar;
        // Or on a menu or sheet the screen opened over the window.
        return TestUi::findWidget(screen->window(), tap);
    }

    // The visible way back of the stack's top screen: its own left button or the bar's back button.
    static QWidget* backControl(NavigationController* stack)
    {
        NavigationBar* bar = stack->navigationBar();
        if (!bar || !bar->isVisible())
            return nullptr;
        if (bar->backButton()->isVisible())
            return bar->backButton();
        BarButtonItem* left = stack->topViewController()->navigationItem()->leftBarButtonItem();
        if (!left)
            return nullptr;
        if (left->customView())
            return left->customView();
        return TestUi::findWidget(bar, left->objectName().isEmpty() ? QStringLiteral("leftBarButton") : left->objectName());
    }

    static bool showsText(QWidget* screen, const QString& text)
    {
        const QList<QWidget*> widgets = screen->findChildren<QWidget*>();
        return std::any_of(widgets.begin(), widgets.end(),
                           [&](QWidget* w) { return w->isVisible() && TestUi::text(w) == text; });
    }

    QTemporaryDir serverData;
    std::unique_ptr<DevServerProcess> server;
    QStringList placeholders;
};

TEST_F(ScreenWalkTest, EveryEntryOfEveryTabOpensItsScreenAndComesBack)
{
    auto key = [](const char* text) { return QString::fromUtf8(text); };
    const QList<WalkEntry> walk = {
        {0, {"shortCutLogoButton", "manualEntryButton"}, key("手动录入")},
        {1, {"analysisReportButton"}, key("分析报告")},
        {1, {"chartButton"}, key("趋势图")},
        {1, {"historyButton"}, key("历史数据")},
        {1, {"setGoalButton"}, key("目标设定")},
        {1, {"dietAndSportsButton"}, key("饮食与运动")},
        {1, {"moodDiaryButton"}, key("心情日记")},
        // No plan runs: the start page.
        {1, {"fitnessMethodButton"}, key("21天变型记")},
        {3, {"row 0 0"}, key("主题色")},
        {3, {"row 0 1"}, key("测量声音")},
        {3, {"row 0 2"}, key("HealthKit 设置说明")},
        // Signed in, feedback is a chat with the service account (a placeholder until chat is built).
        {3, {"row 1 0"}, key("Telvoria")},
        {3, {"row 1 1"}, key("我的设备")},
        {3, {"row 2 0"}, key("Telvi助手")},
        {3, {"row 2 1"}, key("关于")},
        {3, {"row 3 0"}, key("称重提醒")},
        {3, {"row 3 1"}, key("密码锁")},
        {3, {"row 4 0"}, key("APP启动首页")},
        {3, {"messageButton"}, key("系统消息")},
        // The owner's row goes to the measuring tab; the last family row is the visitor. (The add
        // menu's other two items open a panel on the page that asks for an account first.)
        {4, {"row 0 1"}, key("访客")},
        {4, {"addButton", "addMenuItem0"}, key("添加本地家人"), key("确定")},
    };

    for (int tab = 0; tab < 5; ++tab) {
        openTab(tab);
        ViewController* root = shownContainer()->tabRoot(tab);
        EXPECT_FALSE(root->title().isEmpty()) << "tab " << tab;
        if (qobject_cast<PlaceholderViewController*>(root))
            placeholders << QStringLiteral("tab %1 (%2)").arg(tab).arg(root->title());
        TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), QStringLiteral("walk_tab%1").arg(tab));
    }

    int shot = 0;
    for (const WalkEntry& entry : walk) {
        const QString where = QStringLiteral("tab %1, %2").arg(entry.tab).arg(entry.taps.join(QLatin1String(" > ")));
        SCOPED_TRACE(where.toStdString());
        TestUi::dismissAlerts();
        openTab(entry.tab);
        MainViewController* container = shownContainer();
        NavigationController* stack = container->selectedViewController();
        ViewController* root = container->tabRoot(entry.tab);
        ASSERT_EQ(stack->count(), 1);

        for (const QString& tap : entry.taps) {
            QWidget* widget = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (widget = target(root, tap)) && TestUi::isTappable(widget); }, 20000))
                << "nothing to tap: " << tap.toStdString();
            TestUi::tap(widget);
            TestUi::settle();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return stack->count() == 2 && stack->topViewController()->isAppeared(); }, 5000))
            << "nothing opened; shown: " << screenName(stack->topViewController()).toStdString()
            << ", presented: " << screenName(root->presentedViewController()).toStdString()
            << ", alert: " << TestUi::alertMessage().toStdString();
        ViewController* opened = stack->topViewController();
        EXPECT_EQ(opened->title(), entry.title) << screenName(opened).toStdString();
        if (!entry.shows.isEmpty())
            EXPECT_TRUE(showsText(opened, entry.shows)) << "not shown: " << entry.shows.toStdString();
        if (qobject_cast<PlaceholderViewController*>(opened))
            placeholders << QStringLiteral("%1: %2").arg(where, opened->title());
        TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(),
                               QStringLiteral("walk_%1_%2").arg(++shot, 2, 10, QLatin1Char('0')).arg(screenName(opened)));

        // An alert the screen raises on opening is answered first, as a user must.
        for (int i = 0; i < 3 && TestUi::shownAlert(); ++i) {
            TestUi::answerAlert(0);
            TestUi::settle();
        }
        if (stack->count() == 2) {
            QWidget* back = backControl(stack);
            ASSERT_TRUE(back && TestUi::isTappable(back)) << "no way back from " << screenName(opened).toStdString();
            TestUi::tap(back);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return stack->count() == 1 && root->isAppeared(); }, 5000))
            << "did not come back; shown: " << screenName(stack->topViewController()).toStdString();
    }
    for (const QString& placeholder : placeholders)
        std::cout << "placeholder reached: " << placeholder.toStdString() << "\n";
}

// The system tab's 我的设备 is a table from edge to edge: a swipe from the left edge moves the
// page with the finger, stays when let go early and goes back to the tab when carried on.
TEST_F(ScreenWalkTest, AnEdgeSwipeOnATablePageFollowsTheFingerAndGoesBack)
{
    openTab(3);
    MainViewController* container = shownContainer();
    NavigationController* stack = container->selectedViewController();
    ViewController* root = container->tabRoot(3);
    TestUi::tap(target(root, QStringLiteral("row 1 1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->count() == 2 && stack->topViewController()->isAppeared(); }, 5000));
    ViewController* devices = stack->topViewController();
    ASSERT_EQ(devices->title(), QString::fromUtf8("我的设备"));
    ASSERT_TRUE(devices->findChild<TableView*>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return TestUi::findWidget(stack, QStringLiteral("transitionPicture")) == nullptr; }, 20000));
    const QRect frame = devices->geometry();

    // In the stack's points, on the table a little below the bar.
    const auto at = [&](int x) { return QPoint(x, frame.top() + 30); };
    Finger::press(stack, at(4));
    for (int x : {40, 80, 110})
        Finger::moveTo(stack, at(x), 40);
    EXPECT_EQ(devices->x(), 106) << "the page follows the finger";
    EXPECT_TRUE(root->isVisible()) << "the system tab shows beneath";
    Finger::release(stack, at(110), 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stack->isSwipingBack(); }, 20000));
    EXPECT_EQ(stack->topViewController(), devices) << "let go early, the page stays";
    EXPECT_EQ(devices->geometry(), frame);

    Finger::press(stack, at(4));
    for (int x : {60, 120, 180, 240})
        Finger::moveTo(stack, at(x), 40);
    Finger::release(stack, at(240), 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->count() == 1 && root->isAppeared() && !stack->isSwipingBack(); }, 5000));
    EXPECT_EQ(root->geometry().topLeft(), frame.topLeft()) << "the tab is back in place";
}
