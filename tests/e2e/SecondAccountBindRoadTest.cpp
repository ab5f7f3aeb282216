// A second account registered on a phone whose scale has switched itself off since the first
// account weighed: the bind page searches, finds nothing while the scale is off, and lists it
// once somebody steps on it, as a real scale that wakes under a foot.
#include "SignedInAppRoad.h"

#include "app/MainViewController.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/foundation/AppSettings.h"
#include "scale/BindDeviceViewController.h"
#include "scale/rules/BLEAPI.h"

#include "support/Ui.h"

namespace {

class SecondAccountBindRoadTest : public SignedInAppRoad
{
};

} // namespace

TEST_F(SecondAccountBindRoadTest, AScaleThatSwitchedItselfOffIsListedOnceSteppedOn)
{
    // A scale that stays on for a second and a half with nobody on it.
    AppSettings::set(QStringLiteral("sim-sleep"), QStringLiteral("1500"));
    startServer();
    ASSERT_FALSE(HasFatalFailure());
    useSteppedOnSimulatedScale();
    ASSERT_FALSE(HasFatalFailure());
    launchAsNewUser();
    ASSERT_FALSE(HasFatalFailure());
    registerInTheApp(QStringLiteral("13700137081"), QStringLiteral("pass-8181"), QStringLiteral("先来"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(openMeasuringTab(), nullptr) << "the first account's measuring tab links the scale";
    auto* central = qobject_cast<SimulatedBleCentral*>(BLEAPI::defaultBLEAPI()->cm());
    ASSERT_NE(central, nullptr);
    SimulatedScale* scale = central->scales().value(0);
    ASSERT_NE(scale, nullptr);

    signOut();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitUntil([&] { return !scale->isAwake(); })) << "nobody on it: it switches itself off";

    // ---- A second user registers; the bind page searches for a scale that is off ----
    fillInRegistration(QStringLiteral("13700137082"), QStringLiteral("pass-8282"), QStringLiteral("后到"));
    ASSERT_FALSE(HasFatalFailure());
    BindDeviceViewController* bind = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (bind = TestUi::find<BindDeviceViewController>(nullptr, "BindDeviceViewController")); }))
        << TestUi::alertMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return bind->isAppeared() && central->isScanning(); }));
    TestUi::settle();
    EXPECT_TRUE(bind->hasFindDeviceArray().isEmpty()) << "a scale that is off sends nothing to find";
    TestUi::saveScreenshot(bind->window(), "bind_page_scale_off");

    // ---- A step wakes it: it is listed, and tapping it binds it ----
    stepOnTheScale(QStringLiteral("58.2"), QStringLiteral("470"), QStringLiteral("wake"));
    QWidget* found = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        found = TestUi::findWidget(bind, QStringLiteral("deviceButton%1").arg(BindDeviceViewController::firstButtonTag));
        return found && found->isVisible();
    }));
    TestUi::settle();
    TestUi::saveScreenshot(bind->window(), "bind_page_scale_woken");
    ASSERT_TRUE(TestUi::tap(found));
    EXPECT_TRUE(waitUntil([] {
        MainViewController* container = MainViewController::shownContainer();
        return container && container->isVisible();
    })) << TestUi::alertMessage().toStdString();
}
