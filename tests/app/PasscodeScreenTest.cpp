#include "app/AppDelegate.h"
#include "app/PasscodeGate.h"
#include "app/PasscodeThrottle.h"
#include "app/SignInScreenFactory.h"
#include "app/VermlockViewController.h"
#include "app/VermlockViewControllerDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/SoftKeyboardView.h"
#include "platform/kit/Window.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "store/PasscodeRecord.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/SignOutHooks.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class RecordingPasscodeDelegate : public VermlockViewControllerDelegate
{
public:
    int implementedCallbacks() const override { return implemented; }
    void VermlockViewControllerDidSetPasscode(VermlockViewController*) override { calls << "set"; }
    void VermlockViewControllerDidEnterPasscode(VermlockViewController*) override { calls << "enter"; }
    void VermlockViewControllerDidChangePasscode(VermlockViewController*) override { calls << "change"; }
    void VermlockViewControllerDidFailToEnterPasscode(VermlockViewController*, int attempts) override
    {
        failures << attempts;
    }
    void VermlockViewControllerDidCancel(VermlockViewController*) override { calls << "cancel"; }

    int implemented = DidSetPasscode | DidEnterPasscode | DidChangePasscode | DidFailToEnterPasscode | DidCancel;
    QStringList calls;
    QList<int> failures;
};

class PasscodeScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
        SignOutHooks::setReleaseScaleLink([this] { ++scaleReleases; });
    }
    void TearDown() override
    {
        SignOutHooks::setReleaseScaleLink(nullptr);
        SignInScreenFactory::setFactory(nullptr);
        PasscodeGate::shared()->setContinueStart(nullptr);
        ScreenProfile::setHeight(568);
    }

    VermlockViewController* show(int action)
    {
        screen = new VermlockViewController(action);
        screen->setDelegate(&delegate);
        screen->setSimple(true);
        window.setRootViewController(screen);
        window.show();
        TestUi::settle();
        return screen;
    }

    void enter(const QString& digits)
    {
        TestUi::type(screen->passcodeTextField(), digits);
        TestUi::settle();
    }

    static QString storedPasscode()
    {
        return QuenvarUserDefault::GetServerInfo().value("password").toString();
    }

    int shownMarkers() const
    {
        int shown = 0;
        for (ImageView* marker : screen->digitImageViews())
            shown += marker->isVisibleTo(screen) ? 1 : 0;
        return shown;
    }
    QString banner() const
    {
        return screen->failedAttemptsLabel()->isVisibleTo(screen) ? screen->failedAttemptsLabel()->text() : QString();
    }

    Window window;
    QPointer<VermlockViewController> screen;
    RecordingPasscodeDelegate delegate;
    int scaleReleases = 0;
};

TEST_F(PasscodeScreenTest, EnterCompletesOnTheFourthDigit)
{
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "2468"}});
    show(VermlockActionEnter);
    EXPECT_EQ(screen->title(), "密码锁");
    EXPECT_EQ(screen->promptLabel()->text(), "请输入密码");
    EXPECT_NE(screen->passcode(), "2468") << "the screen holds the stored hash, not the passcode";
    EXPECT_EQ(window.focusWidget(), screen->passcodeTextField()) << "the keys go to the passcode";
    EXPECT_EQ(scaleReleases, 1) << "the scale link is released when the screen is built";

    enter("246");
    EXPECT_EQ(shownMarkers(), 3);
    EXPECT_TRUE(delegate.calls.isEmpty());
    TestUi::saveScreenshot(&window, "passcode_enter_typing");

    enter("8");
    EXPECT_EQ(delegate.calls, QStringList{"enter"});
    EXPECT_TRUE(delegate.failures.isEmpty());
}

