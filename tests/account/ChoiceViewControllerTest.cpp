// The sign-in screen: its wipe, the password sign-in request and what a successful one stores.
#include "AccountScreenFixture.h"
#include "SignInRecords.h"

#include "account/ChoiceViewController.h"
#include "account/ForgetPasswordViewController.h"
#include "account/IdentifyingCodeTool.h"
#include "account/rules/ChatAccountCredentials.h"
#include "account/rules/ChatSignIn.h"
#include "account/rules/ThirdPartyLogin.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/TextField.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/PushClient.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/LoadAnimationView.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseViewController.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

namespace {

const QString kSignInPath = QStringLiteral("/api/v5/users/sign_in.json");

UserDefaults& defaults()
{
    return UserDefaults::standard();
}

// What an earlier session left on the phone.
void leaveSignedInState()
{
    DBUser().saveUserInfo({{"serverID", "9"}, {"nick_name", "旧账号"}, {"usertype", "0"}}, 0);
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}, {"nick_name", "旧账号"}});
    defaults().setObject("old-session", "DefaultSession");
    defaults().setObject("13900139000", "DefaultShowEmail");
    defaults().setBool(true, "appLoadMore");
    defaults().setObject("AA:BB", "allowedDevice");
    ChatAccountCredentials::save("im9", "old-im-secret");
    ThirdPartyLogin::saveQQLoginInformation(ThirdPartyLogin::tokenInformation("T", "O", QDateTime::currentDateTime()));
    QuenvarUserDefault::saveIsFirstLoginIn(QVariantList{QVariantMap{{"user_id", "9"}, {"loginIn_flag", "1"}}});
    IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone("13900139000");
}

class ChoiceViewControllerTest : public AccountScreenTest
{
protected:
    ChoiceViewController* showSignInScreen()
    {
        screen = showInStack(new ChoiceViewController);
        return screen;
    }

    void signIn(const QString& account, const QString& password)
    {
        screen->userNameTextField()->setText(account);
        screen->passwordTextField()->setText(password);
        TestUi::tap(TestUi::find<Button>(screen, "loginBtn"));
    }

    void answerSignIn(const ScriptedReply& reply) { server->on("POST", kSignInPath, reply); }

    ChoiceViewController* screen = nullptr;
};

TEST_F(ChoiceViewControllerTest, LoadingSignsThePhoneOut)
{
    for (const bool versionNotice : {true, false}) {
        SCOPED_TRACE(versionNotice ? "version notice set" : "version notice unset");
        leaveSignedInState();
        defaults().setBool(versionNotice, "appNotToNewestVersion");
        defaults().setBool(true, "Default_OpenYourBLE");

        showSignInScreen();

        EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty());
        EXPECT_TRUE(DBUser().getAllUsers().isEmpty());
        for (const char* gone : {"DefaultSession", "appLoadMore", "allowedDevice"})
            EXPECT_FALSE(defaults().contains(gone)) << gone;
        EXPECT_TRUE(ChatAccountCredentials::username().isEmpty());
        EXPECT_TRUE(ThirdPartyLogin::getQQLoginInformation().isEmpty()) << "a signed-out phone keeps no QQ token";

        EXPECT_EQ(defaults().contains("appNotToNewestVersion"), versionNotice);
        EXPECT_EQ(defaults().boolForKey("appNotToNewestVersion"), versionNotice);
        EXPECT_TRUE(defaults().boolForKey("Default_OpenYourBLE")) << "the phone's Bluetooth state is no account's";
        EXPECT_EQ(screen->userNameTextField()->text(), "13900139000");
        EXPECT_EQ(QuenvarUserDefault::getIsFirstLoginIn().size(), 1);
        EXPECT_TRUE(IdentifyingCodeTool::getIdentifyingCodeInformation().has_value());
    }
}

