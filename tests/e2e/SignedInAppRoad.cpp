#include "SignedInAppRoad.h"

#include "PreparedHome.h"

#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "community/ZazAzozuvMainViewController.h"
#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppSettings.h"

#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QTest>

void SignedInAppRoad::TearDown()
{
    TestUi::dismissAlerts();
    TestUi::settle();
    SignInScreenFactory::setFactory(nullptr);
    TabRootFactory::reset();
    BleBackend::setFactory(nullptr);
}

void SignedInAppRoad::startServer()
{
    ASSERT_TRUE(serverData.isValid());
    server = std::make_unique<DevServerProcess>(serverData.path());
    ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
}

void SignedInAppRoad::prepareSignedInHome(const QString& phone, const QString& password)
{
    PreparedHome{phone, password}.signInOn(TestEnvironment::homePath());
    AppSettings::set(QStringLiteral("simulated-scale"), QStringLiteral("KM86S"));
    AppSettings::set(QStringLiteral("sim-auto-weigh"), QStringLiteral("-1"));
    ASSERT_TRUE(BleBackend::installFromSettings());
}

void SignedInAppRoad::launch()
{
    AppScreens::install();
    ASSERT_TRUE(AppDelegate::sharedAppDelegate()->applicationDidFinishLaunchingWithOptions());
    ASSERT_TRUE(QTest::qWaitFor([] { return MainViewController::shownContainer() != nullptr; }, 10000));
    TestUi::settle();
}

void SignedInAppRoad::launchSignedIn(const QString& phone, const QString& password)
{
    if (!server)
        startServer();
    if (HasFatalFailure())
        return;
    prepareSignedInHome(phone, password);
    if (HasFatalFailure())
        return;
    launch();
}

ZazAzozuvMainViewController* SignedInAppRoad::openCommunityTab()
{
    MainViewController* container = MainViewController::shownContainer();
    TestUi::tap(container->dock()->items().at(kCommunityTab));
    EXPECT_TRUE(QTest::qWaitFor([&] { return container->currentViewIndex() == kCommunityTab; }, 5000));
    return qobject_cast<ZazAzozuvMainViewController*>(container->tabRoot(kCommunityTab));
}

bool SignedInAppRoad::waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 10000);
}