TEST_F(PasscodeScreenTest, WrongEntriesShowTheCountFromTheSecondFailure)
{
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "2468"}});
    show(VermlockActionEnter);

    enter("1111");
    EXPECT_EQ(banner(), "密码错误");
    EXPECT_FALSE(screen->messageLabel()->isVisibleTo(screen));
    EXPECT_TRUE(screen->failedImageView()->isVisibleTo(screen));
    EXPECT_EQ(screen->passcodeTextField()->text(), "");
    EXPECT_EQ(shownMarkers(), 0);
    EXPECT_EQ(screen->phase(), 0);

    enter("1357");
    EXPECT_EQ(banner(), "密码错误2次");
    EXPECT_EQ(screen->failedAttempts(), 2);
    EXPECT_EQ(delegate.failures, (QList<int>{1, 2}));
    const QRect bannerFrame = screen->failedImageView()->geometry();
    EXPECT_EQ(bannerFrame.width(), screen->failedAttemptsLabel()->width() + 20);
    EXPECT_EQ(bannerFrame.height(), 26);
    EXPECT_EQ(bannerFrame.y(), 151);
    EXPECT_FALSE(bannerFrame.intersects(screen->forgetButton()->geometry()))
        << "a tap on the banner must not start forgetting the passcode";
    TestUi::saveScreenshot(&window, "passcode_enter_failed");

    enter("2468");
    EXPECT_EQ(delegate.calls, QStringList{"enter"});
    EXPECT_EQ(banner(), "");
    EXPECT_FALSE(screen->failedImageView()->isVisibleTo(screen));
    EXPECT_TRUE(screen->messageLabel()->isVisibleTo(screen));
    EXPECT_EQ(screen->failedAttempts(), 0);
}

TEST_F(PasscodeScreenTest, RepeatedWrongEntriesAreSlowedDown)
{
    const QDateTime start(QDate(2015, 6, 1), QTime(9, 0));
    Clock::setFixed(start);
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "2468"}});
    show(VermlockActionEnter);
    enter("0000");
    enter("0001");
    EXPECT_EQ(PasscodeThrottle::secondsToWait(), 0) << "the first wrong entries cost nothing";
    enter("0002");
    EXPECT_EQ(banner(), "密码错误3次，请5秒后再试");

    enter("2468");
    EXPECT_TRUE(delegate.calls.isEmpty()) << "even the right passcode waits";
    EXPECT_EQ(screen->failedAttempts(), 3) << "a refused entry is not counted";

    // A new passcode screen (the app came back to the front) waits just the same.
    show(VermlockActionEnter);
    enter("2468");
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_EQ(banner(), "请5秒后再试");

    Clock::setFixed(start.addSecs(5));
    enter("2468");
    EXPECT_EQ(delegate.calls, QStringList{"enter"});
    EXPECT_EQ(PasscodeThrottle::consecutiveFailures(), 0);
}

TEST(PasscodeThrottleTest, WaitDoublesUpToACeiling)
{
    const std::pair<int, int> cases[] = {{0, 0}, {2, 0}, {3, 5}, {4, 10}, {5, 20}, {9, 300}, {1000, 300}};
    for (const auto& [failures, seconds] : cases)
        EXPECT_EQ(PasscodeThrottle::delayAfterFailures(failures), seconds) << failures;
}

TEST_F(PasscodeScreenTest, AlternativePasscodeOnlyClearsTheFailures)
{
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "2468"}});
    show(VermlockActionEnter);
    screen->setAlternativePasscode("9999");
    enter("1111");
    enter("9999");
    EXPECT_EQ(screen->failedAttempts(), 0);
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_EQ(screen->passcodeTextField()->text(), "9999") << "the entry stays as typed";
}

TEST_F(PasscodeScreenTest, NothingMatchesWithoutAStoredPasscode)
{
    show(VermlockActionEnter);
    enter("0000");
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_EQ(delegate.failures, QList<int>{1});
}

TEST_F(PasscodeScreenTest, APasscodeKeptAsTypedByAnOlderVersionStillOpensAndIsThenHashed)
{
    QuenvarUserDefault::saveDictionaryToLoc("serverInfo", QVariantMap{{"password", "1234"}});
    show(VermlockActionEnter);
    enter("1234");
    EXPECT_EQ(delegate.calls, QStringList{"enter"});
    EXPECT_TRUE(PasscodeRecord::isHash(storedPasscode()));
    EXPECT_TRUE(PasscodeRecord::matches(storedPasscode(), "1234"));
}

