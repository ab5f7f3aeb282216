#include "ScaleOverBluezRoad.h"

#include "DevServerSignUp.h"

#include "account/ChoiceViewController.h"
#include "api/QuenvarClient.h"
#include "app/AppDelegate.h"
#include "app/MainViewController.h"
#include "app/RootScreenChoice.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "measure/DetectionViewController.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Window.h"
#include "scale/BindDeviceViewController.h"
#include "scale/rules/BLEAPI.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"

#include "support/ClientCompletionRecorder.h"
#include "support/Ui.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

void ScaleOverBluezRoad::SetUp()
{
    if (!BluezStandIn::available())
        GTEST_SKIP() << "no dbus-daemon on this machine";
    ASSERT_TRUE(bluez.start()) << bluez.report();
    ASSERT_TRUE(data.isValid());
    server = std::make_unique<DevServerProcess>(data.path());
    ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
    AppSettings::set(QStringLiteral("cloud-upload"), server->uploadUrl());

    // The screens the program installs (src/main.cpp); the scale link keeps its own central,
    // which comes from the Bluetooth module.
    SignInScreenFactory::setFactory([] { return new ChoiceViewController; });
    TabRootFactory::setFactory(0, [](MainViewController*) { return new DetectionViewController; });
    RootScreenChoice::recordWelcomeForThisVersion();
}

void ScaleOverBluezRoad::TearDown()
{
    // The link lets the adapter go before the stand-in ends: Qt keeps, for the whole process,
    // which adapters it has asked to discover, and would not ask the next test's adapter again.
    BLEAPI::defaultBLEAPI()->setCurrentView(false);
    BLEAPI::defaultBLEAPI()->disconnectBLE();
    EXPECT_TRUE(waitUntil([this] { return !bluez.isDiscovering(); }, 20000));
    for (AlertView* alert : AlertView::shownAlerts())
        alert->dismiss();
    TestUi::settle();
    SignInScreenFactory::setFactory(nullptr);
    TabRootFactory::reset();
    if (HasFailure() || qEnvironmentVariableIsSet("QUENVAR_BLUEZ_LOG"))
        std::cerr << "bluetoothd stand-in:\n" << bluez.report() << std::endl;
}

bool ScaleOverBluezRoad::waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

int ScaleOverBluezRoad::weighAndWaitForTheRow(const QString& address, double weight)
{
    const int before = savedRows();
    EXPECT_TRUE(bluez.stepOn(address, weight, 470));
    EXPECT_TRUE(waitUntil([&] { return savedRows() == before + 1; })) << alertMessage().toStdString();
    EXPECT_NEAR(DBData().findTheLastData(currentUserId(), 1).value("weight").toDouble(), weight, 0.05);
    // Once the weighing is uploaded its road has ended: a second save would be there by now.
    EXPECT_TRUE(waitUntil([&] { return DBData().findTheLastData(currentUserId(), 1).value("serverID").toLongLong() > 0; }));
    TestUi::settle();
    return savedRows();
}

QWidget* ScaleOverBluezRoad::shownWidget(const QString& name)
{
    QWidget* w = TestUi::findWidget(nullptr, name);
    return w && w->isVisible() ? w : nullptr;
}

bool ScaleOverBluezRoad::labelSays(const QString& text)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QLabel* label : top->findChildren<QLabel*>()) {
            if (label->isVisible() && TestUi::text(label) == text)
                return true;
        }
    }
    return false;
}

QString ScaleOverBluezRoad::promptText()
{
    auto* label = TestUi::find<QLabel>(nullptr, QStringLiteral("isSelectedDeviceTotast"));
    return label ? TestUi::text(label) : QString();
}

QVariantMap ScaleOverBluezRoad::boundEntry()
{
    return QuenvarUserDefault::GetMACAdress().value(0).toMap();
}

QString ScaleOverBluezRoad::alertMessage()
{
    const QList<AlertView*> alerts = AlertView::shownAlerts();
    return alerts.isEmpty() ? QString() : alerts.last()->message();
}

QWidget* ScaleOverBluezRoad::bindPageButton(int index)
{
    QWidget* button = TestUi::findWidget(
        nullptr, QStringLiteral("deviceButton%1").arg(BindDeviceViewController::firstButtonTag + index));
    return button && button->isVisible() ? button : nullptr;
}

