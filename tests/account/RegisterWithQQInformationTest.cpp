// Giving an account made from QQ a phone number and a password.
#include "AccountScreenFixture.h"
#include "CodeRowDriver.h"

#include "account/ChoiceViewController.h"
#include "account/RegisterWithQQInformationViewController.h"
#include "account/rules/ThirdPartyLogin.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TextField.h"
#include "platform/sdk/SmsCodeClient.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"

namespace {

const QString kQQCodePath = QStringLiteral("/api/v5/users/identifying_code.json");
const QString kBindPath = QStringLiteral("/api/v5/users/bind_phone.json");
const QString kQQPhone = QStringLiteral("13600136000");

class RegisterWithQQInformationTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
        DBUser().saveUserInfo({{"serverID", "1024"}, {"nick_name", "小鱼"}, {"terminal_user_session_key", "s3ss10n"}}, 0);
        QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid("1"));
        ThirdPartyLogin::saveQQLoginInformation({{"saveQQLoginOpenId", "OPENID-9"}});
        server->on("GET", kQQCodePath, ScriptedReply::envelope(20000, QVariantMap()));
        server->on("POST", "/api/v5/users/save_mob_com_sms.json", ScriptedReply::envelope(20000, QVariantMap()));
        page = pushOnStack(new RegisterWithQQInformationViewController);
        row = CodeRowDriver(page->codeFlow(), TestUi::find<QLineEdit>(page, "accountTextField"),
                            TestUi::find<QLineEdit>(page, "identifyingCodeTextField"),
                            TestUi::find<Button>(page, "getIdentifyingCodeButton"));
        password = TestUi::find<TextField>(page, "passwordTextField");
    }

    void confirm() { TestUi::tap(TestUi::find<Button>(page, "confirmButton")); }

    QPointer<RegisterWithQQInformationViewController> page;
    CodeRowDriver row;
    TextField* password = nullptr;
};

TEST_F(RegisterWithQQInformationTest, ChecksBeforeSending)
{
    TestUi::saveScreenshot(window.get(), "qq_phone_binding");
    EXPECT_EQ(page->title(), "快速注册");
    EXPECT_TRUE(password->isSecureTextEntry());
    row.askForCode("");
    EXPECT_EQ(alertMessage(), "请先输入账号！");
    dismissAlerts();
    row.askForCode("12345");
    EXPECT_EQ(alertMessage(), "请输入正确的手机号码！");
    dismissAlerts();

    const struct
    {
        QString phone, code, message;
    } cases[] = {
        {"", "", "用户名不能为空！"},
        {kQQPhone, "", "请输入验证码！"},
        {kQQPhone, "1234", "验证码错误！"},
    };
    for (const auto& c : cases) {
        row.account->setText(c.phone);
        row.code->setText(c.code);
        confirm();
        EXPECT_EQ(alertMessage(), c.message);
        dismissAlerts();
    }
    TestUi::settle();
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(RegisterWithQQInformationTest, BindingGivesTheOwnerThePhoneAsUserName)
{
    server->on("POST", kBindPath, ScriptedReply::envelope(20000, QVariant()).after(200));
    row.askForCode(kQQPhone);
    EXPECT_EQ(server->lastRequest().field("send_type"), "1");
    row.typeCode(SmsCodeClient::lastCode());
    password->setText("p4ss");

    Reachability::shared()->setForced(false);
    confirm();
    EXPECT_EQ(alertMessage(), "请保持网络畅通！");
    dismissAlerts();
    Reachability::shared()->setForced(std::nullopt);

    confirm();
    confirm();
    ASSERT_TRUE(waitUntil([&] { return page.isNull(); }));

    QList<RecordedRequest> binds;
    for (const RecordedRequest& r : server->requests())
        if (r.path == kBindPath)
            binds << r;
    ASSERT_EQ(binds.size(), 1);
    EXPECT_EQ(binds.first().field("user_id"), "1024");
    EXPECT_EQ(binds.first().field("login"), kQQPhone);
    EXPECT_EQ(binds.first().field("password"), "p4ss");
    EXPECT_EQ(binds.first().field("qq_openid"), "OPENID-9");
    EXPECT_EQ(binds.first().field("terminal_user_session_key"), "s3ss10n");

    const QVariantMap owner = DBUser().findWithUid("1");
    EXPECT_EQ(owner.value("user_name"), QVariant(kQQPhone));
    EXPECT_EQ(owner.value("password"), QVariant(""));
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("user_name"), QVariant(kQQPhone));
}

TEST_F(RegisterWithQQInformationTest, RefusalKeepsEverything)
{
    server->on("POST", kBindPath, ScriptedReply::envelope(40009, QVariant(), "该手机号已绑定"));
    row.askForCode(kQQPhone);
    row.typeCode(SmsCodeClient::lastCode());
    confirm();
    ASSERT_TRUE(waitUntil([&] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(alertMessage(), "该手机号已绑定");
    EXPECT_FALSE(page->codeFlow()->isBusy());
    EXPECT_NE(DBUser().findWithUid("1").value("user_name"), QVariant(kQQPhone));
}

} // namespace