// The phone comes to the sign-in screen by roads that pass no sign-out (a forgotten passcode, an
// update that wipes the store, a damaged account at start), with the last account's chat still
// signed in, often by the launch's automatic sign-in. The screen signs that chat out too: the
// screens of the next account ask for its chat sign-in only while none is signed in, so the last
// one would otherwise stay, and the next account would read his messages and write as him.
TEST_F(ChoiceViewControllerTest, LoadingSignsTheLastAccountsChatOut)
{
    ChatClient* chat = ChatClient::sharedClient();
    ChatSignIn lastAccount;
    lastAccount.chatAsyncRegister("im9", "old-im-secret");
    ASSERT_TRUE(waitUntil([&] { return chat->loginUsername() == "im9" && chat->isAutoLoginEnabled(); }));

    showSignInScreen();
    TestUi::settle();

    EXPECT_FALSE(chat->isLoggedIn());
    EXPECT_TRUE(chat->writingAccount().isEmpty());
    EXPECT_FALSE(chat->isAutoLoginEnabled()) << "the next start signs nobody in";
    const ChatMessage written = chat->sendMessage("friend", false, ChatMessageBody::textBody("谁写的"));
    EXPECT_TRUE(written.from.isEmpty());
    EXPECT_EQ(written.deliveryState, ChatMessage::DeliveryState::Failed);

    // The next account's screens ask for its chat sign-in, as they do, only with none signed in.
    ChatAccountCredentials::save("im10", "new-im-secret");
    ChatSignIn nextAccount;
    if (!chat->isLoggedIn())
        nextAccount.signInWithStoredAccount();
    ASSERT_TRUE(waitUntil([&] { return chat->isLoggedIn(); }));
    EXPECT_EQ(chat->loginUsername(), "im10");
    EXPECT_EQ(chat->writingAccount(), "im10");
    EXPECT_TRUE(chat->service().takeWaitingMessages("friend").isEmpty());
}

// A chat sign-in can still be under way when the phone comes to the sign-in screen (a session
// taken over while the main screen signs in, a chat name the service learns first): it stops
// there, and the last account is not signed in behind the screen.
TEST_F(ChoiceViewControllerTest, LoadingStopsTheLastAccountsChatSignInUnderWay)
{
    ChatClient* chat = ChatClient::sharedClient();
    ChatSignIn lastAccount;
    // Unknown to the service: registered first, then signed in.
    lastAccount.chatLoginWithUsername("im9", "old-im-secret");

    showSignInScreen();
    for (int i = 0; i < 20; ++i)
        TestUi::settle();

    EXPECT_FALSE(chat->isLoggedIn());
    EXPECT_TRUE(chat->writingAccount().isEmpty());
    EXPECT_FALSE(chat->isAutoLoginEnabled()) << "the next start signs nobody in";
}

TEST_F(ChoiceViewControllerTest, EmptyAccountAsksForOneAndWipesNothing)
{
    showSignInScreen();
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}});

    signIn("", "secret");

    EXPECT_EQ(alertMessage(), Localizable::text("ChoiceViewController_noname", "请输入账号！"));
    EXPECT_FALSE(screen->isTouchedLogin());
    EXPECT_FALSE(QuenvarUserDefault::GetCurrentUser().isEmpty());
    TestUi::settle();
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(ChoiceViewControllerTest, TwoQuickTapsSendOneRequestWithTheAccountAsTyped)
{
    answerSignIn(ScriptedReply::envelope(40001, QVariant(), "密码错误").after(300));
    showSignInScreen();

    signIn(" User@Example.com ", "");
    TestUi::tap(TestUi::find<Button>(screen, "loginBtn"));
    ASSERT_TRUE(waitUntil([&] { return !screen->isTouchedLogin(); }));

    ASSERT_EQ(server->requests().size(), 1);
    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.field("login"), " User@Example.com ");
    EXPECT_TRUE(request.hasField("password"));
    EXPECT_EQ(request.field("password"), "") << "an empty password goes out empty";
    EXPECT_EQ(alertMessage(), "密码错误");
}

