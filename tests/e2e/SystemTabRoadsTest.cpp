// The system tab's pages against the dev server program: the feedback page sends with and
// without an account, the QQ Health row signs in through QQ's question and binds, and the QQ
// Health page synchronises and unbinds.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"

#include "system/FeedBackViewController.h"
#include "system/SynchronousToQQHealthViewController.h"
#include "system/SystemListTableViewCell.h"
#include "system/SystemViewController.h"

#include "account/SignedInAccountStore.h"
#include "account/rules/ThirdPartyLogin.h"
#include "api/QuenvarClient.h"
#include "app/AppDelegate.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/TableView.h"
#include "platform/kit/Window.h"
#include "platform/sdkpages/QQAuthorizationPage.h"
#include "platform/sdk/QQClient.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SystemTabRoadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        QuenvarDB().createDataBase();
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
    }

    QVariantMap signUp()
    {
        const QVariantMap user = signUpOnDevServer({{"user_name", "13900139000"}, {"password", "pw-1357"},
                                                    {"account_name", QStringLiteral("小周")}, {"birthday", "1990-01-02"},
                                                    {"height", "172"}, {"gender", "1"}, {"waistline", "80"},
                                                    {"hip", "92"}, {"avatar_have_flag", "0"}});
        SignedInAccountStore::store(user, {});
        return user;
    }
    template <typename Page>
    Page* open()
    {
        stack = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window.setRootViewController(stack);
        window.show();
        auto* page = new Page;
        stack->pushViewController(page, false);
        TestUi::settle();
        return page;
    }
    static QString nextAlert()
    {
        if (!QTest::qWaitFor([] { return TestUi::shownAlert() != nullptr; }, 5000))
            return QString();
        const QString message = TestUi::shownAlert()->message();
        TestUi::answerAlert(0);
        TestUi::settle();
        return message;
    }

    // Taps the system tab's row with this title, as a finger would.
    void tapSystemRow(SystemViewController* tab, const QString& title)
    {
        TableView* table = tab->tableView();
        for (int section = 0; section < table->numberOfSections(); ++section) {
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                table->scrollToRow({section, row}, TableView::ScrollPosition::Middle);
                TestUi::settle();
                auto* cell = qobject_cast<SystemListTableViewCell*>(table->cellForRow({section, row}));
                if (cell && cell->systemModel().title == title) {
                    ASSERT_TRUE(TestUi::tap(cell)) << title.toStdString();
                    TestUi::settle();
                    return;
                }
            }
        }
        FAIL() << "no row " << title.toStdString();
    }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    Window window;
    QPointer<QuenvarBaseUINavigationController> stack;
};

TEST_F(SystemTabRoadsTest, FeedbackIsKeptWithAndWithoutAnAccount)
{
    for (bool signedIn : {false, true}) {
        if (signedIn)
            signUp();
        FeedBackViewController* page = open<FeedBackViewController>();
        nextAlert();  // the greeting
        TestUi::tap(page->opinionTextView());
        TestUi::settle();
        TestUi::type(page->opinionTextView(), QStringLiteral("体脂秤很好用，希望增加更多运动建议和饮食记录"));
        TestUi::settle();
        TestUi::tap(page->sendButton());
        EXPECT_EQ(nextAlert(), Localizable::text("FeedBackViewController_sendSuccess")) << signedIn;
    }
}

TEST_F(SystemTabRoadsTest, QQHealthBindsSynchronisesAndUnbinds)
{
    const QVariantMap user = signUp();
    DBUser owner;
    ASSERT_FALSE(owner.getUserSession().isEmpty());

    // QQ signed the user in on this phone: its token goes beside the open id.
    QQClient::shared()->grant("qq-e2e", QDateTime::currentDateTime().addDays(30));
    ClientCompletionRecorder bind;
    QVariantMap params{{"user_id", owner.getUserServerID()}, {"bind_flag", "1"}, {"qq_openid", "qq-e2e"},
                       {"terminal_user_session_key", owner.getUserSession()}};
    QuenvarClient::sharedClient()->QQBindOrUnbind(params, bind.block());
    ASSERT_TRUE(bind.wait());
    ASSERT_FALSE(bind.error());
    DBUser().deleteOrAddQQOpenId("qq-e2e");
    ThirdPartyLogin::saveQQLoginInformation({{"saveQQLoginAccessToken", "tok"}, {"saveQQLoginOpenId", "qq-e2e"},
                                             {"saveQQLoginNickName", "小周"}, {"saveQQLoginExpirationDate", "4102444800"}});

    QPointer<SynchronousToQQHealthViewController> page = open<SynchronousToQQHealthViewController>();
    TestUi::tap(page->synchronousButton());
    EXPECT_EQ(nextAlert(), "同步成功！");

    TestUi::tap(page->unBindButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page; }, 5000)) << "a successful unbind leaves the page";
    EXPECT_TRUE(DBUser().findWithUid("1").value("qq_openid").toString().isEmpty());
}

// An account without QQ taps "同步至QQ健康": QQ asks the user. Cancelled, the tab stays as it was
// and nothing reaches the server; granted, the QQ account is checked, bound to the account, its
// profile kept, and the sync page opens.
TEST_F(SystemTabRoadsTest, QQHealthRowAsksQQAndBindsWhenGranted)
{
    signUp();
    QQAuthorizationPage::install();
    stack = new QuenvarBaseUINavigationController(new SystemViewController);
    window.setRootViewController(stack);
    window.show();
    TestUi::settle();
    auto* tab = qobject_cast<SystemViewController*>(stack->topViewController());
    ASSERT_TRUE(tab);

    tapSystemRow(tab, QStringLiteral("同步至QQ健康"));
    ASSERT_TRUE(QTest::qWaitFor([] { return TestUi::shownAlert() != nullptr; }, 5000)) << "QQ asks nothing";
    EXPECT_EQ(TestUi::shownAlert(), QQAuthorizationPage::shown()) << "QQ's question is on top";
    EXPECT_TRUE(TestUi::shownAlert()->message().contains(QQAuthorizationPage::nickname()));
    ASSERT_TRUE(TestUi::answerAlert(0));  // 取消
    TestUi::settle();
    QTest::qWait(300);
    EXPECT_EQ(stack->topViewController(), tab);
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    EXPECT_FALSE(server->log().contains(QStringLiteral("sign_in.json"))) << server->log().toStdString();

    tapSystemRow(tab, QStringLiteral("同步至QQ健康"));
    ASSERT_TRUE(QTest::qWaitFor([] { return QQAuthorizationPage::shown() != nullptr; }, 5000));
    ASSERT_EQ(TestUi::shownAlert()->buttonTitles().value(1), QStringLiteral("授权并登录"));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<SynchronousToQQHealthViewController*>(stack->topViewController()) != nullptr; }, 10000))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();
    EXPECT_EQ(TestUi::shownAlert(), nullptr) << TestUi::alertMessage().toStdString();
    EXPECT_EQ(DBUser().findWithUid("1").value("qq_openid").toString(), QQAuthorizationPage::openId());
    EXPECT_EQ(ThirdPartyLogin::getQQLoginInformation().value("saveQQLoginNickName").toString(),
              QQAuthorizationPage::nickname());
    EXPECT_TRUE(server->log().contains(QStringLiteral("bind_qq.json -> 20000"))) << server->log().toStdString();
    TestUi::saveScreenshot(&window, QStringLiteral("system_qq_health_after_qq_granted"));
}

} // namespace
