// The app against the real dev server program: a new user registers, signs in, binds the
// simulated scale and lands in the container, also after the app and the server restart.
#include "DevServerDatabase.h"
#include "DevServerProcess.h"
#include "DevServerSignUp.h"
#include "SignInFormFilling.h"

#include "account/ChoiceViewController.h"
#include "account/ForgetPasswordViewController.h"
#include "account/VerificationCodeFlow.h"
#include "api/QuenvarClient.h"
#include "api/ReplyEnvelope.h"
#include "app/AppDelegate.h"
#include "app/MainViewController.h"
#include "app/RootScreenChoice.h"
#include "app/SignInScreenFactory.h"
#include "app/TabRootFactory.h"
#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "platform/ble/BleCharacteristic.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/ble/SimulatedScaleControl.h"
#include "platform/ble/SimulatedScaleModel.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Window.h"
#include "platform/sdk/SmsCodeClient.h"
#include "scale/BindDeviceViewController.h"
#include "scale/rules/BLEAPI.h"
#include "scale/rules/QuenvarPeripheral.h"
#include "scale/rules/ScaleLinkServices.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"

#include "account/CodeRowDriver.h"
#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kPhone = QStringLiteral("13800138000");
const QString kPassword = QStringLiteral("pass-1234");
const QString kScaleAddress = QStringLiteral("C8:FD:19:A1:B2:C3");

} // namespace

class SignUpToContainerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        AppSettings::set(QStringLiteral("cloud-upload"), server->uploadUrl());

        // The scale link over a simulated central with one KM86S scale beside the phone.
        ScaleLinkServices::installed().setCentralFactory(
            [](QObject* parent) -> BleCentral* { return new SimulatedBleCentral(parent); });
        BLEAPI::defaultBLEAPI()->disconnectBLE();  // makes the central
        central = qobject_cast<SimulatedBleCentral*>(BLEAPI::defaultBLEAPI()->cm());
        ASSERT_NE(central, nullptr);
        TestUi::settle();
        central->setPowerState(BleCentralState::PoweredOn);
        central->setAdvertisingInterval(100);
        scale = new SimulatedScale(*SimulatedScaleModel::named(model));
        scale->setAddress(kScaleAddress);
        central->addScale(scale);

        // The screens the program installs (src/main.cpp).
        SignInScreenFactory::setFactory([] { return new ChoiceViewController; });
        TabRootFactory::setFactory(0, [](MainViewController*) { return new DetectionViewController; });
        RootScreenChoice::recordWelcomeForThisVersion();
    }

    void TearDown() override
    {
        for (AlertView* alert : AlertView::shownAlerts())
            alert->dismiss();
        TestUi::settle();
        SignInScreenFactory::setFactory(nullptr);
        TabRootFactory::reset();
    }

    // The app's start-up over the test's home, as a new start of the program runs it.
    static void launch()
    {
        ASSERT_TRUE(AppDelegate::sharedAppDelegate()->applicationDidFinishLaunchingWithOptions());
        TestUi::settle();
    }

    static ViewController* root()
    {
        Window* window = AppDelegate::sharedAppDelegate()->window();
        return window ? window->rootViewController() : nullptr;
    }
    static bool rootIsContainer() { return qobject_cast<MainViewController*>(root()) != nullptr; }
    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000)
    {
        return QTest::qWaitFor(condition, milliseconds);
    }
    static QString alertMessage()
    {
        const QList<AlertView*> alerts = AlertView::shownAlerts();
        return alerts.isEmpty() ? QString() : alerts.last()->message();
    }

    // Registration through the client, as the registration page sends it after the SMS code.
    void registerAccount()
    {
        ClientCompletionRecorder approval;
        QuenvarClient::sharedClient()->SendMessage(
            {{"login", kPhone}, {"mob_type", "1"}, {"send_type", "1"}}, approval.block());
        ASSERT_TRUE(approval.wait());
        ASSERT_FALSE(approval.error()) << approval.error()->domain().toStdString();

        const QVariantMap user = signUpOnDevServer({{"user_name", kPhone}, {"password", kPassword},
                                                    {"account_name", QStringLiteral("小明")}, {"birthday", "1990-05-06"},
                                                    {"height", "172"}, {"gender", "1"}, {"waistline", "80"},
                                                    {"hip", "90"}, {"avatar_have_flag", "0"}});
        ASSERT_FALSE(user.value("terminal_user_session_key").toString().isEmpty());
    }

    static void signInOnScreen(const QString& password) { signInOnTheScreen(kPhone, password); }

    // The bind page's button for the simulated scale, once the page has seen it.
    static QWidget* scaleButton()
    {
        QWidget* button = TestUi::findWidget(nullptr, QStringLiteral("deviceButton%1").arg(BindDeviceViewController::firstButtonTag));
        return button && button->isVisible() ? button : nullptr;
    }

    // What the server says of the session the app keeps.
    static ClientCompletionRecorder* sessionSignIn(ClientCompletionRecorder& recorder)
    {
        QVariantMap params{{"terminal_user_session_key", DBUser().getUserSession()}};
        QuenvarClient::sharedClient()->LoadWithSession(params, recorder.block());
        return recorder.wait() ? &recorder : nullptr;
    }

    // Signs in, binds the scale, weighs `weight` kg on it and checks what the screen shows, the
    // row saved for the user and the server's newest measurement.
    void weighAndCheckShownSavedAndUploaded(double weight, const QString& shownWeight);

    QString model = QStringLiteral("KM86S");
    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    SimulatedBleCentral* central = nullptr;
    SimulatedScale* scale = nullptr;
};