TEST_F(ChoiceViewControllerTest, OfflineWipesAndSaysSo)
{
    showSignInScreen();
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}});
    defaults().setBool(true, "Default_OpenYourBLE");
    Reachability::shared()->setForced(false);

    signIn("13800138000", "secret");

    EXPECT_EQ(alertMessage(), Localizable::text("noNetWork", "无网络连接，请先打开网络！"));
    EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty());
    EXPECT_FALSE(defaults().contains("Default_OpenYourBLE")) << "an attempt's wipe is the whole sign-out wipe";
    EXPECT_FALSE(screen->isTouchedLogin());
    ASSERT_NE(ChoiceViewController::loadingOverlay(), nullptr);
    EXPECT_FALSE(ChoiceViewController::loadingOverlay()->isAnimating());
    EXPECT_EQ(ChoiceViewController::loadingOverlay()->parentWidget(), nullptr);
}

TEST_F(ChoiceViewControllerTest, SuccessStoresTheOwnerButNeverThePassword)
{
    answerSignIn(ScriptedReply::envelope(
        20000, QVariantMap{{"user", signInRecord({device("aa:bb:cc:dd:ee:01"), device("aa:bb:cc:dd:ee:0f")})}}));
    showSignInScreen();
    ThirdPartyLogin::saveQQLoginInformation({{"saveQQLoginOpenId", "O"}});
    const int aliasRequests = PushClient::aliasRequests();

    signIn("13800138000", "pa55word");
    ASSERT_TRUE(waitUntil([&] { return rootScreen()->objectName() == "MainViewController"; }));

    const QVariantMap owner = DBUser().findWithUid("1");
    EXPECT_EQ(owner.value("id"), QVariant("1"));
    EXPECT_EQ(owner.value("usertype"), QVariant("0"));
    EXPECT_EQ(owner.value("serverID"), QVariant("1024"));
    EXPECT_EQ(owner.value("password"), QVariant(""));
    const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
    EXPECT_EQ(current.value("id"), QVariant("1"));
    EXPECT_NE(current.value("password"), QVariant("pa55word"));
    EXPECT_FALSE(QFile(AppHome::documentFilePath("currentUser")).readAll().contains("pa55word"));

    const QVariantList scales = QuenvarUserDefault::GetMACAdress();
    ASSERT_EQ(scales.size(), 2);
    EXPECT_EQ(scales.at(0).toMap().value("mac"), QVariant("AA:BB:CC:DD:EE:01"));
    EXPECT_EQ(scales.at(1).toMap().value("mac"), QVariant("AA:BB:CC:DD:EE:0F"));
    EXPECT_EQ(scales.at(1).toMap().value("scale_type"), QVariant("2"));
    EXPECT_EQ(defaults().stringForKey("allowedDevice"), "AA:BB:CC:DD:EE:0F") << "the last scale, as listed";

    EXPECT_TRUE(defaults().boolForKey("appLoadMore"));
    EXPECT_EQ(defaults().stringForKey("DefaultSession"), "s3ss10n-k3y");
    EXPECT_EQ(defaults().stringForKey("DefaultShowEmail"), "13800138000");
    EXPECT_EQ(PushClient::alias(), "1024");
    EXPECT_EQ(PushClient::aliasRequests(), aliasRequests + 1);
    EXPECT_EQ(health.heights, QList<double>{1.72});
    EXPECT_TRUE(ThirdPartyLogin::getQQLoginInformation().isEmpty()) << "a password sign-in forgets QQ";

    EXPECT_EQ(ChatAccountCredentials::username(), "im1024");
    EXPECT_EQ(ChatAccountCredentials::password(), "im-secret");
    EXPECT_EQ(defaults().stringForKey("username_im"), "im1024") << "where every chat sign-in reads it";
    EXPECT_EQ(defaults().stringForKey("password_im"), "im-secret");

    EXPECT_EQ(QuenvarUserDefault::getIsFirstLoginIn(),
              QVariantList{QVariantMap({{"user_id", "1024"}, {"loginIn_flag", "1"}})});
    EXPECT_FALSE(ChoiceViewController::loadingOverlay()->isAnimating());
}

