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
#include "ui/HeadImageCropper.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TableView.h"

#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QLineEdit>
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

void SignedInAppRoad::signOutAndSignInAs(const QString& phone, const QString& password)
{
    MainViewController* container = MainViewController::shownContainer();
    ASSERT_NE(container, nullptr);
    for (int tab = 0; tab < container->dock()->items().size(); ++tab)
        if (ViewController* root = container->tabRoot(tab))
            if (NavigationController* stack = root->navigationController())
                stack->popToRootViewController(false);
    TestUi::settle();
    TestUi::tap(container->dock()->items().at(kSystemTab));
    ASSERT_TRUE(waitUntil([&] { return TestUi::findWidget(container, "logoutButton") != nullptr; }));
    auto* systemTable = TestUi::find<TableView>(container->tabRoot(kSystemTab), "tableView");
    ASSERT_NE(systemTable, nullptr);
    systemTable->setContentOffset(QPointF(0, systemTable->contentSize().height() - systemTable->height()));
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(container, "logoutButton")));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, "loginBtn") != nullptr; }));
    auto* account = TestUi::find<QLineEdit>(nullptr, QStringLiteral("userNameTextField"));
    auto* secret = TestUi::find<QLineEdit>(nullptr, QStringLiteral("passwordTextField"));
    ASSERT_TRUE(account && secret);
    account->clear();
    TestUi::type(account, phone);
    TestUi::type(secret, password);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(nullptr, QStringLiteral("loginBtn"))));
}

void SignedInAppRoad::choosePicture(ViewController* page, const QColor& colour)
{
    ASSERT_TRUE(TestUi::answerAlert(1));
    ImagePickerController* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = qobject_cast<ImagePickerController*>(page->presentedViewController())); }));
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(colour);
    picker->pick(photo);
    HeadImageCropper* cropper = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (cropper = qobject_cast<HeadImageCropper*>(page->presentedViewController())); }));
    ASSERT_TRUE(TestUi::tap(cropper->confirmButton()));
    ASSERT_TRUE(waitUntil([&] { return page->presentedViewController() == nullptr; }));
    TestUi::settle();
}