TEST_F(PasscodeScreenTest, SetTypesTheNewPasscodeTwiceAndStoresItsHash)
{
    show(VermlockActionSet);
    EXPECT_EQ(screen->title(), "设置密码");
    EXPECT_EQ(screen->promptLabel()->text(), "请输入密码");
    EXPECT_FALSE(screen->forgetButton()->isVisibleTo(screen));
    EXPECT_EQ(screen->palette().color(QPalette::Window), QColor(250, 250, 250));
    TestUi::saveScreenshot(&window, "passcode_set");

    enter("1357");
    EXPECT_EQ(screen->phase(), 1);
    EXPECT_EQ(screen->promptLabel()->text(), "请再次输入密码");

    enter("1358");
    EXPECT_EQ(screen->phase(), 0);
    EXPECT_EQ(screen->promptLabel()->text(), "请输入密码");
    EXPECT_EQ(screen->messageLabel()->text(), "两次输入的密码不一致，请重新输入");
    EXPECT_FALSE(QuenvarUserDefault::passcodeExistsInKeychain());
    EXPECT_TRUE(delegate.calls.isEmpty());

    enter("1357");
    EXPECT_EQ(screen->messageLabel()->text(), "");
    enter("1357");
    EXPECT_EQ(delegate.calls, QStringList{"set"});
    const QVariantMap record = QuenvarUserDefault::GetServerInfo();
    EXPECT_EQ(record.keys(), QStringList{"password"});
    EXPECT_NE(storedPasscode(), "1357") << "never stored as typed";
    EXPECT_TRUE(PasscodeRecord::matches(storedPasscode(), "1357"));
}

TEST_F(PasscodeScreenTest, SetSavesNothingForADelegateThatIsNotTold)
{
    delegate.implemented = VermlockViewControllerDelegate::DidCancel;
    show(VermlockActionSet);
    enter("1357");
    enter("1357");
    EXPECT_FALSE(QuenvarUserDefault::passcodeExistsInKeychain());
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST_F(PasscodeScreenTest, ChangeChecksTheCurrentPasscodeThenTakesTheNewOneTwice)
{
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "1111"}});
    show(VermlockActionChange);
    EXPECT_EQ(screen->title(), "修改密码");
    EXPECT_EQ(screen->promptLabel()->text(), "请输入旧密码");

    enter("2222");
    EXPECT_EQ(screen->phase(), 0);
    EXPECT_EQ(banner(), "密码错误");
    EXPECT_EQ(delegate.failures, QList<int>{1});

    enter("1111");
    EXPECT_EQ(screen->phase(), 1);
    EXPECT_EQ(screen->promptLabel()->text(), "请输入新密码");
    EXPECT_EQ(banner(), "");

    enter("3333");
    EXPECT_EQ(screen->phase(), 2);
    EXPECT_EQ(screen->promptLabel()->text(), "请再次输入新密码");

    enter("4444");
    EXPECT_EQ(screen->phase(), 1);
    EXPECT_EQ(screen->messageLabel()->text(), "两次输入的密码不一致，请重新输入");

    enter("3333");
    enter("3333");
    EXPECT_EQ(delegate.calls, QStringList{"change"});
    EXPECT_TRUE(PasscodeRecord::matches(storedPasscode(), "3333"));
    EXPECT_FALSE(PasscodeRecord::matches(storedPasscode(), "1111"));
}

TEST_F(PasscodeScreenTest, LockedScreenWearsTheThemeAndOffersToForget)
{
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "2468"}});
    show(VermlockActionEnter);
    EXPECT_TRUE(screen->forgetButton()->isVisibleTo(screen));
    EXPECT_EQ(screen->forgetButton()->title(), "忘记密码？");
    EXPECT_EQ(screen->forgetButton()->titleColor(Button::State::Normal), QColor(Qt::white));
    EXPECT_EQ(screen->palette().color(QPalette::Window), AppDelegate::sharedAppDelegate()->gloablTextColor());
    EXPECT_EQ(screen->forgetButton()->geometry(), QRect(200, 181, 120, 30));
    EXPECT_EQ(screen->contentView()->geometry(), QRect(0, 20, 320, 568));
    TestUi::saveScreenshot(&window, "passcode_enter");
}