DetectionViewController* ScaleOverBluezRoad::measuringScreen()
{
    return TestUi::find<DetectionViewController>(nullptr, QStringLiteral("DetectionViewController"));
}

QString ScaleOverBluezRoad::currentUserId()
{
    return DBUser()
        .findWithServerId(QuenvarUserDefault::GetCurrentUser().value("serverID").toString())
        .value("id")
        .toString();
}

int ScaleOverBluezRoad::savedRows()
{
    return int(DBData().findUserDataForHistory(currentUserId()).size());
}

void ScaleOverBluezRoad::picture(const QString& name)
{
    const QString suite = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name())
                              .replace(QLatin1Char('/'), QLatin1Char('_'));
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), QStringLiteral("bluez_%1_%2").arg(suite, name));
}

void ScaleOverBluezRoad::signInAsNewUser()
{
    const QString phone = QString::fromLatin1(kPhone);
    ClientCompletionRecorder approval;
    QuenvarClient::sharedClient()->SendMessage({{"login", phone}, {"mob_type", "1"}, {"send_type", "1"}},
                                               approval.block());
    ASSERT_TRUE(approval.wait());
    ASSERT_FALSE(approval.error());
    const QVariantMap user = signUpOnDevServer({{"user_name", phone}, {"password", QString::fromLatin1(kPassword)},
                                                {"account_name", QStringLiteral("小明")}, {"birthday", "1990-05-06"},
                                                {"height", "172"}, {"gender", "1"}, {"waistline", "80"},
                                                {"hip", "90"}, {"avatar_have_flag", "0"}});
    ASSERT_FALSE(user.value("terminal_user_session_key").toString().isEmpty());

    ASSERT_TRUE(AppDelegate::sharedAppDelegate()->applicationDidFinishLaunchingWithOptions());
    TestUi::settle();
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, QStringLiteral("loginBtn")) != nullptr; }));
    auto* account = TestUi::find<QLineEdit>(nullptr, QStringLiteral("userNameTextField"));
    auto* secret = TestUi::find<QLineEdit>(nullptr, QStringLiteral("passwordTextField"));
    ASSERT_TRUE(account && secret);
    account->clear();
    TestUi::type(account, phone);
    TestUi::type(secret, QString::fromLatin1(kPassword));
    TestUi::tap(TestUi::findWidget(nullptr, QStringLiteral("loginBtn")));
    ASSERT_TRUE(waitUntil([] { return TestUi::find<BindDeviceViewController>(nullptr, QStringLiteral("BindDeviceViewController")) != nullptr; }))
        << alertMessage().toStdString();
}

void ScaleOverBluezRoad::startTheAppAgain()
{
    BLEAPI::defaultBLEAPI()->setCurrentView(false);
    BLEAPI::defaultBLEAPI()->disconnectBLE();
    ASSERT_TRUE(waitUntil([this] { return !bluez.isDiscovering(); }, 20000));
    UserDefaults::standard().synchronize();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->close();
        w->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BLEAPI::resetDefaultBLEAPI();

    ASSERT_TRUE(AppDelegate::sharedAppDelegate()->applicationDidFinishLaunchingWithOptions());
    ASSERT_TRUE(waitUntil([] { return measuringScreen() && measuringScreen()->isVisible(); }))
        << alertMessage().toStdString();
}

bool ScaleOverBluezRoad::waitForLink(const QString& address, int milliseconds)
{
    return waitUntil([&] {
        return bluez.isConnected(address)
               && bluez.switchedOnThisLink(address) == QStringList{QStringLiteral("ffe1"), QStringLiteral("ffe2")};
    }, milliseconds);
}

void ScaleOverBluezRoad::bindTheScale(const QString& address)
{
    signInAsNewUser();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([] { return bindPageButton() != nullptr; })) << alertMessage().toStdString();
    picture(QStringLiteral("bind_page"));
    TestUi::tap(bindPageButton());
    ASSERT_TRUE(waitUntil([] {
        Window* window = AppDelegate::sharedAppDelegate()->window();
        return window && qobject_cast<MainViewController*>(window->rootViewController());
    })) << alertMessage().toStdString();
    ASSERT_TRUE(waitForLink(address)) << "the measuring tab connects the bound scale";
    EXPECT_EQ(alertMessage(), QString()) << "no failed connection on the way";
}