TEST_F(ChoiceViewControllerTest, FirstScreenAfterSigningIn)
{
    const QVariantList before{QVariantMap{{"user_id", "1024"}, {"loginIn_flag", "1"}}};
    const struct
    {
        const char* name;
        QVariantList devices;
        QVariantList firstLogins;
        int role;
        QVariant birthday;
        const char* rootScreen;   // the window's root afterwards
        const char* pushedScreen; // on the sign-in screen's stack, or null
        int firstLoginEntries;
    } cases[] = {
        // A manager's home comes at once, as the next start would show it.
        {"circle manager with a scale", {device("aa")}, before, 2, "1990-05-06", "QuenvarBaseUINavigationController", nullptr, 2},
        {"returning circle manager", {}, before, 2, "1990-05-06", "QuenvarBaseUINavigationController", nullptr, 1},
        {"returning user without scales", {}, before, 0, "1990-05-06", "MainViewController", nullptr, 1},
        {"new circle manager", {}, {}, 2, "1990-05-06", "QuenvarBaseUINavigationController", nullptr, 1},
        {"new user without scales", {}, {}, 0, "1990-05-06", nullptr, "BindDeviceViewController", 1},
        // Left on the sign-in screen, the user could go no further: the profile form opens.
        {"profile without birthday", {device("aa")}, {}, 0, "0", nullptr, "UserInfoViewController", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuenvarUserDefault::saveIsFirstLoginIn(c.firstLogins);
        answerSignIn(ScriptedReply::envelope(20000, QVariantMap{{"user", signInRecord(c.devices, c.role, c.birthday)}}));
        showSignInScreen();
        QPointer<ChoiceViewController> signInScreen = screen;

        signIn("13800138000", "secret");
        ASSERT_TRUE(waitUntil([&] { return !signInScreen || !signInScreen->isTouchedLogin(); }));
        TestUi::settle();

        if (c.rootScreen) {
            ASSERT_NE(rootScreen(), nullptr);
            EXPECT_EQ(rootScreen()->metaObject()->className() == QLatin1String(c.rootScreen)
                          || rootScreen()->objectName() == QLatin1String(c.rootScreen),
                      true)
                << rootScreen()->metaObject()->className();
            if (QLatin1String(c.rootScreen) == QLatin1String("QuenvarBaseUINavigationController"))
                EXPECT_EQ(static_cast<NavigationController*>(rootScreen())->rootViewController()->objectName(),
                          "CircleTheMainViewController");
        } else {
            ASSERT_FALSE(signInScreen.isNull()) << "the sign-in screen stays the root";
            EXPECT_EQ(rootScreen(), navigation);
            const QString top = navigation->topViewController()->objectName();
            EXPECT_EQ(top, c.pushedScreen ? QString::fromLatin1(c.pushedScreen) : QStringLiteral("ChoiceViewController"));
            if (c.pushedScreen && QLatin1String(c.pushedScreen) == QLatin1String("BindDeviceViewController"))
                EXPECT_EQ(navigation->topViewController()->property("fromControllerType"), QVariant(1));
            EXPECT_FALSE(ChoiceViewController::loadingOverlay()->isAnimating());
        }
        EXPECT_EQ(QuenvarUserDefault::getIsFirstLoginIn().size(), c.firstLoginEntries);
    }
}

TEST_F(ChoiceViewControllerTest, AHeightOfZeroOrLessIsNeverWrittenToTheHealthStore)
{
    // 0.4 cm rounds to 0.00 m.
    for (const QVariant& height : {QVariant(0), QVariant(-172), QVariant(""), QVariant("0.4"), QVariant(165)}) {
        SCOPED_TRACE(height.toString().toStdString());
        health.heights.clear();
        QVariantMap record = signInRecord({device("aa")});
        QVariantMap profile = record.value("user_profile").toMap();
        profile.insert("height", height);
        record.insert("user_profile", profile);
        answerSignIn(ScriptedReply::envelope(20000, QVariantMap{{"user", record}}));
        showSignInScreen();
        QPointer<ChoiceViewController> signInScreen = screen;

        signIn("13800138000", "secret");
        ASSERT_TRUE(waitUntil([&] { return !signInScreen || !signInScreen->isTouchedLogin(); }));
        if (height == QVariant(165))
            EXPECT_EQ(health.heights, QList<double>{1.65});
        else
            EXPECT_TRUE(health.heights.isEmpty());
    }
}

TEST_F(ChoiceViewControllerTest, RefusalsShowTheServersWordsOnlyWithoutLatinLetters)
{
    const QString badNetWork = Localizable::text("badNetWork");
    const struct
    {
        const char* name;
        ScriptedReply reply;
        QString shown;
    } cases[] = {
        {"Chinese with digits", ScriptedReply::envelope(40002, QVariant(), "账号或密码错误，还可尝试3次"),
         "账号或密码错误，还可尝试3次"},
        {"a Latin letter", ScriptedReply::envelope(40002, QVariant(), "密码错误 (code E12)"), badNetWork},
        {"empty", ScriptedReply::envelope(40002, QVariant(), ""), badNetWork},
        {"HTTP failure", ScriptedReply::raw(502, "text/html", "<html>bad gateway</html>"), "亲，网络不给力哦！"},
    };
    showSignInScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerSignIn(c.reply);
        signIn("13800138000", "secret");
        ASSERT_TRUE(waitUntil([&] { return !screen->isTouchedLogin(); }));
        EXPECT_EQ(alertMessage(), c.shown);
        EXPECT_FALSE(ChoiceViewController::loadingOverlay()->isAnimating());
        dismissAlerts();
    }
}