TEST_F(PasscodeScreenTest, TextFieldModeCompletesFromTheBarButton)
{
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "24680"}});
    screen = new VermlockViewController(VermlockActionEnter);
    screen->setDelegate(&delegate);
    screen->setSimple(false);
    auto* stack = new QuenvarBaseUINavigationController(screen);
    window.setRootViewController(stack);
    window.show();
    TestUi::settle();

    BarButtonItem* done = screen->navigationItem()->rightBarButtonItem();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->title(), "完成");
    EXPECT_FALSE(done->isEnabled());
    EXPECT_TRUE(screen->passcodeTextField()->isVisibleTo(screen));

    enter("24680");
    EXPECT_TRUE(done->isEnabled());
    EXPECT_TRUE(delegate.calls.isEmpty()) << "no length completes a free-length entry";
    done->trigger();
    TestUi::settle();
    EXPECT_EQ(delegate.calls, QStringList{"enter"});
}

// A passcode is digits: its entry brings up the number pad, in the four boxes and in the free-length
// field alike, and the pad leaves "忘记密码？" in reach on both screens.
TEST_F(PasscodeScreenTest, TheEntryBringsUpTheNumberPad)
{
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "2468"}});
    for (int height : {568, 480}) {
        for (bool simple : {true, false}) {
            SCOPED_TRACE(std::to_string(height) + (simple ? " four boxes" : " free length"));
            ScreenProfile::setHeight(height);
            Window phone;
            auto* lock = new VermlockViewController(VermlockActionEnter);
            lock->setDelegate(&delegate);
            lock->setSimple(simple);
            // At the start, as the passcode gate shows it.
            phone.setRootViewController(lock);
            phone.show();
            TestUi::settle();
            // The screen gives its entry the keys as it appears.
            TestUi::activateWindowOf(lock);
            TestUi::settle();
            auto* keys = qobject_cast<SoftKeyboardView*>(SoftKeyboard::shared()->view());
            ASSERT_NE(keys, nullptr);
            EXPECT_EQ(keys->keys(), SoftKeyboardView::Keys::NumberPad);
            EXPECT_EQ(TestUi::buttonsUnderTheKeyboard(lock), QStringList());
            if (simple)
                TestUi::saveScreenshot(&phone, QStringLiteral("passcode_number_pad_%1").arg(height));
        }
    }
}

// A reminder's alert coming over the start-up passcode screen takes the keys while it is up; once
// it is answered the number pad is back and the digits typed reach the entry, with no tap on the
// boxes first.
TEST_F(PasscodeScreenTest, TheNumberPadComesBackOnceAnAlertOverTheScreenGoes)
{
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "2468"}});
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        delegate.calls.clear();
        Window phone;
        auto* lock = new VermlockViewController(VermlockActionEnter);
        lock->setDelegate(&delegate);
        lock->setSimple(true);
        phone.setRootViewController(lock);
        phone.show();
        TestUi::settle();
        TestUi::activateWindowOf(lock);
        TestUi::settle();

        auto* alert = new AlertView(QStringLiteral("提醒"), QStringLiteral("该称体重了"), QStringLiteral("知道了"), {});
        alert->show();
        TestUi::settle();
        ASSERT_TRUE(TestUi::tap(alert->buttonAt(alert->cancelButtonIndex())));
        TestUi::settle();
        ASSERT_TRUE(AlertView::shownAlerts().isEmpty());

        ASSERT_TRUE(TestUi::waitEachPass([] {
            auto* keys = qobject_cast<SoftKeyboardView*>(SoftKeyboard::shared()->view());
            return keys && keys->keys() == SoftKeyboardView::Keys::NumberPad;
        })) << "the number pad is back";
        TestUi::saveScreenshot(&phone, QStringLiteral("passcode_after_alert_%1").arg(height));
        QWidget* typedInto = QApplication::focusWidget();
        ASSERT_NE(typedInto, nullptr) << "the typed digits would go nowhere";
        QTest::keyClicks(typedInto, QStringLiteral("2468"));
        TestUi::settle();
        EXPECT_EQ(delegate.calls, QStringList{"enter"});
    }
}