TEST_F(SignUpToContainerTest, NewUserSignsInBindsTheScaleAndStartsAgainInTheContainer)
{
    registerAccount();
    // The server goes down and comes back: the account it acknowledged is still there.
    ASSERT_TRUE(server->restart()) << server->log().toStdString();

    launch();
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, QStringLiteral("loginBtn")) != nullptr; }));
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), "e2e_sign_in");
    signInOnScreen(kPassword);

    // A new account has no scale: the bind page searches and finds the simulated one.
    ASSERT_TRUE(waitUntil([] { return scaleButton() != nullptr; })) << alertMessage().toStdString();
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), "e2e_bind_scale");
    TestUi::tap(scaleButton());
    ASSERT_TRUE(waitUntil(rootIsContainer)) << alertMessage().toStdString();
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), "e2e_container");

    ASSERT_TRUE(server->restart()) << server->log().toStdString();
    launch();
    EXPECT_TRUE(rootIsContainer());
    EXPECT_EQ(TestUi::findWidget(nullptr, QStringLiteral("loginBtn")), nullptr);

    // The session the app kept and the bound scale survived the server's restart.
    ClientCompletionRecorder recorder;
    ASSERT_TRUE(sessionSignIn(recorder));
    ASSERT_FALSE(recorder.error()) << recorder.error()->domain().toStdString();
    const QVariantList devices = recorder.result().toMap().value("user").toMap().value("devices").toList();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.at(0).toMap().value("mac").toString(), kScaleAddress);
}

TEST_F(SignUpToContainerTest, WrongPasswordShowsTheServersReason)
{
    registerAccount();
    launch();
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, QStringLiteral("loginBtn")) != nullptr; }));
    signInOnScreen(QStringLiteral("not-the-password"));
    ASSERT_TRUE(waitUntil([] { return !alertMessage().isEmpty(); }));
    EXPECT_EQ(alertMessage(), QStringLiteral("账号或密码错误！"));
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), "e2e_wrong_password");
    EXPECT_FALSE(rootIsContainer());
}

TEST_F(SignUpToContainerTest, SignInElsewhereSendsTheAppBackToSignInWithTheKickedAlert)
{
    registerAccount();
    launch();
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, QStringLiteral("loginBtn")) != nullptr; }));
    signInOnScreen(kPassword);
    ASSERT_TRUE(waitUntil([] { return scaleButton() != nullptr; }));

    // Another phone signs in to the same account: the key this app holds is retired.
    ClientCompletionRecorder elsewhere;
    QuenvarClient::sharedClient()->Load({{"user_name", kPhone}, {"password", kPassword}}, elsewhere.block());
    ASSERT_TRUE(elsewhere.wait());
    ASSERT_FALSE(elsewhere.error());

    TestUi::tap(scaleButton());
    ASSERT_TRUE(waitUntil([] { return alertMessage() == SessionKickedMessage; })) << alertMessage().toStdString();
    EXPECT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, QStringLiteral("loginBtn")) != nullptr; }));
    EXPECT_FALSE(rootIsContainer());
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), "e2e_kicked");
}

