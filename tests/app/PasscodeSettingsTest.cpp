#include "app/AppDelegate.h"
#include "app/LockViewController.h"
#include "app/SetAppStartViewController.h"
#include "app/VermlockViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/kit/Window.h"
#include "store/PasscodeRecord.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class SettingsPageTest : public ::testing::Test
{
protected:
    void SetUp() override { AppDelegate::sharedAppDelegate()->setNavigationTheme(); }

    template <typename Page>
    Page* open()
    {
        auto* below = new QuenvarBaseViewController;
        stack = new QuenvarBaseUINavigationController(below);
        window.setRootViewController(stack);
        window.show();
        auto* page = new Page;
        stack->pushViewController(page, false);
        TestUi::settle();
        return page;
    }

    Window window;
    QPointer<QuenvarBaseUINavigationController> stack;
};

class LockViewControllerTest : public SettingsPageTest
{
protected:
    LockViewController* openLock()
    {
        lock = open<LockViewController>();
        return lock;
    }
    VermlockViewController* passcodeScreen() const
    {
        return qobject_cast<VermlockViewController*>(stack->topViewController());
    }
    void enter(const QString& digits)
    {
        TestUi::type(passcodeScreen()->passcodeTextField(), digits);
        TestUi::settle();
    }

    QPointer<LockViewController> lock;
};

TEST_F(LockViewControllerTest, SwitchShowsWhetherAPasscodeIsStored)
{
    struct Case {
        const char* what;
        std::optional<QVariantMap> record;
        bool on;
    };
    const Case cases[] = {
        {"no record", std::nullopt, false},
        {"empty passcode", QVariantMap{{"password", ""}}, false},
        {"stored passcode", QVariantMap{{"password", "2468"}}, true},
    };
    for (const Case& c : cases) {
        QuenvarUserDefault::SaveServerInfo(c.record);
        openLock();
        EXPECT_EQ(lock->simpleSwitch()->isOn(), c.on) << c.what;
        EXPECT_EQ(lock->passcodeExistsInKeychain(), c.on) << c.what;
        EXPECT_EQ(stack->topViewController(), lock.data()) << c.what << ": showing the state is not a change";
    }
    EXPECT_EQ(lock->title(), "密码锁");
    TestUi::saveScreenshot(&window, "passcode_lock_setting");
}

TEST_F(LockViewControllerTest, TurningOnAsksForANewPasscodeAndKeepsIt)
{
    openLock();
    TestUi::tap(lock->simpleSwitch());
    TestUi::settle();

    ASSERT_NE(passcodeScreen(), nullptr);
    EXPECT_EQ(passcodeScreen()->action(), VermlockActionSet);
    EXPECT_EQ(ViewAnimation::alpha(lock->passwordView()), 1.0);
    EXPECT_FALSE(stack->interactivePopGestureRecognizer()->isEnabled()) << "no swipe away from the passcode";

    enter("1357");
    enter("1357");
    EXPECT_EQ(stack->topViewController(), lock.data());
    EXPECT_TRUE(lock->simpleSwitch()->isOn());
    EXPECT_TRUE(PasscodeRecord::matchesStoredPasscode("1357"));
}

TEST_F(LockViewControllerTest, TurningOffDeletesThePasscodeAtOnce)
{
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "2468"}});
    openLock();
    TestUi::tap(lock->simpleSwitch());
    TestUi::settle();

    EXPECT_FALSE(lock->simpleSwitch()->isOn());
    EXPECT_FALSE(QuenvarUserDefault::passcodeExistsInKeychain());
    EXPECT_EQ(ViewAnimation::alpha(lock->passwordView()), 0.7);
    EXPECT_EQ(stack->topViewController(), lock.data());
}

TEST_F(LockViewControllerTest, BackingOutOfThePasscodeStoresNothing)
{
    openLock();
    TestUi::tap(lock->simpleSwitch());
    TestUi::settle();
    enter("1357");

    BarButtonItem* back = passcodeScreen()->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->customView(), nullptr);
    TestUi::tap(back->customView());
    TestUi::settle();

    EXPECT_EQ(stack->topViewController(), lock.data());
    EXPECT_FALSE(QuenvarUserDefault::passcodeExistsInKeychain());
    EXPECT_FALSE(lock->simpleSwitch()->isOn()) << "the page shows the stored state again";
}

class SetAppStartViewControllerTest : public SettingsPageTest
{
protected:
    QList<bool> marks() const
    {
        QList<bool> shown;
        for (int row = 0; row < 2; ++row) {
            TableViewCell* cell = page->tableView()->cellForRow({0, row});
            auto* accessory = cell ? cell->findChild<ImageView*>("accessoryView") : nullptr;
            shown.append(accessory && !accessory->image().isNull());
        }
        return shown;
    }

    QPointer<SetAppStartViewController> page;
};

TEST_F(SetAppStartViewControllerTest, StoredTabMarksItsRow)
{
    struct Case {
        std::optional<QString> stored;
        QList<bool> marked;
    };
    const Case cases[] = {
        {std::nullopt, {true, false}}, {QString("0"), {true, false}}, {QString("2"), {false, true}},
        {QString("3"), {false, true}},
    };
    for (const Case& c : cases) {
        UserDefaults::standard().removeObjectForKey("startViewControllerIndex");
        if (c.stored)
            UserDefaults::standard().setObject(*c.stored, "startViewControllerIndex");
        page = open<SetAppStartViewController>();
        EXPECT_EQ(marks(), c.marked) << (c.stored ? c.stored->toStdString() : "missing");
    }
    EXPECT_EQ(page->title(), "APP启动首页");
    EXPECT_EQ(page->tableView()->cellForRow({0, 0})->textLabel()->text(), "检测");
    EXPECT_EQ(page->tableView()->cellForRow({0, 1})->textLabel()->text(), "vuri");
}

TEST_F(SetAppStartViewControllerTest, ChoosingARowStoresItsTabAsText)
{
    page = open<SetAppStartViewController>();
    TestUi::tap(page->tableView()->cellForRow({0, 1}));
    TestUi::settle();
    EXPECT_EQ(UserDefaults::standard().objectForKey("startViewControllerIndex"), QVariant(QString("2")));
    EXPECT_EQ(marks(), (QList<bool>{false, true}));
    TestUi::saveScreenshot(&window, "start_page_setting");

    TestUi::tap(page->tableView()->cellForRow({0, 0}));
    TestUi::settle();
    EXPECT_EQ(UserDefaults::standard().objectForKey("startViewControllerIndex"), QVariant(QString("0")));
    EXPECT_EQ(marks(), (QList<bool>{true, false}));
}

} // namespace
