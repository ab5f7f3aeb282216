// QQ sign-in from the sign-in screen: the stored token, the server's answer and the QQ profile.
#include "AccountScreenFixture.h"
#include "SignInRecords.h"

#include "account/BindAccountToQQViewController.h"
#include "account/ChoiceViewController.h"
#include "account/rules/ThirdPartyLogin.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TextField.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/LoadAnimationView.h"

namespace {

const QString kSignIn = QStringLiteral("/api/v5/users/sign_in.json");
// Made when used: the zone is set only once the tests run.
QDateTime expiry()
{
    return QDateTime::fromMSecsSinceEpoch(1700000000999);
}

class QQSignInTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        UserDefaults::standard().setObject("13900139000", "DefaultShowEmail");
        screen = showInStack(new ChoiceViewController);
        QQClient::shared()->setUserInfo({{"nickname", "小鱼"}, {"gender", "男"}, {"figureurl_qq_2", "http://q.qlogo.cn/9"}});
    }

    void authoriseInQQ(const QString& token = "T0KEN")
    {
        TestUi::tap(TestUi::find<Button>(screen, "QQLoginBtn"));
        QQClient::shared()->completeAuthorization(token, "OPENID-9", expiry());
        TestUi::settle();
    }

    QString topScreen() const { return navigation->topViewController()->objectName(); }

    ChoiceViewController* screen = nullptr;
};

TEST_F(QQSignInTest, QQUserWithoutAccountIsSentToTheBindingPage)
{
    server->on("POST", kSignIn, ScriptedReply::envelope(20000, QVariantMap{{"user", QVariantMap{{"openid_flag", -1}}}}));

    authoriseInQQ();
    EXPECT_EQ(QQClient::shared()->requestedPermissions(), QStringList{"get_simple_userinfo"});
    ASSERT_TRUE(waitUntil([&] { return topScreen() == "BindAccountToQQViewController"; }));

    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.field("qq_openid"), "OPENID-9");
    EXPECT_EQ(request.field("qq_access_token"), "T0KEN") << "QQ's token goes beside the identity it was granted for";
    EXPECT_FALSE(request.hasField("login"));
    EXPECT_FALSE(request.hasField("password"));
    EXPECT_EQ(ThirdPartyLogin::getQQLoginInformation(),
              (QVariantMap{{"saveQQLoginAccessToken", "T0KEN"},
                           {"saveQQLoginOpenId", "OPENID-9"},
                           {"saveQQLoginExpirationDate", "1700000000"},
                           {"saveQQLoginFigureUrl", "http://q.qlogo.cn/9"},
                           {"saveQQLoginNickName", "小鱼"},
                           {"saveQQLoginSex", "1"}}));
    EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty()) << "nothing is signed in yet";
    EXPECT_FALSE(UserDefaults::standard().boolForKey("appLoadMore"));
    EXPECT_FALSE(ChoiceViewController::loadingOverlay()->isAnimating());
    EXPECT_FALSE(screen->isTouchedLogin());
}

TEST_F(QQSignInTest, QQUserWithAccountIsStoredAndRoutedWithoutLookingAtTheRole)
{
    const struct
    {
        const char* name;
        QVariantList devices;
        const char* expectedTop;   // on the sign-in screen's stack
        const char* expectedRoot;  // or the window's new root
    } cases[] = {
        {"circle manager without scales", {}, "BindDeviceViewController", nullptr},
        {"circle manager with a scale", {device("aa:01")}, nullptr, "MainViewController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap record = signInRecord(c.devices, 2);
        record.insert("openid_flag", 1);
        server->on("POST", kSignIn, ScriptedReply::envelope(20000, QVariantMap{{"user", record}}));
        screen = showInStack(new ChoiceViewController);
        QQClient::shared()->setUserInfo({{"nickname", "小鱼"}, {"gender", "女"}});

        authoriseInQQ();
        ASSERT_TRUE(waitUntil([&] {
            return c.expectedRoot ? rootScreen()->objectName() == c.expectedRoot : topScreen() == c.expectedTop;
        }));

        const QVariantMap owner = DBUser().findWithUid("1");
        EXPECT_EQ(owner.value("serverID"), QVariant("1024"));
        EXPECT_EQ(owner.value("password"), QVariant(""));
        EXPECT_EQ(UserDefaults::standard().stringForKey("DefaultShowEmail"), "13900139000")
            << "the account field's text, as it was before the QQ tap";
        EXPECT_EQ(UserDefaults::standard().stringForKey("DefaultSession"), "s3ss10n-k3y");
        EXPECT_EQ(ThirdPartyLogin::getQQLoginInformation().value("saveQQLoginSex"), QVariant("0"))
            << "the QQ sign-in stays stored";
        EXPECT_EQ(health.heights.last(), 1.72);
        EXPECT_EQ(QuenvarUserDefault::getIsFirstLoginIn().size(), 1);
        QuenvarUserDefault::saveIsFirstLoginIn(std::nullopt);
    }
}

TEST_F(QQSignInTest, AuthorisationDuringAPasswordSignInOnlyKeepsTheToken)
{
    server->on("POST", kSignIn, ScriptedReply::envelope(40002, QVariant(), "密码错误").after(400));
    screen->userNameTextField()->setText("13800138000");
    TestUi::tap(TestUi::find<Button>(screen, "loginBtn"));
    ASSERT_TRUE(screen->isTouchedLogin());

    authoriseInQQ();
    EXPECT_EQ(ThirdPartyLogin::getQQLoginInformation().value("saveQQLoginAccessToken"), QVariant("T0KEN"));
    ASSERT_TRUE(waitUntil([&] { return !screen->isTouchedLogin(); }));
    TestUi::settle();
    EXPECT_EQ(server->requests().size(), 1);
    EXPECT_EQ(QQClient::shared()->userInfoRequests(), 0);
}

TEST_F(QQSignInTest, RefusedOrUnreachableQQChangesNothing)
{
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}});
    TestUi::tap(TestUi::find<Button>(screen, "QQLoginBtn"));
    QQClient::shared()->refuseAuthorization(true);
    QQClient::shared()->refuseAuthorization(false);
    QQClient::shared()->reportNoNetwork();
    authoriseInQQ("");
    TestUi::settle();

    EXPECT_TRUE(ThirdPartyLogin::getQQLoginInformation().isEmpty());
    EXPECT_FALSE(QuenvarUserDefault::GetCurrentUser().isEmpty()) << "no wipe";
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(topScreen(), "ChoiceViewController");
}

TEST_F(QQSignInTest, OfflineAfterAuthorisationKeepsTheTokenAndSaysSo)
{
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}});
    Reachability::shared()->setForced(false);

    authoriseInQQ();

    EXPECT_EQ(alertMessage(), "无网络连接，请先打开网络");
    EXPECT_EQ(ThirdPartyLogin::getQQLoginInformation().value("saveQQLoginOpenId"), QVariant("OPENID-9"));
    EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty()) << "the wipe ran before the network test";
    EXPECT_FALSE(screen->isTouchedLogin());
    TestUi::settle();
    EXPECT_TRUE(server->requests().isEmpty());
}

} // namespace
