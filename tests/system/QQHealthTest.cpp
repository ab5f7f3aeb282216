#include "system/QQHealthEntry.h"
#include "system/SynchronousToQQHealthViewController.h"
#include "system/SystemViewController.h"

#include "account/RegisterWithQQInformationViewController.h"
#include "account/rules/ThirdPartyLogin.h"
#include "api/QuenvarClient.h"
#include "app/AppDelegate.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Application.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"
#include "platform/sdk/QQClient.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSignIn = QStringLiteral("/api/v5/users/sign_in.json");
const QString kBind = QStringLiteral("/api/v5/users/bind_qq.json");
const QString kSync = QStringLiteral("/api/v5/measurements/synchronize_qq.json");
const QDateTime kNow(QDate(2026, 6, 1), QTime(9, 0, 0));

class QQHealthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
        AppSettings::set(QStringLiteral("api"), server.apiBase());
        Clock::setFixed(kNow);
    }
    void TearDown() override
    {
        Clock::reset();
        ScreenProfile::setHeight(568);
        Application::setUrlOpener(nullptr);
    }

    void owner(const QString& qqOpenId, const QString& userName = "13800138000")
    {
        DBUser().saveUserInfo({{"serverID", "77"}, {"terminal_user_session_key", "key-77"}, {"user_name", userName},
                               {"qq_openid", qqOpenId}},
                              0);
    }
    static void storedQQ(const QString& openId, const QString& nickName, qint64 expiry)
    {
        ThirdPartyLogin::saveQQLoginInformation({{"saveQQLoginAccessToken", "tok"}, {"saveQQLoginOpenId", openId},
                                                 {"saveQQLoginNickName", nickName},
                                                 {"saveQQLoginExpirationDate", QString::number(expiry)}});
    }
    void openTab()
    {
        system = new SystemViewController;
        stack = new QuenvarBaseUINavigationController(system);
        window.setRootViewController(stack);
        window.show();
        TestUi::settle();
    }
    QQHealthEntry* entry() const { return system->qqHealthEntry(); }
    bool syncPageOpen() const { return qobject_cast<SynchronousToQQHealthViewController*>(stack->topViewController()); }
    QString takeAlert()
    {
        if (!QTest::qWaitFor([] { return TestUi::shownAlert() != nullptr; }, 20000))
            return QString();
        const QString message = TestUi::shownAlert()->message();
        TestUi::answerAlert(0);
        TestUi::settle();
        return message;
    }
    void qqSignsIn(const QString& openId, qint64 expiry)
    {
        QQClient::shared()->completeAuthorization("new-token", openId, QDateTime::fromSecsSinceEpoch(expiry));
        TestUi::settle();
    }

    TestHttpServer server;
    Window window;
    QPointer<SystemViewController> system;
    QPointer<QuenvarBaseUINavigationController> stack;
};

TEST_F(QQHealthTest, TheEntryOpensOnlyForABoundNamedUnexpiredSignIn)
{
    const qint64 later = kNow.toSecsSinceEpoch() + 3600;
    struct Case {
        const char* what;
        QString ownerOpenId;
        QString storedOpenId;
        QString nickName;
        bool authorises;
    };
    const Case cases[] = {
        {"nothing bound", "", "qq-1", "小明", true},
        {"nothing stored", "qq-1", "", "小明", true},
        {"another QQ stored", "qq-1", "qq-2", "小明", true},
        {"no nickname", "qq-1", "qq-1", "", true},
        {"all there", "qq-1", "qq-1", "小明", false},
    };
    openTab();
    for (const Case& c : cases) {
        owner(c.ownerOpenId);
        ThirdPartyLogin::removeQQLoginInformation();
        if (!c.storedOpenId.isEmpty())
            storedQQ(c.storedOpenId, c.nickName, later);
        const int before = QQClient::shared()->authorizeRequests();
        entry()->clickSynchronousToQQHealth();
        TestUi::settle();
        EXPECT_EQ(QQClient::shared()->authorizeRequests() - before, c.authorises ? 1 : 0) << c.what;
        EXPECT_EQ(syncPageOpen(), !c.authorises) << c.what;
        if (syncPageOpen())
            stack->popViewController(false);
        TestUi::settle();
    }
    EXPECT_EQ(QQClient::shared()->requestedPermissions(), QStringList{"get_simple_userinfo"});
}