TEST_F(ChoiceViewControllerTest, TakenOverSessionShowsANewSignInScreenWithoutAlert)
{
    answerSignIn(ScriptedReply::envelope(40100, QVariant(), "您的账号已在另外一台设备上登录，请重新登录！"));
    showSignInScreen();
    QPointer<ChoiceViewController> first = screen;

    signIn("13800138000", "secret");
    ASSERT_TRUE(waitUntil([&] { return rootScreen() != navigation; }));
    TestUi::settle();

    EXPECT_TRUE(first.isNull());
    auto* stack = qobject_cast<NavigationController*>(rootScreen());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(qobject_cast<ChoiceViewController*>(stack->rootViewController()), nullptr);
    EXPECT_TRUE(alertMessages().isEmpty()) << "the wipe had already disarmed the forced sign-out";
}

TEST_F(ChoiceViewControllerTest, ComingBackRefillsTheLastAccount)
{
    defaults().setObject("13900139000", "DefaultShowEmail");
    showSignInScreen();
    screen->userNameTextField()->setText("13700137000");

    TestUi::tap(TestUi::find<Button>(screen, "forgetBtn"));
    TestUi::settle();
    ASSERT_NE(qobject_cast<ForgetPasswordViewController*>(navigation->topViewController()), nullptr);
    navigation->popViewController(false);
    TestUi::settle();

    EXPECT_EQ(screen->userNameTextField()->text(), "13900139000");
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

// The window becoming active edits nothing: both fields show their hints until a finger picks
// one, and only that one drops its hint.
TEST_F(ChoiceViewControllerTest, BothFieldsShowTheirHintsUntilOneIsTapped)
{
    // The screen before it had the focus on the button that led here, as after a tap.
    auto* before = showInStack(new QuenvarBaseViewController);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* onward = new QPushButton(QStringLiteral("立即体验"), before);
    onward->show();
    onward->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(onward->hasFocus());
    showSignInScreen();
    TestUi::settle();
    TextField* account = screen->userNameTextField();
    TextField* password = screen->passwordTextField();
    EXPECT_FALSE(account->hasFocus());
    EXPECT_EQ(account->placeholderText(), QStringLiteral("手机号/邮箱"));
    EXPECT_EQ(password->placeholderText(), QStringLiteral("密码"));

    TestUi::tap(account);
    EXPECT_TRUE(account->hasFocus());
    EXPECT_EQ(account->placeholderText(), QString()) << "no hint while the field is edited";
    EXPECT_FALSE(password->placeholderText().isEmpty());
}

TEST_F(ChoiceViewControllerTest, LayoutFollowsTheScreenHeight)
{
    const struct
    {
        int height;
        int accountTop, passwordTop, bottomRowTop;
    } screens[] = {{568, 153, 216, 518}, {480, 130, 182, 440}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.height);
        ScreenProfile::setHeight(s.height);
        window = std::make_unique<Window>();
        showSignInScreen();
        const auto topOnScreen = [&](const char* name) {
            QWidget* widget = TestUi::find(screen, name);
            return widget->mapTo(widget->window(), QPoint(0, 0)).y();
        };
        EXPECT_EQ(topOnScreen("userNameBackView"), s.accountTop);
        EXPECT_EQ(topOnScreen("passWordBackView"), s.passwordTop);
        EXPECT_EQ(TestUi::find(screen, "forgetBtn")->y(), s.bottomRowTop);
        EXPECT_EQ(TestUi::find(screen, "registerBtn")->geometry(), QRect(161, s.bottomRowTop, 160, 30));
        EXPECT_TRUE(screen->passwordTextField()->isSecureTextEntry());
        TestUi::saveScreenshot(window.get(), QStringLiteral("sign_in_%1").arg(s.height));

        TestUi::tap(screen->userNameTextField());
        TestUi::type(screen->userNameTextField(), QStringLiteral("13800138000"));
        EXPECT_TRUE(TestUi::isTappable(screen->userNameTextField()->clearButton()));
        TestUi::saveScreenshot(window.get(), QStringLiteral("sign_in_typing_%1").arg(s.height));
    }
    ScreenProfile::setHeight(568);
}

