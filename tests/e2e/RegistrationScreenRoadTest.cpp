// A new user registers on the registration screen against the dev server program.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"
#include "RegistrationFormFilling.h"
#include "SqliteFileQuery.h"

#include "account/BRegisterViewController.h"
#include "account/CodeRowDriver.h"
#include "account/RegisterViewController.h"
#include "account/VerificationCodeFlow.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Window.h"
#include "platform/sdk/SmsCodeClient.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace registration_screen_road {

class RegistrationScreenRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        QuenvarDB().createDataBase();
        VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
        Destinations::bindDevicePage.install([](int) {
            auto* bind = new QuenvarBaseViewController;
            bind->setObjectName(QStringLiteral("BindDeviceViewController"));
            return bind;
        });
    }

    void TearDown() override
    {
        closeWindow();
        Destinations::bindDevicePage.install({});
        VerificationCodeFlow::setTimings({});
    }

    // Opens the registration screen, fills it as a new user does and confirms it.
    void registerWith(const QString& phone, const QString& password, const QString& name)
    {
        window = std::make_unique<Window>();
        page = new RegisterViewController;
        navigation = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window->setRootViewController(navigation);
        window->show();
        navigation->pushViewController(page, false);
        TestUi::settle();
        fillAndConfirmRegistration(page, phone, password, name);
    }

    bool reachesBindPage() const
    {
        return QTest::qWaitFor(
            [&] { return navigation->topViewController()->objectName() == "BindDeviceViewController"; }, 10000);
    }

    QList<QStringList> serverAccounts(const QString& phone) const
    {
        const QString sql = QStringLiteral("SELECT p.account_name FROM users u JOIN profiles p ON p.user_id = u.id"
                                           " WHERE u.login = '%1'")
                                .arg(phone);
        return querySqliteFile(QDir(data.path()).filePath("devserver.sqlite"), sql.toUtf8().constData());
    }

    void closeWindow()
    {
        for (AlertView* alert : AlertView::shownAlerts())
            alert->dismiss();
        window.reset();
        TestUi::settle();
    }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<Window> window;
    RegisterViewController* page = nullptr;
    QuenvarBaseUINavigationController* navigation = nullptr;
};