TEST_F(QQHealthTest, TheExpiryIsValidAtItsSecondAndNotAfter)
{
    owner("qq-1");
    openTab();
    storedQQ("qq-1", "小明", kNow.toSecsSinceEpoch());
    entry()->clickSynchronousToQQHealth();
    TestUi::settle();
    EXPECT_TRUE(syncPageOpen());
    stack->popViewController(false);
    TestUi::settle();

    storedQQ("qq-1", "小明", kNow.toSecsSinceEpoch() - 1);
    for (int tap = 0; tap < 2; ++tap) {
        entry()->clickSynchronousToQQHealth();
        EXPECT_EQ(takeAlert(), "QQ登录已失效，用该QQ重新登录之后才能同步数据");
    }
    EXPECT_FALSE(syncPageOpen());
    EXPECT_EQ(QQClient::shared()->authorizeRequests(), 0) << "the expiry check starts no new sign-in";
}

TEST_F(QQHealthTest, ANewQQIsCheckedBoundAndItsProfileStored)
{
    owner("");
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"usertype", "0"}, {"serverID", "77"}});
    server.on("POST", kSignIn, ScriptedReply::envelope(20000, QVariantMap{{"user", QVariantMap{{"openid_flag", -1}}}}));
    server.on("POST", kBind, ScriptedReply::envelope(20000, QVariantMap{}));
    QQClient::shared()->setUserInfo({{"nickname", "小明"}, {"gender", "女"}, {"figureurl_qq_2", "http://q/p.png"}});
    openTab();
    entry()->clickSynchronousToQQHealth();
    // An expiry after 2038 stays whole.
    const qint64 far = 4102444800;  // 2100-01-01
    qqSignsIn("qq-new", far);
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.requests().at(0).path, kSignIn);
    EXPECT_EQ(server.requests().at(0).field("qq_openid"), "qq-new");
    const RecordedRequest bind = server.requests().at(1);
    EXPECT_EQ(bind.path, kBind);
    EXPECT_EQ(bind.field("bind_flag"), "1");
    EXPECT_EQ(bind.field("user_id"), "77");
    EXPECT_EQ(bind.field("qq_openid"), "qq-new");
    EXPECT_EQ(bind.field("terminal_user_session_key"), "key-77");
    ASSERT_TRUE(QTest::qWaitFor([&] { return syncPageOpen(); }, 20000));

    const QVariantMap stored = ThirdPartyLogin::getQQLoginInformation();
    EXPECT_EQ(stored.value("saveQQLoginExpirationDate"), "4102444800");
    EXPECT_EQ(stored.value("saveQQLoginAccessToken"), "new-token");
    EXPECT_EQ(stored.value("saveQQLoginNickName"), "小明");
    EXPECT_EQ(stored.value("saveQQLoginSex"), "0");
    EXPECT_EQ(DBUser().findWithUid("1").value("qq_openid"), "qq-new");
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("qq_openid"), "qq-new");
    EXPECT_EQ(TestUi::text(qobject_cast<SynchronousToQQHealthViewController*>(stack->topViewController())->nickNameLabel()),
              "小明");
    TestUi::saveScreenshot(&window, "qq_health_568");
}

