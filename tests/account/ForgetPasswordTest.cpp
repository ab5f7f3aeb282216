// The password-reset page: its checks, its request and how it ends.
#include "AccountScreenFixture.h"
#include "CodeRowDriver.h"

#include "platform/kit/TextField.h"
#include "account/ChoiceViewController.h"
#include "account/ForgetPasswordViewController.h"
#include "account/IdentifyingCodeTool.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/NavigationController.h"
#include "platform/sdk/SmsCodeClient.h"
#include "ui/Localizable.h"

namespace {

const QString kForgetCodePath = QStringLiteral("/api/v5/users/identifying_code.json");
const QString kResetPath = QStringLiteral("/api/v5/users/reset_password.json");
const QString kForgetPhone = QStringLiteral("13800138000");

class ForgetPasswordTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
        server->on("GET", kForgetCodePath, ScriptedReply::envelope(20000, QVariantMap()));
        server->on("POST", "/api/v5/users/save_mob_com_sms.json", ScriptedReply::envelope(20000, QVariantMap()));
        UserDefaults::standard().setObject("13900139000", "DefaultShowEmail");
        page = pushOnStack(new ForgetPasswordViewController);
        row = CodeRowDriver(page->codeFlow(), TestUi::find<QLineEdit>(page, "accountTextField"),
                            TestUi::find<QLineEdit>(page, "verificationTextField"),
                            TestUi::find<Button>(page, "getVerificationCode"));
        password = TestUi::find<TextField>(page, "passwordTextField");
    }

    // A code the server texted to the number, typed back.
    QString obtainCode(const QString& number = kForgetPhone)
    {
        row.askForCode(number);
        const QString code = QStringLiteral("4711");
        row.typeCode(code);
        return code;
    }

    QList<RecordedRequest> codeRequests() const { return requestsTo(kForgetCodePath); }

    void confirm() { TestUi::tap(TestUi::find<Button>(page, "conformButton")); }

    QList<RecordedRequest> resetRequests() const { return requestsTo(kResetPath); }

    QPointer<ForgetPasswordViewController> page;
    CodeRowDriver row;
    TextField* password = nullptr;
};

TEST_F(ForgetPasswordTest, OpensWithTheLastAccountAndAHiddenPassword)
{
    EXPECT_EQ(page->title(), "忘记密码");
    EXPECT_EQ(row.account->text(), "13900139000");
    EXPECT_TRUE(password->isSecureTextEntry());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_EQ(password->placeholderText(), "密码:6-16位数字/字母");
    TestUi::saveScreenshot(window.get(), "password_reset");
}