TEST_F(PasscodeScreenTest, ShortScreensGetTheShortLayout)
{
    ScreenProfile::setHeight(480);
    show(VermlockActionEnter);
    EXPECT_EQ(screen->contentView()->size(), QSize(320, 480));
}

TEST_F(PasscodeScreenTest, CorrectPasscodeInAStackPopsTheScreen)
{
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "2468"}});
    auto* below = new QuenvarBaseViewController;
    auto* stack = new QuenvarBaseUINavigationController(below);
    window.setRootViewController(stack);
    window.show();
    screen = new VermlockViewController(VermlockActionEnter);
    screen->setDelegate(&delegate);
    stack->pushViewController(screen, false);
    TestUi::settle();

    enter("2468");
    TestUi::settle();
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(stack->topViewController(), below);
}

class PasscodeGateTest : public PasscodeScreenTest
{
protected:
    void SetUp() override
    {
        PasscodeScreenTest::SetUp();
        QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "2468"}});
        QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}, {"account_name", "alice"}});
        SignInScreenFactory::setFactory([this] {
            // What the store holds at the moment the sign-in screen is made.
            userWhenSignInMade = QuenvarUserDefault::GetCurrentUser();
            passcodeWhenSignInMade = QuenvarUserDefault::passcodeExistsInKeychain();
            auto* signIn = new QuenvarBaseViewController;
            signIn->setObjectName("signInScreen");
            return signIn;
        });
        window.show();
    }

    VermlockViewController* gateScreen() const
    {
        return qobject_cast<VermlockViewController*>(window.topViewController());
    }

    QVariantMap userWhenSignInMade{{"unset", "1"}};
    bool passcodeWhenSignInMade = true;
};

TEST_F(PasscodeGateTest, ForgettingClearsUserAndPasscodeBeforeTheSignInScreenBecomesRoot)
{
    LocalNotification reminder;
    reminder.alertBody = "该称体重了";
    reminder.fireDate = Clock::now().addSecs(3600);
    LocalNotificationCenter::scheduleLocalNotification(reminder);
    PasscodeGate::shared()->showAsRoot(&window);
    TestUi::settle();
    screen = gateScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->navigationItem()->leftBarButtonItem() == nullptr) << "no way around the lock";

    TestUi::tap(screen->forgetButton());
    TestUi::settle();

    EXPECT_TRUE(userWhenSignInMade.isEmpty());
    EXPECT_FALSE(passcodeWhenSignInMade);
    EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty());
    EXPECT_TRUE(QuenvarUserDefault::GetServerInfo().isEmpty());
    EXPECT_GE(scaleReleases, 2) << "released when the screen was built and again on forgetting";
    EXPECT_TRUE(LocalNotificationCenter::scheduledLocalNotifications().isEmpty());
    auto* root = qobject_cast<QuenvarBaseUINavigationController*>(window.rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->rootViewController()->objectName(), "signInScreen");
    EXPECT_TRUE(screen.isNull());
}

TEST_F(PasscodeGateTest, CorrectPasscodeContinuesTheStart)
{
    int continued = 0;
    PasscodeGate::shared()->setContinueStart([&] {
        ++continued;
        window.setRootViewController(new QuenvarBaseViewController);
    });
    PasscodeGate::shared()->showAsRoot(&window);
    TestUi::settle();
    screen = gateScreen();
    enter("2468");
    TestUi::settle();
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(screen.isNull());
    EXPECT_FALSE(QuenvarUserDefault::GetCurrentUser().isEmpty());
}

TEST_F(PasscodeGateTest, ReturningToTheFrontPresentsTheLockOverTheRoot)
{
    auto* shown = new QuenvarBaseViewController;
    window.setRootViewController(shown);
    PasscodeGate::shared()->setContinueStart([&] { window.setRootViewController(new QuenvarBaseViewController); });
    PasscodeGate::shared()->presentOverRoot(&window);
    TestUi::settle();
    screen = gateScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(shown->presentedViewController(), screen.data());

    enter("2468");
    TestUi::settle();
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(window.topViewController(), window.rootViewController());
}

} // namespace