// With the keys up, 登录 stays above them on either screen, and return goes from the account to
// the password and from the password signs in, as a user expects of a sign-in form.
TEST_F(ChoiceViewControllerTest, SignInStaysInReachAboveTheKeysAndReturnSignsIn)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        const qsizetype sentBefore = server->requests().size();
        answerSignIn(ScriptedReply::envelope(40001, QVariant(), "密码错误"));
        showSignInScreen();
        TextField* account = screen->userNameTextField();
        TextField* password = screen->passwordTextField();
        Button* login = TestUi::find<Button>(screen, "loginBtn");
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(TestUi::tap(account));
        ASSERT_TRUE(waitUntil([] { return SoftKeyboard::shared()->isShown(); }));
        const int keysTop = int(SoftKeyboard::shared()->frame().top());
        ASSERT_TRUE(waitUntil([&] { return login->mapTo(window.get(), QPoint(0, login->height())).y() <= keysTop; }))
            << "登录 ends at " << login->mapTo(window.get(), QPoint(0, login->height())).y() << ", the keys begin at " << keysTop;
        EXPECT_TRUE(TestUi::isTappable(login));
        EXPECT_TRUE(TestUi::isTappable(account));
        EXPECT_GE(account->mapTo(window.get(), QPoint(0, 0)).y(), 0);
        TestUi::type(account, QStringLiteral("13800138000"));
        TestUi::saveScreenshot(window.get(), QStringLiteral("sign_in_keys_up_%1").arg(height));

        QTest::keyClick(account, Qt::Key_Return);
        EXPECT_TRUE(password->hasFocus()) << "return goes on to the password";
        EXPECT_TRUE(TestUi::isTappable(login));
        TestUi::type(password, QStringLiteral("secret"));
        QTest::keyClick(password, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return server->requests().size() == sentBefore + 1 && !screen->isTouchedLogin(); }));
        EXPECT_EQ(server->lastRequest().field("login"), "13800138000");
        EXPECT_EQ(server->lastRequest().field("password"), "secret");
        EXPECT_EQ(alertMessage(), "密码错误");
        TestUi::dismissAlerts();
        // The keys down, the form is back where it rests.
        ASSERT_TRUE(waitUntil([] { return !SoftKeyboard::shared()->isShown(); }));
        ASSERT_TRUE(waitUntil([&] { return TestUi::find(screen, "userNameBackView")->mapTo(window.get(), QPoint(0, 0)).y()
                                            == (height == 568 ? 153 : 130); }));
    }
    ScreenProfile::setHeight(568);
}

} // namespace