TEST_F(RegistrationScreenRoadTest, NewUserRegistersAndOwnsThePhone)
{
    registerWith(QStringLiteral("13900139000"), QStringLiteral("pass-5678"), QStringLiteral("xiaoli"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    ASSERT_TRUE(reachesBindPage()) << server->log().toStdString();
    EXPECT_TRUE(server->log().contains(QStringLiteral("sign_up.json -> 20000"))) << server->log().toStdString();
    const QVariantMap owner = DBUser().findWithUid("1");
    EXPECT_FALSE(owner.value("serverID").toString().isEmpty());
    EXPECT_EQ(owner.value("gender").toString(), "0");
    EXPECT_FALSE(UserDefaults::standard().stringForKey("DefaultSession").isEmpty());
    EXPECT_EQ(UserDefaults::standard().stringForKey("DefaultShowEmail"), "13900139000");
}

// The name field takes any length; the server keeps every name a person could mean, and one
// past its storage bound is refused with a message the screen shows, the form left as it was.
TEST_F(RegistrationScreenRoadTest, ANameOfAnyLengthAPersonTypesIsKeptAndOnePastTheBoundIsRefusedOnTheForm)
{
    const struct
    {
        const char* phone;
        QString name;
        bool kept;
    } cases[] = {
        {"13900139001", QStringLiteral("我的名字有十二个字这么长啊"), true},
        {"13900139002", QString(200, QLatin1Char('n')), true},
        {"13900139003", QString(201, QLatin1Char('n')), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("a name of %1 characters").arg(c.name.size()).toStdString());
        const QString phone = QString::fromLatin1(c.phone);
        registerWith(phone, QStringLiteral("pass-5678"), c.name);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        if (c.kept) {
            ASSERT_TRUE(reachesBindPage()) << server->log().toStdString();
            EXPECT_EQ(serverAccounts(phone), (QList<QStringList>{{c.name}}));
            EXPECT_EQ(DBUser().findWithNickName(c.name).value("usertype").toString(), "0");
        } else {
            ASSERT_TRUE(QTest::qWaitFor([] { return TestUi::alertMessage() == QStringLiteral("请求格式有误！"); }, 10000))
                << TestUi::alertMessage().toStdString() << server->log().toStdString();
            EXPECT_EQ(navigation->topViewController(), page);
            EXPECT_EQ(TestUi::find<TextField>(page, "userNameTextField")->text(), c.name);
            EXPECT_TRUE(serverAccounts(phone).isEmpty());
            TestUi::saveScreenshot(window.get(), "registration_name_refused");
        }
        closeWindow();
    }
}

// A family member's account takes the name typed on its own page, however long, as the
// owner's registration does; the profile form's limit of ten is that form's alone.
TEST_F(RegistrationScreenRoadTest, AFamilyMembersAccountKeepsANameLongerThanTheProfileFormsTen)
{
    const QVariantMap owner = signUpOnDevServer({{"user_name", "13900139010"}, {"password", "pass-5678"},
                                                 {"account_name", "主人"}, {"birthday", "1980-01-02"}, {"gender", "1"},
                                                 {"height", "175"}, {"waistline", "0"}, {"hip", "0"}});
    ASSERT_FALSE(owner.isEmpty());
    const QString ownerKey = owner.value("terminal_user_session_key").toString();
    ClientCompletionRecorder added;
    QuenvarClient::sharedClient()->Upload_UserProfile({{"terminal_user_session_key", ownerKey}, {"usertype", "1"},
                                                       {"nick_name", "小红"}, {"gender", "0"}, {"height", "160"},
                                                       {"birthday", "1995-02-03"}, {"waistline", "0"}, {"hip", "0"}},
                                                      added.block());
    ASSERT_TRUE(added.wait() && !added.error()) << server->log().toStdString();
    const QString memberId = added.result().toMap().value("user").toMap().value("id").toString();
    ASSERT_FALSE(memberId.isEmpty());
    DBUser().saveUserInfo({{"serverID", owner.value("id").toString()}, {"nick_name", "主人"},
                           {"terminal_user_session_key", ownerKey}}, 0);
    DBUser().saveUserInfo({{"serverID", memberId}, {"nick_name", "小红"}, {"height", "160"}}, 1);

    window = std::make_unique<Window>();
    auto* memberPage = new BRegisterViewController({{"nick_name", "小红"}, {"birthday", "1995-02-03"}, {"height", "160"},
                                                    {"gender", "0"}, {"waistline", "0"}, {"hip", "0"}, {"sign", ""},
                                                    {"usertype", "1"}, {"avatar_have_flag", "0"},
                                                    {"terminal_user_session_key", ownerKey}, {"serverID", memberId}});
    navigation = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
    window->setRootViewController(navigation);
    window->show();
    navigation->pushViewController(memberPage, false);
    TestUi::settle();

    const QString phone = QStringLiteral("13900139011");
    const QString name = QStringLiteral("小红的名字有十二个字这么长");
    CodeRowDriver row(memberPage->codeFlow(), TestUi::find<QLineEdit>(memberPage, "accountTextField"),
                      TestUi::find<QLineEdit>(memberPage, "identifyCodeTextField"),
                      TestUi::find<Button>(memberPage, "getIdentifyCode"));
    row.askForCode(phone);
    ASSERT_FALSE(SmsCodeClient::lastCode().isEmpty());
    row.typeCode(SmsCodeClient::lastCode());
    TestUi::type(TestUi::find<TextField>(memberPage, "userNameTextField"), name);
    TestUi::type(TestUi::find<TextField>(memberPage, "passwordTextField"), QStringLiteral("member-1"));
    TestUi::tap(TestUi::find<Button>(memberPage, "conformButton"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return server->log().contains(QStringLiteral("second_user_sign_up -> 20000")); }, 10000))
        << TestUi::alertMessage().toStdString() << server->log().toStdString();
    EXPECT_EQ(serverAccounts(phone), (QList<QStringList>{{name}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return DBUser().findWithServerId(memberId).value("usertype") == "2"; }, 10000));
    EXPECT_EQ(DBUser().findWithServerId(memberId).value("account_name").toString(), name);
}

} // namespace registration_screen_road
