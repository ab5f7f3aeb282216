// Binding an existing account to the QQ account that just signed in.
#include "AccountScreenFixture.h"
#include "SignInRecords.h"

#include "account/BindAccountToQQViewController.h"
#include "account/ChoiceViewController.h"
#include "account/rules/ChatAccountCredentials.h"
#include "account/rules/ThirdPartyLogin.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TextField.h"
#include "platform/sdk/PushClient.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/Localizable.h"

namespace {

const QString kSignIn = QStringLiteral("/api/v5/users/sign_in.json");

class BindAccountToQQTest : public AccountScreenTest
{
protected:
    BindAccountToQQViewController* openFromSignInScreen()
    {
        page = pushOnStack(new BindAccountToQQViewController);
        return page;
    }

    void bind(const QString& account, const QString& password)
    {
        TestUi::find<TextField>(page, "userNameTextField")->setText(account);
        TestUi::find<TextField>(page, "passwordTextField")->setText(password);
        TestUi::tap(TestUi::find<Button>(page, "loginButton"));
    }

    QPointer<BindAccountToQQViewController> page;
};

TEST_F(BindAccountToQQTest, BackButtonOnlyWhenPushedBySignInScreen)
{
    openFromSignInScreen();
    TestUi::saveScreenshot(window.get(), "qq_account_binding");
    EXPECT_NE(TestUi::find(page, "backButton"), nullptr);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    TestUi::tap(TestUi::find<Button>(page, "backButton"));
    TestUi::settle();
    EXPECT_TRUE(page.isNull());

    auto* root = new BindAccountToQQViewController;
    root->setFromType(1);
    page = showInStack(root);
    EXPECT_EQ(TestUi::find(page, "backButton"), nullptr);
    TestUi::tap(TestUi::find<Button>(page, "skipButton"));
    TestUi::settle();
    EXPECT_EQ(navigation->topViewController()->objectName(), "FillInUserInfoForQQLoginViewController");
}

TEST_F(BindAccountToQQTest, SignsInWithTheStoredOpenIdAndKeepsQQ)
{
    ThirdPartyLogin::saveQQLoginInformation({{"saveQQLoginAccessToken", "T"}, {"saveQQLoginOpenId", "OPENID-9"}});
    UserDefaults::standard().setBool(true, "appNotToNewestVersion");
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}, {"nick_name", "旧"}});
    server->on("POST", kSignIn,
               ScriptedReply::envelope(20000, QVariantMap{{"user", signInRecord({device("aa:bb:01")}, 2)}}).after(200));
    openFromSignInScreen();

    bind("13800138000", "s3cret");
    TestUi::tap(TestUi::find<Button>(page, "loginButton"));
    ASSERT_TRUE(waitUntil([&] { return rootScreen()->objectName() == "MainViewController"; }))
        << "a circle manager goes to the main screen here";

    ASSERT_EQ(server->requests().size(), 1);
    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.field("login"), "13800138000");
    EXPECT_EQ(request.field("password"), "s3cret");
    EXPECT_EQ(request.field("qq_openid"), "OPENID-9");
    EXPECT_EQ(request.field("openid_flag"), "-1");

    EXPECT_EQ(DBUser().findWithUid("1").value("password"), QVariant(""));
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("serverID"), QVariant("1024"));
    EXPECT_EQ(ThirdPartyLogin::getQQLoginInformation().value("saveQQLoginOpenId"), QVariant("OPENID-9"));
    EXPECT_EQ(UserDefaults::standard().stringForKey("DefaultShowEmail"), "13800138000");
    EXPECT_EQ(UserDefaults::standard().stringForKey("allowedDevice"), "AA:BB:01");
    EXPECT_TRUE(UserDefaults::standard().boolForKey("appNotToNewestVersion"));
    EXPECT_EQ(ChatAccountCredentials::username(), "im1024");
    EXPECT_EQ(PushClient::alias(), "1024");
    EXPECT_TRUE(health.heights.isEmpty()) << "this road writes no height sample";
}

TEST_F(BindAccountToQQTest, WithoutScalesTheFirstSignInHereBindsAScale)
{
    server->on("POST", kSignIn, ScriptedReply::envelope(20000, QVariantMap{{"user", signInRecord({})}}));
    QuenvarUserDefault::saveIsFirstLoginIn(QVariantList{QVariantMap{{"user_id", "1024"}, {"loginIn_flag", "0"}},
                                                        QVariantMap{{"user_id", "1024"}, {"loginIn_flag", "1"}}});
    openFromSignInScreen();

    bind("13800138000", "");
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController()->objectName() == "BindDeviceViewController"; }));
    TestUi::settle();
    EXPECT_EQ(navigation->topViewController()->property("fromControllerType"), QVariant(1));
    EXPECT_EQ(navigation->count(), 3) << "one page pushed, once";
    EXPECT_EQ(QuenvarUserDefault::getIsFirstLoginIn().size(), 3);
    EXPECT_FALSE(server->lastRequest().hasField("qq_openid")) << "no QQ sign-in stored: a plain sign-in";
    EXPECT_FALSE(server->lastRequest().hasField("openid_flag"));
}

TEST_F(BindAccountToQQTest, RefusalsAndChecks)
{
    openFromSignInScreen();
    bind("", "secret");
    EXPECT_EQ(alertMessage(), "用户名不能为空");
    dismissAlerts();

    Reachability::shared()->setForced(false);
    bind("13800138000", "secret");
    EXPECT_EQ(alertMessage(), "无网络连接，请先打开网络！");
    dismissAlerts();
    Reachability::shared()->setForced(std::nullopt);
    TestUi::settle();
    EXPECT_TRUE(server->requests().isEmpty());

    const struct
    {
        ScriptedReply reply;
        QString shown;
    } cases[] = {
        {ScriptedReply::envelope(50000, QVariant(), "QQ账号已绑定其他Telvoria账号"), "QQ账号已绑定其他Telvoria账号"},
        {ScriptedReply::envelope(40002, QVariant(), "Wrong password"), Localizable::text("badNetWork")},
        {ScriptedReply::envelope(40002, QVariant(), "密码错误"), "密码错误"},
    };
    for (const auto& c : cases) {
        server->on("POST", kSignIn, c.reply);
        bind("13800138000", "secret");
        ASSERT_TRUE(waitUntil([&] { return AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(alertMessage(), c.shown);
        dismissAlerts();
    }
    EXPECT_EQ(TestUi::find<TextField>(page, "userNameTextField")->text(), "13800138000");
}

TEST_F(BindAccountToQQTest, AProfileWithoutBirthdayOpensTheProfileForm)
{
    server->on("POST", kSignIn, ScriptedReply::envelope(20000, QVariantMap{{"user", signInRecord({device("aa")}, 0, "")}}));
    openFromSignInScreen();
    bind("13800138000", "secret");
    ASSERT_TRUE(waitUntil([&] { return !QuenvarUserDefault::GetCurrentUser().isEmpty(); }));
    TestUi::settle();
    EXPECT_EQ(rootScreen(), navigation);
    ASSERT_NE(navigation->topViewController(), page.data()) << "not left on this screen with nothing to do";
    EXPECT_EQ(navigation->topViewController()->objectName(), "UserInfoViewController");
}

} // namespace
