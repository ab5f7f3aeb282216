// A phone bound to one scale beside a scale of another model: on the measuring tab "+", then
// "添加设备", opens the bind page, which hides the navigation bar. Every way off that page, the new
// scale bound or "暂不绑定", brings the measuring tab back with its bar: the head image that
// switches people, the name, the "+", and the content below them.
#include "PreparedHome.h"
#include "SignedInAppRoad.h"

#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "measure/DetectionViewController.h"
#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "scale/BindDeviceViewController.h"

#include "support/TestEnvironment.h"
#include "support/Ui.h"

namespace {

class BindPageWaysBackRoadTest : public SignedInAppRoad
{
protected:
    // From the measuring tab: "+", "添加设备"; the bind page once it searches.
    BindDeviceViewController* openBindPage()
    {
        EXPECT_TRUE(TestUi::tap(TestUi::findWidget(nullptr, QStringLiteral("addDeviceButton"))));
        QWidget* add = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (add = TestUi::findWidget(nullptr, QStringLiteral("addScaleSlot"))) && add->isVisible(); }));
        TestUi::settle();
        EXPECT_TRUE(TestUi::tap(add));
        BindDeviceViewController* bind = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            bind = TestUi::find<BindDeviceViewController>(nullptr, QStringLiteral("BindDeviceViewController"));
            return bind && bind->isAppeared();
        }));
        return bind;
    }
};

} // namespace

TEST_F(BindPageWaysBackRoadTest, TheMeasuringTabHasItsBarAfterEveryWayOffTheBindPage)
{
    startServer();
    ASSERT_FALSE(HasFatalFailure());
    PreparedHome{QStringLiteral("13700137091"), QStringLiteral("pass-9191")}.signInOn(TestEnvironment::homePath());
    // The scale beside the phone is a KM72P, not the bound KM86S.
    AppSettings::set(QStringLiteral("simulated-scale"), QStringLiteral("KM72P"));
    AppSettings::set(QStringLiteral("sim-address"), QStringLiteral("C8:FD:19:A1:B2:D4"));
    AppSettings::set(QStringLiteral("sim-auto-weigh"), QStringLiteral("-1"));
    ASSERT_TRUE(BleBackend::installFromSettings());
    launch();
    ASSERT_FALSE(HasFatalFailure());
    MainViewController* container = MainViewController::shownContainer();
    ASSERT_TRUE(TestUi::tap(container->dock()->items().at(0)));
    DetectionViewController* measuring = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        measuring = TestUi::find<DetectionViewController>(nullptr, QStringLiteral("DetectionViewController"));
        return measuring && measuring->isAppeared();
    }));
    NavigationController* navigation = measuring->navigationController();
    ASSERT_NE(navigation, nullptr);
    const QRect bar(0, 0, ScreenProfile::width, ScreenProfile::navigationBarHeight);
    ASSERT_EQ(navigation->navigationBar()->geometry(), bar);

    for (const char* way : {"notBindButton", "theNewScale"}) {
        SCOPED_TRACE(way);
        BindDeviceViewController* bind = openBindPage();
        ASSERT_NE(bind, nullptr);
        EXPECT_FALSE(navigation->navigationBar()->isVisible()) << "the bind page is a page of its own";
        QWidget* leave = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            leave = TestUi::findWidget(bind, QString::fromLatin1(way) == QLatin1String("notBindButton")
                                                 ? QStringLiteral("notBindButton")
                                                 : QStringLiteral("deviceButton%1").arg(BindDeviceViewController::firstButtonTag));
            return leave && leave->isVisible();
        }));
        TestUi::settle();
        ASSERT_TRUE(TestUi::tap(leave));
        ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == measuring && measuring->isAppeared(); }))
            << TestUi::alertMessage().toStdString();
        TestUi::settle();
        EXPECT_TRUE(navigation->navigationBar()->isVisible());
        EXPECT_EQ(navigation->navigationBar()->geometry(), bar);
        EXPECT_EQ(measuring->geometry().top(), ScreenProfile::navigationBarHeight) << "the content stays below the bar";
        QWidget* head = TestUi::findWidget(navigation->navigationBar(), QStringLiteral("headPortraitButton"));
        EXPECT_TRUE(head && head->isVisible()) << "the head image that switches people";
        TestUi::saveScreenshot(measuring->window(), QStringLiteral("measuring_after_bind_page_") + way);
    }
}