TEST_F(SignUpToContainerTest, AnExpiredKeySendsTheAppBackToSignInAndTheNextSignInHoldsANewOne)
{
    registerAccount();
    launch();
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, QStringLiteral("loginBtn")) != nullptr; }));
    signInOnScreen(kPassword);
    ASSERT_TRUE(waitUntil([] { return scaleButton() != nullptr; }));

    // The server runs again with keys good for an hour; the app's key is two hours old by now.
    server->stop();
    {
        DevServerDatabase database(data.path());
        QString error;
        ASSERT_TRUE(database.open(&error)) << error.toStdString();
        ASSERT_TRUE(database.execute(
            QStringLiteral("UPDATE sessions SET created_at = ?"),
            {QDateTime::currentDateTime().addSecs(-2 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}));
    }
    server->setOptions({QStringLiteral("--session-lifetime"), QStringLiteral("3600")});
    ASSERT_TRUE(server->start(server->port())) << server->log().toStdString();

    TestUi::tap(scaleButton());
    ASSERT_TRUE(waitUntil([] { return alertMessage() == SessionKickedMessage; })) << alertMessage().toStdString();
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, QStringLiteral("loginBtn")) != nullptr; }));
    EXPECT_FALSE(rootIsContainer());
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), "e2e_session_expired");
    for (AlertView* alert : AlertView::shownAlerts())
        alert->dismiss();

    // Signing in again gives the app a key the server answers.
    signInOnScreen(kPassword);
    ASSERT_TRUE(waitUntil([this] { return server->log().count(QStringLiteral("sign_in.json -> 20000")) == 2; }))
        << server->log().toStdString();
    EXPECT_TRUE(waitUntil([] {
        ClientCompletionRecorder recorder;
        return sessionSignIn(recorder) != nullptr && !recorder.error();
    }));
}

TEST_F(SignUpToContainerTest, SteppingOnAgainThroughTheControlFileWeighsOnTheConnectedScale)
{
    const QString controlPath = data.filePath(QStringLiteral("scale.control"));
    auto* control = new SimulatedScaleControl(scale, controlPath);
    registerAccount();
    launch();
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, QStringLiteral("loginBtn")) != nullptr; }));
    signInOnScreen(kPassword);
    ASSERT_TRUE(waitUntil([] { return scaleButton() != nullptr; }));
    TestUi::tap(scaleButton());
    ASSERT_TRUE(waitUntil(rootIsContainer)) << alertMessage().toStdString();
    // The measuring tab connects the bound scale.
    ASSERT_TRUE(waitUntil([this] { return scale->isConnected(); }));

    QSignalSpy frames(scale, &SimulatedScale::notified);
    QFile file(controlPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("71.4 455 step-1\n");
    file.close();
    control->poll();
    EXPECT_FLOAT_EQ(scale->weight(), 71.4f);
    EXPECT_EQ(scale->impedance(), 455);
    EXPECT_TRUE(waitUntil([&] { return frames.count() > 0; }, 5000));
}

