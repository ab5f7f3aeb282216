#include "account/BindAccountToQQViewController.h"
#include "account/rules/ChatAccountCredentials.h"
#include "account/rules/ChatSignIn.h"
#include "account/rules/ThirdPartyLogin.h"
#include "app/OutsideClientKeys.h"
#include "app/QQHandOverFlow.h"
#include "app/QQHandOverLink.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/QQClient.h"
#include "platform/sdk/QQOpenUrlHandler.h"
#include "platform/sdk/WeChatClient.h"
#include "platform/sdk/WeiboClient.h"
#include "ui/LoadAnimationView.h"
#include "ui/Localizable.h"

#include "StartupFixture.h"

namespace {

const QString kSignIn = "/api/v5/users/sign_in.json";
const QString kBind = "/api/v5/users/bind_qq.json";
const QString kSwitchMessage = "您需要切换至当前的QQ号码登录Telvoria，才能在QQ健康中看到数据哦～";

QUrl handOver(const QString& openId, const QString& from = "qqhealth")
{
    return QUrl(QStringLiteral("quenvar://qqhealth?accesstoken=LINKTOKEN&openid=%1&accesstokenexpiretime=1700000000&from=%2")
                    .arg(openId, from));
}

// ---- The hand-over link ----

struct ParseCase {
    const char* name;
    const char* link;
    QVariantMap expected;
};

class LinksParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(LinksParseTest, HandOverLinkBecomesTheClaimedQQSignIn)
{
    const QUrl url(QString::fromUtf8(GetParam().link));
    EXPECT_TRUE(QQHandOverLink::isHandOver(url));
    EXPECT_EQ(QQHandOverLink::loginInformation(url), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinksParseTest,
    ::testing::Values(
        ParseCase{"AllKeys", "quenvar://open?accesstoken=T1&openid=O1&accesstokenexpiretime=99&from=qqhealth",
                  {{"saveQQLoginAccessToken", "T1"}, {"saveQQLoginOpenId", "O1"}, {"saveQQLoginExpirationDate", "99"},
                   {"from", "qqhealth"}}},
        ParseCase{"TextBeforeTheTokenIsIgnored", "quenvar://open?openid=EARLY&x=1&accesstoken=T&openid=O",
                  {{"saveQQLoginAccessToken", "T"}, {"saveQQLoginOpenId", "O"}}},
        ParseCase{"PieceWithoutValueIsSkipped", "quenvar://open?accesstoken=T&broken&openid=O",
                  {{"saveQQLoginAccessToken", "T"}, {"saveQQLoginOpenId", "O"}}},
        ParseCase{"ValueKeepsItsEqualsSigns", "quenvar://open?accesstoken=YWJj==&openid=O",
                  {{"saveQQLoginAccessToken", "YWJj=="}, {"saveQQLoginOpenId", "O"}}},
        ParseCase{"OtherKeysAreIgnored", "quenvar://open?accesstoken=T&appid=123&from=qq",
                  {{"saveQQLoginAccessToken", "T"}, {"from", "qq"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinksParse, LinkWithoutTokenIsNoHandOver)
{
    EXPECT_FALSE(QQHandOverLink::isHandOver(QUrl("quenvar://open?access_token=T&openid=O")));
    EXPECT_FALSE(QQHandOverLink::isFromQQHealth(QQHandOverLink::loginInformation(QUrl("quenvar://x?accesstoken=T"))));
}

// ---- The app delegate's link entries ----

class LinksTest : public StartupTest
{
public:
    void SetUp() override
    {
        StartupTest::SetUp();
        setDefault("CFBundleShortVersionString", "3.1.1");
    }

    void launchSignedIn(const QString& boundOpenId = QStringLiteral(""))
    {
        signInAsOwner(0, boundOpenId);
        launch();
        ASSERT_EQ(rootDescription(), "mainScreen");
    }

    static QQClient* qq() { return QQClient::shared(); }
    static QQHandOverFlow* flow() { return app()->qqHandOverFlow(); }

    // QQ returns to the app with the authorisation it made.
    static void qqAnswers(const QString& openId, const QString& token = "QQTOKEN")
    {
        const QUrl answer(QStringLiteral("tencent%1://qzapp/mqzone/0?access_token=%2&openid=%3&expires_in=7776000")
                              .arg(OutsideClientKeys::qqAppId(), token, openId));
        app()->applicationOpenURL(answer);
        TestUi::settle();
    }

    static QString storedOpenId() { return ThirdPartyLogin::getQQLoginInformation().value("saveQQLoginOpenId").toString(); }
    QStringList paths() const { return requestedPaths(*server); }
};

TEST_F(LinksTest, WeChatAndWeiboLinksAreHandedOnceAndAnsweredYes)
{
    launch();
    const QUrl weChat(OutsideClientKeys::weChatAppId() + "://platformId=wechat?errCode=0");
    const QUrl weibo("wb" + OutsideClientKeys::weiboAppKey() + "://response?kind=send&statusCode=0");

    EXPECT_TRUE(app()->applicationOpenURL(weChat));
    EXPECT_EQ(WeChatClient::handledLinks(), 1);
    EXPECT_EQ(WeiboClient::handledLinks(), 0);
    EXPECT_TRUE(app()->applicationHandleOpenURL(weChat));
    EXPECT_EQ(WeChatClient::handledLinks(), 2);

    EXPECT_TRUE(app()->applicationOpenURL(weibo));
    EXPECT_EQ(WeiboClient::handledLinks(), 1);
    EXPECT_EQ(WeChatClient::handledLinks(), 2);
    EXPECT_TRUE(app()->applicationHandleOpenURL(weibo));
    EXPECT_EQ(WeiboClient::handledLinks(), 1);
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
}

TEST_F(LinksTest, WeiboAuthorisationAnswerIsShownWithoutItsToken)
{
    launch();
    const QUrl answer("wb" + OutsideClientKeys::weiboAppKey()
                      + "://response?kind=authorize&statusCode=0&userID=5566&accessToken=SECRET-TOKEN");

    app()->handleOpenURL(answer);

    ASSERT_TRUE(AlertView::topAlert());
    EXPECT_EQ(AlertView::topAlert()->title(), Localizable::text("AppDelegate_respFromWeiBo_title"));
    EXPECT_TRUE(AlertView::topAlert()->message().contains("5566"));
    EXPECT_FALSE(AlertView::topAlert()->message().contains("SECRET-TOKEN"));
    EXPECT_EQ(AlertView::topAlert()->buttonTitles(), QStringList{Localizable::text("ok")});
}

TEST_F(LinksTest, QQLinkAnswersOnlyAnAuthorisationTheAppAskedFor)
{
    launch();
    const QUrl answer(QStringLiteral("tencent%1://qzapp/mqzone/0?access_token=T&openid=O&expires_in=60").arg(OutsideClientKeys::qqAppId()));
    EXPECT_TRUE(QQOpenUrlHandler::canHandleOpenURL(answer));
    EXPECT_FALSE(app()->applicationHandleOpenURL(answer));
    EXPECT_TRUE(qq()->accessToken().isEmpty());

    flow()->startAuthorization();
    EXPECT_TRUE(app()->applicationHandleOpenURL(answer));
    // Only the link's part is looked at here; the sign-in it would lead to is not.
    qq()->setSessionDelegate(nullptr);
    EXPECT_EQ(qq()->openId(), "O");
    EXPECT_FALSE(app()->applicationHandleOpenURL(answer));
}

TEST_F(LinksTest, TokenLinkNotFromQQHealthOnlyReplacesTheClaim)
{
    launchSignedIn();

    EXPECT_TRUE(app()->handleOpenURL(handOver("OTHER", "qqgame")));
    spin();

    EXPECT_EQ(flow()->tempQQLoginInformation().value("saveQQLoginOpenId"), "OTHER");
    EXPECT_EQ(flow()->tempQQLoginInformation().value("from"), "qqgame");
    EXPECT_EQ(qq()->authorizeRequests(), 0);
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
    EXPECT_TRUE(storedOpenId().isEmpty());
}

TEST_F(LinksTest, UnboundAccountIsBoundToTheQQAccountQQAuthorised)
{
    launchSignedIn();
    server->on("POST", kSignIn, ScriptedReply::envelope(20000, QVariantMap{{"user", QVariantMap{{"openid_flag", -1}}}}));
    server->on("POST", kBind, ScriptedReply::envelope(20000, QVariantMap{}));
    qq()->setUserInfo({{"nickname", "小明"}, {"gender", "男"}, {"figureurl_qq_2", "http://q/face.png"}});

    app()->handleOpenURL(handOver("LINKOPENID"));
    ASSERT_TRUE(server->waitForRequests(1));
    EXPECT_EQ(server->lastRequest().field("qq_openid"), "LINKOPENID");
    ASSERT_TRUE(waitUntil([] { return qq()->authorizeRequests() == 1; }));
    EXPECT_EQ(qq()->requestedPermissions(), QStringList{"get_simple_userinfo"});
    EXPECT_EQ(flow()->QQLoginScene(), QQHandOverFlow::bindingScene);

    qqAnswers("REALOPENID");
    ASSERT_TRUE(server->waitForRequests(2));
    const RecordedRequest bind = server->lastRequest();
    EXPECT_EQ(bind.path, kBind);
    EXPECT_EQ(bind.field("qq_openid"), "REALOPENID");
    EXPECT_EQ(bind.field("user_id"), "1024");
    EXPECT_EQ(bind.field("bind_flag"), "1");
    EXPECT_EQ(bind.field("terminal_user_session_key"), "old-session");

    ASSERT_TRUE(waitUntil([] { return DBUser().findWithUid("1").value("qq_openid") == "REALOPENID"; }));
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("qq_openid"), "REALOPENID");
    EXPECT_EQ(flow()->QQLoginScene(), 0);
    const QVariantMap stored = ThirdPartyLogin::getQQLoginInformation();
    EXPECT_EQ(stored.value("saveQQLoginOpenId"), "REALOPENID");
    EXPECT_EQ(stored.value("saveQQLoginAccessToken"), "QQTOKEN");
    EXPECT_EQ(stored.value("saveQQLoginNickName"), "小明");
    EXPECT_EQ(stored.value("saveQQLoginSex"), "1");
    EXPECT_EQ(rootDescription(), "mainScreen");
}

TEST_F(LinksTest, FailedBindingChangesNothing)
{
    launchSignedIn();
    server->on("POST", kSignIn, ScriptedReply::envelope(20000, QVariantMap{{"user", QVariantMap{{"openid_flag", -1}}}}));
    server->on("POST", kBind, ScriptedReply::envelope(40001, QVariant(), "绑定失败"));
    app()->handleOpenURL(handOver("LINKOPENID"));
    ASSERT_TRUE(waitUntil([] { return qq()->authorizeRequests() == 1; }));

    qqAnswers("REALOPENID");
    ASSERT_TRUE(server->waitForRequests(2));
    // The refusal has been handled once the waiting sign stops.
    ASSERT_TRUE(flow()->loadAnimationView());
    EXPECT_TRUE(waitUntil([] { return !flow()->loadAnimationView()->isAnimating(); }));

    EXPECT_EQ(DBUser().findWithUid("1").value("qq_openid"), "");
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
}

TEST_F(LinksTest, SameQQAccountWithStoredSignInChangesNothing)
{
    launchSignedIn("LINKOPENID");
    ThirdPartyLogin::saveQQLoginInformation({{"saveQQLoginOpenId", "LINKOPENID"}, {"saveQQLoginAccessToken", "KEPT"}});

    app()->handleOpenURL(handOver("LINKOPENID"));
    spin();

    EXPECT_EQ(qq()->authorizeRequests(), 0);
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(ThirdPartyLogin::getQQLoginInformation().value("saveQQLoginAccessToken"), "KEPT");
}

TEST_F(LinksTest, SameQQAccountWithoutStoredSignInAsksQQ)
{
    launchSignedIn("LINKOPENID");

    app()->handleOpenURL(handOver("LINKOPENID"));

    EXPECT_TRUE(waitUntil([] { return qq()->authorizeRequests() == 1; }));
    // The link's claim is not stored as the QQ sign-in; QQ's own answer will be.
    EXPECT_TRUE(storedOpenId().isEmpty());
}

TEST_F(LinksTest, OtherQQAccountAsksToSwitchAndCancelChangesNothing)
{
    launchSignedIn("BOUNDOPENID");

    app()->handleOpenURL(handOver("LINKOPENID"));

    AlertView* alert = AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert, flow()->exchangeQQLoginAlertView());
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), kSwitchMessage);
    EXPECT_EQ(alert->buttonTitles(), (QStringList{"取消", "切换"}));

    ASSERT_TRUE(TestUi::answerAlert(0));
    spin();
    EXPECT_EQ(qq()->authorizeRequests(), 0);
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(rootDescription(), "mainScreen");
}

TEST_F(LinksTest, SwitchingSignsInWithTheAuthorisedQQAccountNotTheLinksClaim)
{
    launchSignedIn("BOUNDOPENID");
    server->on("POST", kSignIn, ScriptedReply::envelope(20000, QVariantMap{{"user", serverUser({scaleDevice("aa:bb:cc:dd:ee:01")})}}));
    app()->handleOpenURL(handOver("LINKOPENID"));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(waitUntil([] { return qq()->authorizeRequests() == 1; }));

    qqAnswers("REALOPENID");

    ASSERT_TRUE(server->waitForRequests(1));
    EXPECT_EQ(server->lastRequest().path, kSignIn);
    EXPECT_EQ(server->lastRequest().field("qq_openid"), "REALOPENID");
    EXPECT_TRUE(waitUntil([] { return rootDescription() == "mainScreen" && !QuenvarUserDefault::NeedToLoad(); }));
}

TEST_F(LinksTest, PhoneWithoutProfileSignsInThroughQQStraightAway)
{
    launch();
    ASSERT_TRUE(QuenvarUserDefault::NeedToGetUserInfo());

    app()->handleOpenURL(handOver("LINKOPENID"));

    EXPECT_TRUE(waitUntil([] { return qq()->authorizeRequests() == 1; }));
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(LinksTest, CheckFailureTextsFollowTheServerMessageRule)
{
    launchSignedIn();
    for (const auto& [message, shown] : {std::pair<QString, QString>{"账号异常", "账号异常"},
                                         std::pair<QString, QString>{"Bad request", "绑定失败，请重新拉起！"}}) {
        server->on("POST", kSignIn, ScriptedReply::envelope(40001, QVariant(), message));
        flow()->loginToCheckQQIsAUser({{"qq_openid", "X"}});
        ASSERT_TRUE(waitUntil([] { return AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(AlertView::topAlert()->message(), shown);
        AlertView::topAlert()->dismiss();
        TestUi::settle();
    }
    EXPECT_EQ(rootDescription(), "mainScreen");
}

// ---- Signing in by QQ ----

class LinksQQSignInTest : public LinksTest
{
public:
    void SetUp() override
    {
        LinksTest::SetUp();
        launchSignedIn();
        setDefault("DefaultShowEmail", "alice@example.com");
    }

    void signInReplying(const ScriptedReply& reply)
    {
        server->on("POST", kSignIn, reply);
        flow()->loginToAppWithParams({{"qq_openid", "REALOPENID"}});
        ASSERT_TRUE(server->waitForRequests(1));
        ASSERT_TRUE(waitUntil([] { return !flow()->loadAnimationView()->isAnimating(); }));
        TestUi::settle();
    }

    static QVariantList firstLogins() { return QuenvarUserDefault::getIsFirstLoginIn(); }
    static ScriptedReply signedIn(const QVariantList& devices)
    {
        return ScriptedReply::envelope(20000, QVariantMap{{"user", serverUser(devices)}});
    }
};

TEST_F(LinksQQSignInTest, TwoScalesAreStoredUpperCasedAndTheMainScreenOpens)
{
    QuenvarUserDefault::saveIsFirstLoginIn(QVariantList{QVariantMap{{"user_id", "1024"}, {"loginIn_flag", "1"}}});
    signInReplying(signedIn({scaleDevice("aa:bb:cc:dd:ee:01"), scaleDevice("aa:bb:cc:dd:ee:0f")}));

    EXPECT_EQ(rootDescription(), "mainScreen");
    const QVariantList scales = QuenvarUserDefault::GetMACAdress();
    ASSERT_EQ(scales.size(), 2);
    EXPECT_EQ(scales.at(0).toMap().value("mac"), "AA:BB:CC:DD:EE:01");
    EXPECT_EQ(scales.at(1).toMap().value("mac"), "AA:BB:CC:DD:EE:0F");
    EXPECT_EQ(defaults().stringForKey("allowedDevice"), "AA:BB:CC:DD:EE:0F");
    // A sign-in with a scale records the account again, even when it is listed already.
    EXPECT_EQ(firstLogins().size(), 2);
    EXPECT_EQ(defaults().stringForKey("DefaultShowEmail"), "alice@example.com");
    EXPECT_EQ(defaults().stringForKey("DefaultSession"), "new-session");
    EXPECT_TRUE(defaults().boolForKey("appLoadMore"));
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("id"), "1");
}

// A switch to the QQ account's app account leaves the last account's chat behind: the new
// account's chat takes its place at once, so the last one never reads his messages to the new
// account nor writes as him, and the next start signs in the new one.
TEST_F(LinksQQSignInTest, SwitchingAccountsSignsTheLastAccountsChatOut)
{
    ChatClient* chat = ChatClient::sharedClient();
    ChatSignIn lastAccount;
    lastAccount.chatAsyncRegister("im9", "old-im-secret");
    ASSERT_TRUE(waitUntil([&] { return chat->loginUsername() == "im9" && chat->isAutoLoginEnabled(); }));

    signInReplying(signedIn({scaleDevice("aa:bb:cc:dd:ee:01")}));

    EXPECT_EQ(rootDescription(), "mainScreen");
    EXPECT_EQ(ChatAccountCredentials::username(), "im1024") << "the new account's chat is the one to sign in";
    EXPECT_TRUE(waitUntil([&] { return chat->loginUsername() == "im1024"; }));
    EXPECT_EQ(chat->writingAccount(), "im1024");
    EXPECT_TRUE(waitUntil([&] { return chat->isAutoLoginEnabled(); })) << "the next start signs the new account in";
}

TEST_F(LinksQQSignInTest, FirstSignInWithoutScaleOpensTheBindPage)
{
    signInReplying(signedIn({}));

    EXPECT_EQ(rootDescription(), "stack(bindDevicePage)");
    auto* stack = qobject_cast<NavigationController*>(root());
    EXPECT_EQ(stack->rootViewController()->property("fromControllerType"), 1);
    ASSERT_EQ(firstLogins().size(), 1);
    EXPECT_EQ(firstLogins().first().toMap().value("user_id"), "1024");
}

TEST_F(LinksQQSignInTest, KnownAccountWithoutScaleOpensTheMainScreen)
{
    QuenvarUserDefault::saveIsFirstLoginIn(QVariantList{QVariantMap{{"user_id", "1024"}, {"loginIn_flag", "1"}}});

    signInReplying(signedIn({}));

    EXPECT_EQ(rootDescription(), "mainScreen");
    EXPECT_EQ(firstLogins().size(), 1);
}

TEST_F(LinksQQSignInTest, QQAccountWithoutAppAccountOpensTheBindingPage)
{
    signInReplying(ScriptedReply::envelope(20000, QVariantMap{{"user", QVariantMap{{"openid_flag", "-1"}}}}));

    auto* stack = qobject_cast<NavigationController*>(root());
    ASSERT_TRUE(stack);
    auto* page = qobject_cast<BindAccountToQQViewController*>(stack->rootViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->fromType(), 1);
}

TEST_F(LinksQQSignInTest, NewestVersionNoticeSurvivesTheWipe)
{
    setDefault("appNotToNewestVersion", true);
    setDefault("globalThemeColor", "violet.png");

    signInReplying(signedIn({scaleDevice("aa:bb:cc:dd:ee:01")}));

    EXPECT_TRUE(defaults().boolForKey("appNotToNewestVersion"));
    EXPECT_EQ(defaults().stringForKey("globalThemeColor"), "violet.png");
}

struct QQFailureCase {
    const char* name;
    QString serverMessage;
    QString shown;  // empty: no alert
};

class LinksQQSignInFailureTest : public LinksQQSignInTest, public ::testing::WithParamInterface<QQFailureCase>
{
};

TEST_P(LinksQQSignInFailureTest, FailedSignInLeavesTheSignInScreenNotTheEmptiedAccount)
{
    signInReplying(ScriptedReply::envelope(40001, QVariant(), GetParam().serverMessage));

    EXPECT_EQ(rootDescription(), "stack(signInScreen)");
    EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty());
    if (GetParam().shown.isEmpty()) {
        EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
    } else {
        ASSERT_TRUE(AlertView::topAlert());
        EXPECT_EQ(AlertView::topAlert()->message(), GetParam().shown);
        EXPECT_TRUE(TestUi::answerAlert(0)) << "the failure lies above the new sign-in screen";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, LinksQQSignInFailureTest,
    ::testing::Values(QQFailureCase{"ChineseAsSent", "该账号已被冻结", "该账号已被冻结"},
                      QQFailureCase{"Latin", "Forbidden", Localizable::text("badNetWork")},
                      QQFailureCase{"Empty", "", Localizable::text("badNetWork")},
                      QQFailureCase{"SessionKicked", "您的账号已在另外一台设备上登录，请重新登录！", QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinksQQSignInTest, OfflineSignInWarnsAndLeavesTheSignInScreen)
{
    Reachability::shared()->setForced(false);

    flow()->loginToAppWithParams({{"qq_openid", "REALOPENID"}});
    TestUi::settle();

    ASSERT_TRUE(AlertView::topAlert());
    EXPECT_EQ(AlertView::topAlert()->message(), "无网络连接，请先打开网络！");
    EXPECT_EQ(rootDescription(), "stack(signInScreen)");
    EXPECT_TRUE(server->requests().isEmpty());
}

} // namespace
