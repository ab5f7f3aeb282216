#include "SignedInAppRoad.h"
#include "SignInFormFilling.h"

#include "PreparedHome.h"
#include "RegistrationFormFilling.h"

#include "account/RegisterViewController.h"
#include "account/VerificationCodeFlow.h"
#include "app/WelcomeViewController.h"
#include "scale/BindDeviceViewController.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Window.h"

#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "community/ZazAzozuvMainViewController.h"
#include "measure/DetectionViewController.h"
#include "platform/ble/BleCharacteristic.h"
#include "scale/rules/BLEAPI.h"
#include "scale/rules/QuenvarPeripheral.h"
#include "platform/ble/BleBackend.h"
#include "platform/foundation/AppSettings.h"
#include "ui/HeadImageCropper.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TableView.h"

#include "support/Finger.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QFile>
#include <QTest>

void SignedInAppRoad::TearDown()
{
    TestUi::dismissAlerts();
    TestUi::settle();
    SignInScreenFactory::setFactory(nullptr);
    TabRootFactory::reset();
    BleBackend::setFactory(nullptr);
    VerificationCodeFlow::setTimings({});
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
    useIdleSimulatedScale();
}

void SignedInAppRoad::useIdleSimulatedScale()
{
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

void SignedInAppRoad::launchAsNewUser()
{
    AppScreens::install();
    ASSERT_TRUE(AppDelegate::sharedAppDelegate()->applicationDidFinishLaunchingWithOptions());
    WelcomeViewController* welcome = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (welcome = TestUi::find<WelcomeViewController>(nullptr, "WelcomeViewController")) != nullptr; }));
    TestUi::settle();
    ScrollView* pages = welcome->scrollView();
    const int width = pages->width();
    const qreal lastPage = (WelcomeViewController::pageCount - 1) * width;
    for (int swipe = 0; swipe < 2 * WelcomeViewController::pageCount && pages->contentOffset().x() < lastPage; ++swipe) {
        Finger::drag(pages, QPoint(width * 7 / 8, pages->height() / 2), QPoint(width / 8, pages->height() / 2));
        ASSERT_TRUE(waitUntil([&] { return !pages->isDecelerating(); }));
        TestUi::settle();
    }
    ASSERT_GE(pages->contentOffset().x(), lastPage) << "the welcome pages turn under the finger";
    ASSERT_TRUE(waitUntil([&] { return welcome->startExperienceButton()->isVisible(); }));
    ASSERT_TRUE(TestUi::tap(welcome->startExperienceButton()));
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, "loginBtn") != nullptr; }));
    TestUi::settle();
}

void SignedInAppRoad::fillInRegistration(const QString& phone, const QString& password, const QString& name)
{
    VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(nullptr, "registerBtn")));
    RegisterViewController* form = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        form = TestUi::find<RegisterViewController>(nullptr, "RegisterViewController");
        return form && form->navigationController() && form->navigationController()->topViewController() == form;
    }));
    TestUi::settle();
    fillAndConfirmRegistration(form, phone, password, name);
}

void SignedInAppRoad::registerInTheApp(const QString& phone, const QString& password, const QString& name)
{
    fillInRegistration(phone, password, name);
    if (HasFatalFailure())
        return;
    // A new account has no scale: the bind page finds the one beside the phone.
    QWidget* scale = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        scale = TestUi::findWidget(nullptr, QStringLiteral("deviceButton%1").arg(BindDeviceViewController::firstButtonTag));
        return scale && scale->isVisible();
    })) << TestUi::alertMessage().toStdString() << server->log().toStdString();
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(scale));
    ASSERT_TRUE(waitUntil([] {
        MainViewController* container = MainViewController::shownContainer();
        return container && container->isVisible();
    })) << TestUi::alertMessage().toStdString();
    TestUi::settle();
}

void SignedInAppRoad::useSteppedOnSimulatedScale()
{
    AppSettings::set(QStringLiteral("sim-control"), scaleControl.filePath(QStringLiteral("scale.control")));
    useIdleSimulatedScale();
}

void SignedInAppRoad::stepOnTheScale(const QString& weight, const QString& impedance, const QString& stamp)
{
    QFile file(scaleControl.filePath(QStringLiteral("scale.control")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("%1 %2 %3\n").arg(weight, impedance, stamp).toLatin1());
}

DetectionViewController* SignedInAppRoad::openMeasuringTab()
{
    MainViewController* container = MainViewController::shownContainer();
    if (!container)
        return nullptr;
    TestUi::tap(container->dock()->items().at(0));
    if (!waitUntil([&] { return container->currentViewIndex() == 0; }))
        return nullptr;
    auto* measuring = container->tabRoot(0)->findChild<DetectionViewController*>();
    if (!measuring)
        measuring = qobject_cast<DetectionViewController*>(container->tabRoot(0));
    const bool listening = waitUntil([] {
        QuenvarPeripheral* p = BLEAPI::defaultBLEAPI()->currentPeripheral();
        return p && p->rxCharacteristic() && p->rxCharacteristic()->isNotifying();
    });
    return listening ? measuring : nullptr;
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
    signOut();
    if (::testing::Test::HasFatalFailure())
        return;
    signInOnTheScreen(phone, password);
}

void SignedInAppRoad::launchNewPhoneBesideTheScale()
{
    startServer();
    if (::testing::Test::HasFatalFailure())
        return;
    useSteppedOnSimulatedScale();
    if (::testing::Test::HasFatalFailure())
        return;
    launchAsNewUser();
}

void SignedInAppRoad::signOut()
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
    TestUi::settle();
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