// The weighing road: stepping on the connected scale shows the live wait, then the result with
// its score; the measurement is saved once for the signed-in user and reaches the server.
void SignUpToContainerTest::weighAndCheckShownSavedAndUploaded(double weight, const QString& shownWeight)
{
    const QString controlPath = data.filePath(QStringLiteral("scale.control"));
    auto* control = new SimulatedScaleControl(scale, controlPath);
    registerAccount();
    launch();
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, QStringLiteral("loginBtn")) != nullptr; }));
    signInOnScreen(kPassword);
    ASSERT_TRUE(waitUntil([] { return scaleButton() != nullptr; }));
    TestUi::tap(scaleButton());
    ASSERT_TRUE(waitUntil(rootIsContainer)) << alertMessage().toStdString();
    ASSERT_TRUE(waitUntil([this] { return scale->isConnected(); }));
    // The link has switched the scale's replies on.
    ASSERT_TRUE(waitUntil([] {
        QuenvarPeripheral* p = BLEAPI::defaultBLEAPI()->currentPeripheral();
        return p && p->rxCharacteristic() && p->rxCharacteristic()->isNotifying() && p->rxCharacteristicForSave()
               && p->rxCharacteristicForSave()->isNotifying();
    }));
    auto* screen = TestUi::find<DetectionViewController>(nullptr, QStringLiteral("DetectionViewController"));
    ASSERT_NE(screen, nullptr);
    for (AlertView* alert : AlertView::shownAlerts())
        alert->dismiss();
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), QStringLiteral("measuring_e2e_before_") + model);

    QFile file(controlPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("%1 455 step-1\n").arg(weight, 0, 'f', 1).toLatin1());
    file.close();
    control->poll();

    const QString userId = DBUser().findWithServerId(QuenvarUserDefault::GetCurrentUser().value("serverID").toString())
                               .value("id").toString();
    ASSERT_FALSE(userId.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !DBData().findTheLastData(userId, 1).isEmpty(); }, 15000))
        << alertMessage().toStdString();
    const QVariantMap saved = DBData().findTheLastData(userId, 1);
    EXPECT_NEAR(saved.value("weight").toDouble(), weight, 0.05);
    ASSERT_TRUE(waitUntil([&] { return !TestUi::text(screen->resultCircle()->leftScoreLabel()).isEmpty()
                                       && !screen->resultCircle()->counting(); }, 10000));
    EXPECT_EQ(TestUi::text(screen->resultCircle()->leftScoreLabel()) + TestUi::text(screen->resultCircle()->rightScoreLabel()),
              screen->resultCircle()->figure().left + screen->resultCircle()->figure().right);
    EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(screen, QStringLiteral("weightDataLabel"))), shownWeight);
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), QStringLiteral("measuring_e2e_after_") + model);

    // The upload: the server answered the row's id, and the server's newest measurement is it.
    ASSERT_TRUE(waitUntil([&] { return DBData().findTheLastData(userId, 1).value("serverID").toLongLong() > 0; }, 10000))
        << server->log().toStdString();
    // The answered rank is shown: an upload that succeeded never reads as one that failed. Alone
    // on the server, the user is ahead of everyone (himself included).
    auto* line1 = TestUi::find<QLabel>(screen, QStringLiteral("rankingLabelDown"));
    auto* figure = TestUi::find<QLabel>(screen, QStringLiteral("rankingLabel"));
    ASSERT_TRUE(line1 && figure);
    ASSERT_TRUE(waitUntil([&] { return TestUi::text(line1) != QStringLiteral("正在为您计算全国排名……"); }, 10000));
    TestUi::saveScreenshot(AppDelegate::sharedAppDelegate()->window(), QStringLiteral("measuring_e2e_ranked_") + model);
    EXPECT_NE(TestUi::text(line1), QStringLiteral("测量数据未能上传，"));
    if (saved.value("bodyfat").toDouble() > 5.0) {
        EXPECT_EQ(TestUi::text(figure), QStringLiteral("100.0%")) << TestUi::text(line1).toStdString();
        auto* fitting = qobject_cast<FittingLabel*>(figure);
        ASSERT_NE(fitting, nullptr);
        EXPECT_EQ(fitting->displayedText(), QStringLiteral("100.0%")) << "shrunk, not cut";
        EXPECT_LE(QFontMetrics(fitting->displayedFont()).horizontalAdvance(fitting->displayedText()), figure->width())
            << "the figure fits its frame";
    }

    ClientCompletionRecorder newest;
    QuenvarClient::sharedClient()->GetMeasurement({{"last", "1"}}, newest.block());
    ASSERT_TRUE(newest.wait());
    ASSERT_FALSE(newest.error());
    const QVariantMap onServer = newest.result().toMap().value("measurements").toMap();
    EXPECT_NEAR(onServer.value("weight").toDouble(), weight, 0.05);
    EXPECT_EQ(onServer.value("data_id").toLongLong(), DBData().findTheLastData(userId, 1).value("serverID").toLongLong());
    EXPECT_EQ(DBData().findUserDataForHistory(userId).size(), 1) << "one weighing, one row";
}

