// The system tab's pages against the dev server program: the feedback page sends with and
// without an account, and the QQ Health page binds, synchronises and unbinds.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"

#include "system/FeedBackViewController.h"
#include "system/SynchronousToQQHealthViewController.h"

#include "account/SignedInAccountStore.h"
#include "account/ThirdPartyLogin.h"
#include "api/QuenvarClient.h"
#include "app/AppDelegate.h"
#include "app/QuenvarBaseUINavigationController.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/Window.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "ui/Localizable.h"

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

} // namespace