TEST_F(QQHealthTest, SignInOutcomesForTheBoundAccount)
{
    owner("qq-1");
    storedQQ("qq-1", "", kNow.toSecsSinceEpoch() + 60);
    QQClient::shared()->setUserInfo({{"nickname", "阿强"}, {"gender", "男"}});
    openTab();
    // Same QQ: the token is stored again, the profile fills it, the page opens (no bind).
    entry()->clickSynchronousToQQHealth();
    qqSignsIn("qq-1", kNow.toSecsSinceEpoch() + 7200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return syncPageOpen(); }, 20000));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(ThirdPartyLogin::getQQLoginInformation().value("saveQQLoginSex"), "1");
    stack->popViewController(false);
    TestUi::settle();

    // Another QQ: refused and the stored sign-in goes.
    entry()->clickSynchronousToQQHealth();
    ThirdPartyLogin::removeQQLoginInformation();
    storedQQ("qq-1", "阿强", kNow.toSecsSinceEpoch() + 60);
    QQClient::shared()->setSessionDelegate(entry());
    qqSignsIn("qq-9", kNow.toSecsSinceEpoch() + 7200);
    EXPECT_EQ(takeAlert(), "手机QQ登录账号和当前绑定QQ不一致，请更换成手机QQ登录账号！");
    EXPECT_TRUE(ThirdPartyLogin::getQQLoginInformation().isEmpty());

    // Refused or cancelled, or no token: nothing.
    QQClient::shared()->setSessionDelegate(entry());
    QQClient::shared()->refuseAuthorization(true);
    TestUi::settle();
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
}

TEST_F(QQHealthTest, CheckAndBindFailuresShowTheirTexts)
{
    struct Case {
        const char* what;
        ScriptedReply signIn;
        ScriptedReply bind;
        QString alert;
    };
    const Case cases[] = {
        {"QQ taken", ScriptedReply::envelope(20000, QVariantMap{{"user", QVariantMap{{"openid_flag", 1}}}}),
         ScriptedReply::envelope(20000, QVariantMap{}), "当前QQ已被绑定，无法同步，您可以切换别的QQ账号再选择同步！"},
        {"check refused in English", ScriptedReply::envelope(50000, QVariant(), "server error"),
         ScriptedReply::envelope(20000, QVariantMap{}), "绑定失败，请重新拉起！"},
        {"check refused in Chinese", ScriptedReply::envelope(50000, QVariant(), "账号异常"),
         ScriptedReply::envelope(20000, QVariantMap{}), "账号异常"},
        {"bind refused in English", ScriptedReply::envelope(20000, QVariantMap{{"user", QVariantMap{{"openid_flag", -1}}}}),
         ScriptedReply::envelope(50000, QVariant(), "bind error"), Localizable::text("badNetWork")},
    };
    QQClient::shared()->setUserInfo({{"nickname", "小明"}});
    for (const Case& c : cases) {
        owner("");
        ThirdPartyLogin::removeQQLoginInformation();
        server.on("POST", kSignIn, c.signIn);
        server.on("POST", kBind, c.bind);
        openTab();
        entry()->clickSynchronousToQQHealth();
        qqSignsIn("qq-new", kNow.toSecsSinceEpoch() + 60);
        EXPECT_EQ(takeAlert(), c.alert) << c.what;
        EXPECT_FALSE(syncPageOpen()) << c.what;
        EXPECT_EQ(entry()->requestFromServerCount(), 0) << c.what;
        EXPECT_TRUE(DBUser().findWithUid("1").value("qq_openid").toString().isEmpty()) << c.what;
    }
}


class SyncPageTest : public QQHealthTest
{
protected:
    SynchronousToQQHealthViewController* openPage()
    {
        stack = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window.setRootViewController(stack);
        window.show();
        auto* page = new SynchronousToQQHealthViewController;
        stack->pushViewController(page, false);
        TestUi::settle();
        return page;
    }
};

TEST_F(SyncPageTest, SyncSendsTheQQSignInAndOneRequestAtATime)
{
    owner("qq-1");
    storedQQ("qq-1", "小明", kNow.toSecsSinceEpoch() + 60);
    server.on("POST", kSync, ScriptedReply::envelope(20000, QVariantMap{}).after(300));
    SynchronousToQQHealthViewController* page = openPage();
    TestUi::tap(page->synchronousButton());
    TestUi::tap(page->synchronousButton());
    TestUi::tap(page->unBindButton());
    EXPECT_EQ(takeAlert(), "同步成功！");
    EXPECT_EQ(server.requests().size(), 1) << "the running sync blocks both buttons";
    const RecordedRequest sync = server.lastRequest();
    EXPECT_EQ(sync.field("terminal_user_session_key"), "key-77");
    EXPECT_EQ(sync.field("user_id"), "77");
    EXPECT_EQ(sync.field("access_token"), "tok");
    EXPECT_EQ(sync.field("openid"), "qq-1");
    EXPECT_EQ(sync.field("oauth_consumer_key"), QuenvarClient::qqAppId());
    EXPECT_EQ(page->requestFromServerCount(), 0);
}

