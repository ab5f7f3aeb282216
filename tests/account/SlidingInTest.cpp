// The pages the sign-in screen opens, slid in as on the phone (animations on): each lands where it
// would have stood without the slide, under the bar the sign-in screen hides, and a user can tap
// and type in them at once.
#include "AccountScreenFixture.h"

#include "account/ChoiceViewController.h"
#include "account/ForgetPasswordViewController.h"
#include "account/RegisterViewController.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"

#include <QLineEdit>

namespace {

class SlidingInTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        Transition::setAnimationsEnabled(true);
    }

    void TearDown() override
    {
        Transition::setAnimationsEnabled(false);
        AccountScreenTest::TearDown();
        ScreenProfile::setHeight(568);
    }

    // The sign-in screen on a phone of that height.
    void showSignIn(int height)
    {
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        signIn = showInStack(new ChoiceViewController);
    }

    // Taps a button of the sign-in screen and waits until the page it opens has slid in.
    ViewController* open(const char* button)
    {
        TestUi::tap(TestUi::find<Button>(signIn, QLatin1String(button)));
        EXPECT_TRUE(waitUntil([&] {
            return navigation->topViewController() != signIn &&
                   !TestUi::findWidget(navigation, QStringLiteral("transitionPicture"));
        }));
        TestUi::settle();
        return navigation->topViewController();
    }

    static QRect underTheBar()
    {
        const int bar = ScreenProfile::navigationBarHeight;
        return QRect(0, bar, ScreenProfile::width, ScreenProfile::height() - bar);
    }

    // The widget's top edge in the window, where a user sees it.
    int topInWindow(QWidget* widget) const { return widget->mapTo(window.get(), QPoint(0, 0)).y(); }

    ChoiceViewController* signIn = nullptr;
};

TEST_F(SlidingInTest, ThePasswordResetPageCanBeFilledInRightAfterItSlidIn)
{
    VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
    server->on("GET", "/api/v5/users/identifying_code.json", ScriptedReply::envelope(20000, QVariantMap()));

    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        showSignIn(height);
        auto* page = qobject_cast<ForgetPasswordViewController*>(open("forgetBtn"));
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(navigation->isNavigationBarHidden());
        EXPECT_EQ(page->geometry(), underTheBar());
        TestUi::saveScreenshot(window.get(), QStringLiteral("password_reset_slid_in_%1").arg(height));

        auto* account = TestUi::find<QLineEdit>(page, "accountTextField");
        ASSERT_NE(account, nullptr);
        EXPECT_GE(topInWindow(account), ScreenProfile::navigationBarHeight) << "the phone-number row is below the bar";
        ASSERT_TRUE(TestUi::tap(account)) << "and a finger reaches it";
        account->clear();
        // A number of its own per phone: the code row asks the server once per number and hour.
        const QString number = QStringLiteral("1380013%1").arg(height * 10);
        TestUi::type(account, number);
        ASSERT_TRUE(TestUi::tap(TestUi::find<Button>(page, "getVerificationCode")));
        const auto askedFor = [&] {
            for (const RecordedRequest& request : server->requests())
                if (request.path.endsWith(QStringLiteral("identifying_code.json")) && request.field("login") == number)
                    return true;
            return false;
        };
        ASSERT_TRUE(waitUntil([&] { return askedFor() || !TestUi::alertMessage().isEmpty(); }));
        EXPECT_EQ(alertMessage(), "") << "the number typed was taken";
        EXPECT_TRUE(askedFor()) << "the server was asked to text a code to it";
        dismissAlerts();
    }
}

TEST_F(SlidingInTest, TheRegistrationPagesHeadImageIsWhollyBelowTheBar)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        showSignIn(height);
        auto* page = qobject_cast<RegisterViewController*>(open("registerBtn"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->geometry(), underTheBar());
        TestUi::saveScreenshot(window.get(), QStringLiteral("register_slid_in_%1").arg(height));
        QWidget* head = TestUi::findWidget(page, QStringLiteral("headImageButton"));
        ASSERT_NE(head, nullptr);
        EXPECT_GE(topInWindow(head), ScreenProfile::navigationBarHeight);
        EXPECT_TRUE(TestUi::isTappable(head));
        auto* phone = TestUi::find<QLineEdit>(page, "accountTextField");
        ASSERT_TRUE(TestUi::tap(phone));
        TestUi::type(phone, QStringLiteral("13800138000"));
        EXPECT_EQ(phone->text(), "13800138000");

        // Back on the sign-in screen, which hides the bar: it fills the window again.
        navigation->popViewController(true);
        ASSERT_TRUE(waitUntil([&] { return !TestUi::findWidget(navigation, QStringLiteral("transitionPicture")); }));
        EXPECT_TRUE(navigation->isNavigationBarHidden());
        EXPECT_EQ(signIn->geometry(), QRect(0, 0, ScreenProfile::width, ScreenProfile::height()));
    }
}

} // namespace