TEST_F(SignUpToContainerTest, AWeighingIsShownSavedForTheUserAndUploaded)
{
    weighAndCheckShownSavedAndUploaded(71.4, QStringLiteral("71.4kg"));
}

// The same weighing on one scale of each family the simulated scale offers: each family's reply
// frames take their own road through the link and the screen's intake.
class EveryScaleFamilyWeighingTest : public SignUpToContainerTest,
                                     public ::testing::WithParamInterface<const char*>
{
public:
    EveryScaleFamilyWeighingTest() { model = QString::fromLatin1(GetParam()); }
};

TEST_P(EveryScaleFamilyWeighingTest, AWeighingIsShownSavedForTheUserAndUploaded)
{
    weighAndCheckShownSavedAndUploaded(68.2, QStringLiteral("68.2kg"));
}

// One model per family: 0x01, 0x11, 0x12, 0x15, 0x16, 0x20, 0x21.
INSTANTIATE_TEST_SUITE_P(Families, EveryScaleFamilyWeighingTest,
                         ::testing::Values("KM72P", "KM72", "KM86S", "KM86W", "KM86V", "KM93R", "KM93P"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(SignUpToContainerTest, ForgottenPasswordIsResetWithTheTextedCodeAndThenSignsIn)
{
    VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
    registerAccount();
    launch();
    ASSERT_TRUE(waitUntil([] { return TestUi::findWidget(nullptr, QStringLiteral("forgetBtn")) != nullptr; }));
    TestUi::tap(TestUi::findWidget(nullptr, QStringLiteral("forgetBtn")));
    QPointer<ForgetPasswordViewController> page;
    ASSERT_TRUE(waitUntil([&] {
        page = TestUi::find<ForgetPasswordViewController>(nullptr, QStringLiteral("ForgetPasswordViewController"));
        return page && page->isVisible();
    }));

    // The server makes the code and texts it; a wrong one is refused there, the texted one resets.
    CodeRowDriver row(page->codeFlow(), TestUi::find<QLineEdit>(page, QStringLiteral("accountTextField")),
                      TestUi::find<QLineEdit>(page, QStringLiteral("verificationTextField")),
                      TestUi::find<Button>(page, QStringLiteral("getVerificationCode")));
    row.askForCode(kPhone);
    const QRegularExpression texted(QStringLiteral("SMS to %1: verification code ([0-9]{4})").arg(kPhone));
    QString code;
    ASSERT_TRUE(waitUntil([&] {
        code = texted.match(server->log()).captured(1);
        return !code.isEmpty();
    })) << server->log().toStdString();
    EXPECT_EQ(SmsCodeClient::sendRequests(), 0);
    const QString wrong = code == QLatin1String("0000") ? QStringLiteral("0001") : QStringLiteral("0000");
    row.typeCode(wrong);
    TestUi::type(TestUi::find<QLineEdit>(page, QStringLiteral("passwordTextField")), QStringLiteral("new-pass-99"));
    TestUi::tap(TestUi::find<Button>(page, QStringLiteral("conformButton")));
    ASSERT_TRUE(waitUntil([] { return alertMessage() == QStringLiteral("验证码错误！"); })) << alertMessage().toStdString();
    for (AlertView* alert : AlertView::shownAlerts())
        alert->dismiss();
    row.typeCode(code);
    TestUi::tap(TestUi::find<Button>(page, QStringLiteral("conformButton")));
    ASSERT_TRUE(waitUntil([this] { return server->log().contains(QStringLiteral("reset_password.json -> 20000")); }))
        << server->log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !page || !page->isVisible(); })) << alertMessage().toStdString();
    for (AlertView* alert : AlertView::shownAlerts())
        alert->dismiss();

    signInOnScreen(QStringLiteral("new-pass-99"));
    EXPECT_TRUE(waitUntil([] { return scaleButton() != nullptr; })) << alertMessage().toStdString();
}