TEST_F(ForgetPasswordTest, ConfirmChecksAccountThenCodeThenItsMatch)
{
    const struct
    {
        QString account, code, message;
    } cases[] = {
        {"", "", "账号不能为空"},
        {"", "1234", "账号不能为空"},
        {kForgetPhone, "", "验证码不能为空"},
        {kForgetPhone, "1234", "验证码错误"},  // no code was asked for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        row.account->setText(c.account);
        row.code->setText(c.code);
        confirm();
        EXPECT_EQ(alertMessage(), c.message);
        dismissAlerts();
    }
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(ForgetPasswordTest, ResetSendsAccountCodeAndPasswordThenCloses)
{
    server->on("PUT", kResetPath, ScriptedReply::envelope(20000, QVariantMap()).after(200));
    TimedNotice::setDelayMilliseconds(100);
    const QString code = obtainCode();
    password->setText("n3w-pass");

    confirm();
    confirm();
    ASSERT_TRUE(waitUntil([&] { return AlertView::topAlert() != nullptr; }));

    ASSERT_EQ(resetRequests().size(), 1);
    const RecordedRequest reset = resetRequests().first();
    EXPECT_EQ(reset.verb, "PUT");
    EXPECT_EQ(reset.field("login"), kForgetPhone);
    EXPECT_EQ(reset.field("code"), code);
    EXPECT_EQ(reset.field("password"), "n3w-pass");
    EXPECT_EQ(AlertView::topAlert()->title(), "温馨提示");
    EXPECT_EQ(alertMessage(), "密码修改成功");
    EXPECT_TRUE(AlertView::topAlert()->buttonTitles().isEmpty());
    EXPECT_EQ(navigation->topViewController(), page.data());

    ASSERT_TRUE(waitUntil([&] { return page.isNull(); })) << "the page closes itself";
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(ForgetPasswordTest, CodeOfAnotherNumberIsRefused)
{
    const QString code = obtainCode();
    row.account->setEnabled(true);  // as if the field could still be edited
    row.account->setText("13900139000");
    row.code->setText(code);

    confirm();

    EXPECT_EQ(alertMessage(), "验证码错误");
    TestUi::settle();
    EXPECT_TRUE(resetRequests().isEmpty());
}

TEST_F(ForgetPasswordTest, FailuresKeepThePageUsable)
{
    const QString badNetWork = Localizable::text("badNetWork");
    obtainCode();
    const struct
    {
        ScriptedReply reply;
        QString shown;
    } cases[] = {
        {ScriptedReply::envelope(40005, QVariant(), "验证码已失效"), "验证码已失效"},
        {ScriptedReply::envelope(40005, QVariant(), "invalid code"), badNetWork},
    };
    for (const auto& c : cases) {
        server->on("PUT", kResetPath, c.reply);
        confirm();
        ASSERT_TRUE(waitUntil([&] { return AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(alertMessage(), c.shown);
        EXPECT_FALSE(page->codeFlow()->isBusy());
        dismissAlerts();
    }

    Reachability::shared()->setForced(false);
    confirm();
    EXPECT_EQ(alertMessage(), "无网络连接，请先打开网络！");
    EXPECT_EQ(resetRequests().size(), 2);
}

TEST_F(ForgetPasswordTest, TakenOverSessionReturnsToTheSignInScreen)
{
    obtainCode();
    server->on("PUT", kResetPath, ScriptedReply::envelope(40100, QVariant(), "您的账号已在另外一台设备上登录，请重新登录！"));
    confirm();
    ASSERT_TRUE(waitUntil([&] { return rootScreen() != navigation; }));
    auto* stack = qobject_cast<NavigationController*>(rootScreen());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(qobject_cast<ChoiceViewController*>(stack->rootViewController()), nullptr);
}

TEST_F(ForgetPasswordTest, TheCodeIsMadeAndJudgedByTheServerAlone)
{
    row.askForCode(kForgetPhone);

    // Nothing chosen here goes out: the server makes the code and texts it.
    ASSERT_EQ(codeRequests().size(), 1);
    const RecordedRequest asked = codeRequests().first();
    EXPECT_EQ(asked.field("login"), kForgetPhone);
    EXPECT_EQ(asked.field("send_type"), "0");
    EXPECT_FALSE(asked.hasField("code"));
    EXPECT_FALSE(asked.hasField("mob_type"));
    EXPECT_EQ(SmsCodeClient::sendRequests(), 0);
    EXPECT_EQ(row.button->title(), "60秒");

    // Any four digits may be the texted code: the row neither judges nor locks them.
    row.typeCode("0000");
    EXPECT_EQ(page->codeFlow()->mark(), VerificationCodeFlow::Mark::None);
    EXPECT_TRUE(row.code->isEnabled());
    EXPECT_EQ(SmsCodeClient::commitRequests(), 0);
    TestUi::settle();
    EXPECT_FALSE(server->lastRequest().path.endsWith("save_mob_com_sms.json"));

    // The server's refusal of a wrong code is what the user reads.
    server->on("PUT", kResetPath, ScriptedReply::envelope(40302, QVariant(), "验证码错误！"));
    password->setText("n3w-pass");
    confirm();
    ASSERT_TRUE(waitUntil([&] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(alertMessage(), "验证码错误！");
    ASSERT_EQ(resetRequests().size(), 1);
    EXPECT_EQ(resetRequests().first().field("code"), "0000");
}

TEST_F(ForgetPasswordTest, EmailAccountsGetTheirCodeFromTheServerWithoutLimit)
{
    const QString email = QStringLiteral("li.lei+scale@example.com");
    for (int i = 0; i < 3; ++i)
        IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(email);

    row.askForCode(email);

    ASSERT_EQ(codeRequests().size(), 1);
    EXPECT_EQ(codeRequests().first().field("login"), email);
    EXPECT_FALSE(codeRequests().first().hasField("code"));
    EXPECT_EQ(SmsCodeClient::sendRequests(), 0);
    EXPECT_EQ(row.button->title(), "60秒");
    EXPECT_TRUE(page->codeFlow()->acceptsCode("1234", email));
}

} // namespace
