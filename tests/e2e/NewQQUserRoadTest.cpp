// A QQ user without an account signs in through the QQ stand-in, skips binding, completes the new
// user's form and arrives at the bind-a-scale page, then gives the account a phone and a password,
// against the dev server program.
#include "DevServerProcess.h"

#include "account/ChoiceViewController.h"
#include "account/FillInUserInfoForQQLoginViewController.h"
#include "account/RegisterWithQQInformationViewController.h"
#include "api/QuenvarClient.h"
#include "ui/ProfileValuePickers.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Window.h"
#include "platform/sdk/QQClient.h"
#include "platform/sdk/SmsCodeClient.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "account/CodeRowDriver.h"
#include "support/ClientCompletionRecorder.h"
#include "support/FormScrolling.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace new_qq_user_road {

TEST(NewQQUserRoadTest, QQUserSkipsBindingAndMakesAnAccount)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    DevServerProcess server(data.path());
    ASSERT_TRUE(server.startForTheApp()) << server.log().toStdString();
    QuenvarDB().createDataBase();
    Destinations::bindDevicePage.install([](int from) {
        auto* bind = new QuenvarBaseViewController;
        bind->setObjectName(QStringLiteral("BindDeviceViewController"));
        bind->setProperty("fromControllerType", from);
        return bind;
    });

    auto window = std::make_unique<Window>();
    auto* choice = new ChoiceViewController;
    auto* navigation = new QuenvarBaseUINavigationController(choice);
    window->setRootViewController(navigation);
    window->show();
    TestUi::settle();

    // QQ answers the sign-in with a token and, later, the QQ profile.
    QQClient::shared()->setUserInfo({{"nickname", QStringLiteral("小周")}, {"gender", QStringLiteral("男")}});
    TestUi::tap(TestUi::find<Button>(choice, "QQLoginBtn"));
    QQClient::shared()->grant("qq-new-user", QDateTime::currentDateTime().addDays(30));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return navigation->topViewController()->objectName() == "BindAccountToQQViewController"; }, 10000))
        << server.log().toStdString();

    TestUi::tap(TestUi::find<Button>(navigation->topViewController(), "skipButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return qobject_cast<FillInUserInfoForQQLoginViewController*>(navigation->topViewController()) != nullptr;
    }));
    auto* form = qobject_cast<FillInUserInfoForQQLoginViewController*>(navigation->topViewController());
    TestUi::settle();
    EXPECT_EQ(form->sex(), "1");
    EXPECT_EQ(TestUi::text(TestUi::find(form, "userNameTextField")), QStringLiteral("小周"));

    FormScrolling::revealAndTap(form->scrollView(), TestUi::find(form, "birthdayEntry"));
    TestUi::tap(TestUi::find(form->pickers()->birthdaySheet(), "pickerConfirmButton"));
    TestUi::settle();
    FormScrolling::revealAndTap(form->scrollView(), TestUi::find(form, "heightEntry"));
    TestUi::tap(TestUi::find(form->pickers()->heightSheet(), "pickerConfirmButton"));
    TestUi::settle();
    FormScrolling::revealAndTap(form->scrollView(), TestUi::find(form, "confirmButton"));

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return navigation->topViewController()->objectName() == "BindDeviceViewController"; }, 10000))
        << server.log().toStdString();
    EXPECT_TRUE(server.log().contains(QStringLiteral("sign_up_for_qq.json -> 20000"))) << server.log().toStdString();
    const QVariantMap owner = DBUser().findWithUid("1");
    const QString serverId = owner.value("serverID").toString();
    EXPECT_FALSE(serverId.isEmpty());
    EXPECT_EQ(owner.value("gender").toString(), "1");
    EXPECT_FALSE(UserDefaults::standard().stringForKey("DefaultSession").isEmpty());

    // The account gets a phone and a password on the quick-registration page, as the QQ sync
    // page's offer opens it; the server takes them with the account's own QQ identity.
    VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
    auto* quick = new RegisterWithQQInformationViewController;
    navigation->pushViewController(quick, false);
    TestUi::settle();
    CodeRowDriver row(quick->codeFlow(), TestUi::find<QLineEdit>(quick, "accountTextField"),
                      TestUi::find<QLineEdit>(quick, "identifyingCodeTextField"),
                      TestUi::find<Button>(quick, "getIdentifyingCodeButton"));
    row.askForCode(QStringLiteral("13800138077"));
    ASSERT_FALSE(SmsCodeClient::lastCode().isEmpty());
    row.typeCode(SmsCodeClient::lastCode());
    TestUi::type(TestUi::find<QLineEdit>(quick, "passwordTextField"), QStringLiteral("qq-phone-1"));
    TestUi::tap(TestUi::find<Button>(quick, "confirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.log().contains(QStringLiteral("bind_phone.json -> 20000")); }, 10000))
        << server.log().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() != quick; }, 10000));
    EXPECT_EQ(DBUser().findWithUid("1").value("user_name").toString(), QStringLiteral("13800138077"));

    // The dev server now knows the QQ identity: a QQ sign-in finds the new account.
    ClientCompletionRecorder signIn;
    QVariantMap params{{"qq_openid", "qq-new-user"}};
    QuenvarClient::sharedClient()->Load(params, signIn.block());
    ASSERT_TRUE(signIn.wait());
    ASSERT_FALSE(signIn.error().has_value()) << signIn.error()->domain().toStdString();
    EXPECT_EQ(signIn.result().toMap().value("id").toString(), serverId);
    // And the phone and password bound above sign in to it too.
    ClientCompletionRecorder phoneSignIn;
    QuenvarClient::sharedClient()->Load({{"user_name", "13800138077"}, {"password", "qq-phone-1"}}, phoneSignIn.block());
    ASSERT_TRUE(phoneSignIn.wait());
    ASSERT_FALSE(phoneSignIn.error().has_value()) << phoneSignIn.error()->domain().toStdString();
    EXPECT_EQ(phoneSignIn.result().toMap().value("id").toString(), serverId);

    for (AlertView* alert : AlertView::shownAlerts())
        alert->dismiss();
    window.reset();
    TestUi::settle();
    VerificationCodeFlow::setTimings({});
    Destinations::bindDevicePage.install({});
}

} // namespace new_qq_user_road