TEST_F(SyncPageTest, UnbindClearsTheOwnerAndLeaves)
{
    owner("qq-1");
    storedQQ("qq-1", "小明", kNow.toSecsSinceEpoch() + 60);
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"usertype", "1"}, {"qq_openid", "qq-family"}});
    server.on("POST", kBind, ScriptedReply::envelope(20000, QVariantMap{}));
    QPointer<SynchronousToQQHealthViewController> page = openPage();
    TestUi::tap(page->unBindButton());
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.lastRequest().field("bind_flag"), "-1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page; }, 20000)) << "a successful unbind pops the page";
    EXPECT_TRUE(DBUser().findWithUid("1").value("qq_openid").toString().isEmpty());
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("qq_openid"), "qq-family") << "a family member's record stays";
    EXPECT_FALSE(ThirdPartyLogin::getQQLoginInformation().isEmpty()) << "the stored QQ sign-in stays";
}

TEST_F(SyncPageTest, AnAccountMadeThroughQQIsOfferedRegistrationInstead)
{
    owner("qq-1", "");
    storedQQ("qq-1", "小明", kNow.toSecsSinceEpoch() + 60);
    SynchronousToQQHealthViewController* page = openPage();
    TestUi::tap(page->unBindButton());
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->buttonTitles(), (QStringList{"暂不注册", "立即注册"}));
    TestUi::answerAlert(1);
    TestUi::settle();
    EXPECT_TRUE(qobject_cast<RegisterWithQQInformationViewController*>(stack->topViewController()));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SyncPageTest, ServerTextsAndTheQQHealthPage)
{
    owner("qq-1");
    storedQQ("qq-1", "", kNow.toSecsSinceEpoch() + 60);
    QList<QUrl> opened;
    Application::setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    SynchronousToQQHealthViewController* page = openPage();
    EXPECT_TRUE(TestUi::text(page->nickNameLabel()).isEmpty());
    server.on("POST", kSync, ScriptedReply::envelope(50000, QVariant(), "QQ token invalid"));
    TestUi::tap(page->synchronousButton());
    EXPECT_EQ(takeAlert(), Localizable::text("badNetWork"));
    server.on("POST", kSync, ScriptedReply::envelope(50000, QVariant(), "授权已过期"));
    TestUi::tap(page->synchronousButton());
    EXPECT_EQ(takeAlert(), "授权已过期");

    TestUi::tap(page->checkQQHealthButton());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().query().contains("_wv=2163715&_bid=233"));
}

TEST_F(SyncPageTest, TheSmallScreen)
{
    ScreenProfile::setHeight(480);
    window.resize(320, 480);
    owner("qq-1");
    storedQQ("qq-1", "小明", kNow.toSecsSinceEpoch() + 60);
    SynchronousToQQHealthViewController* page = openPage();
    EXPECT_EQ(window.height(), 480);
    // Both buttons stand whole on the short screen, where a finger reaches them.
    for (QWidget* button : {static_cast<QWidget*>(page->synchronousButton()), static_cast<QWidget*>(page->unBindButton())}) {
        EXPECT_TRUE(TestUi::isTappable(button)) << TestUi::describeWidget(button).toStdString();
        EXPECT_LE(button->mapTo(&window, QPoint(0, button->height())).y(), 480) << TestUi::describeWidget(button).toStdString();
    }
    TestUi::saveScreenshot(&window, "qq_health_480");
}

} // namespace
