// A family member kept on the phone becomes an account of its own.
#include "AccountScreenFixture.h"
#include "CodeRowDriver.h"

#include "platform/kit/TextField.h"
#include "account/AccountTexts.h"
#include "account/BRegisterViewController.h"
#include "account/ChoiceViewController.h"
#include "platform/kit/ScrollView.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/NavigationController.h"
#include "platform/sdk/SmsCodeClient.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/Localizable.h"

namespace {

const QString kRegisterCodePath = QStringLiteral("/api/v5/users/identifying_code.json");
const QString kSignUpPath = QStringLiteral("/api/v5/users/second_user_sign_up");
const QString kRegisterPhone = QStringLiteral("13700137000");

QString text(const char* key)
{
    return AccountTexts::text(QLatin1String(key));
}

QVariantMap member()
{
    return {{"nick_name", "小红"},   {"birthday", "1995-02-03"}, {"height", "160"},  {"gender", "0"},
            {"waistline", "70"},    {"hip", "90"},              {"sign", "加油"},   {"usertype", "1"},
            {"avatar_have_flag", "0"}, {"terminal_user_session_key", "s3ss10n"}, {"serverID", "2048"},
            {"infoServerid", "88"}};
}

QVariantMap signUpReply(int serverId, const QString& nickName)
{
    return {{"user",
             QVariantMap{{"id", serverId},
                         {"user_name", kRegisterPhone},
                         {"user_profile", QVariantMap{{"id", 88},
                                                      {"nick_name", nickName},
                                                      {"account_name", "xiaohong"},
                                                      {"height", 160},
                                                      {"gender", 0},
                                                      {"birthday", "1995-02-03"},
                                                      {"user", QVariantMap{{"id", serverId}, {"user_name", kRegisterPhone}}}}}}}};
}

class BRegisterTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
        DBUser().saveUserInfo({{"serverID", "1024"}, {"nick_name", "王小明"}, {"terminal_user_session_key", "s3ss10n"}}, 0);
        DBUser().saveUserInfo({{"serverID", "2048"}, {"nick_name", "小红"}, {"height", "160"}}, 1);
        server->on("GET", kRegisterCodePath, ScriptedReply::envelope(20000, QVariantMap()));
        server->on("POST", "/api/v5/users/save_mob_com_sms.json", ScriptedReply::envelope(20000, QVariantMap()));
        page = pushOnStack(new BRegisterViewController(member()));
        row = CodeRowDriver(page->codeFlow(), TestUi::find<QLineEdit>(page, "accountTextField"),
                            TestUi::find<QLineEdit>(page, "identifyCodeTextField"),
                            TestUi::find<Button>(page, "getIdentifyCode"));
        userName = TestUi::find<TextField>(page, "userNameTextField");
        password = TestUi::find<TextField>(page, "passwordTextField");
    }

    void obtainCode()
    {
        row.askForCode(kRegisterPhone);
        row.typeCode(SmsCodeClient::lastCode());
    }

    void confirm() { TestUi::tap(TestUi::find<Button>(page, "conformButton")); }

    QList<RecordedRequest> signUps() const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest& r : server->requests())
            if (r.path == kSignUpPath)
                found << r;
        return found;
    }

    QPointer<BRegisterViewController> page;
    CodeRowDriver row;
    TextField* userName = nullptr;
    TextField* password = nullptr;
};

TEST_F(BRegisterTest, FormChecksNumberNameCodeAndItsMatchInThatOrder)
{
    TestUi::saveScreenshot(window.get(), "family_member_account");
    const struct
    {
        QString account, name, code;
        const char* key;
    } cases[] = {
        {"", "", "", "BRegisterViewController_noaccount"},
        {kRegisterPhone, "", "", "BRegisterViewController_nousername"},
        {kRegisterPhone, "xiaohong", "", "BRegisterViewController_nocode"},
        {kRegisterPhone, "xiaohong", "1234", "BRegisterViewController_errorcode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        row.account->setText(c.account);
        userName->setText(c.name);
        row.code->setText(c.code);
        confirm();
        EXPECT_EQ(alertMessage(), text(c.key));
        EXPECT_FALSE(page->codeFlow()->isBusy());
        dismissAlerts();
    }
    TestUi::settle();
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(BRegisterTest, CodeRowUsesTheMemberPagesTextsAndSendType)
{
    row.askForCode("");
    EXPECT_EQ(alertMessage(), text("BRegisterViewController_errorphone"));
    dismissAlerts();
    row.askForCode("user@example.com");
    EXPECT_EQ(alertMessage(), text("BRegisterViewController_errorphone")) << "no e-mail road here";
    dismissAlerts();

    row.askForCode(kRegisterPhone);
    EXPECT_EQ(server->lastRequest().field("send_type"), "1");
    EXPECT_EQ(row.button->title(), AccountTexts::secondsText("RegisterViewController_seconds", 60));
    row.flow->tickDown();
    EXPECT_EQ(row.button->title(), AccountTexts::secondsText("BRegisterViewController_codetime", 59));
    row.finishCountdown();
    EXPECT_EQ(row.button->title(), text("BRegisterViewController_getAgain"));

    // A later code refused by the server: its words as they come, even English ones.
    server->on("GET", kRegisterCodePath, ScriptedReply::envelope(40007, QVariant(), "SMS quota exceeded"));
    row.askForCode(kRegisterPhone);
    EXPECT_EQ(server->lastRequest().field("send_type"), "1");
    EXPECT_EQ(server->lastRequest().field("server_type"), "1");
    EXPECT_EQ(alertMessage(), "SMS quota exceeded");
    EXPECT_EQ(row.button->title(), text("BRegisterViewController_getAgain"));
}

TEST_F(BRegisterTest, RegistrationTurnsTheMembersRowIntoAnAccount)
{
    server->on("POST", kSignUpPath, ScriptedReply::envelope(20000, signUpReply(2048, "小红")));
    obtainCode();
    userName->setText("xiaohong");
    password->setText("p4ss");

    confirm();
    confirm();
    ASSERT_TRUE(waitUntil([&] { return page.isNull(); })) << "back to the root of the stack";

    ASSERT_EQ(signUps().size(), 1);
    const RecordedRequest request = signUps().first();
    const QList<QPair<QString, QString>> expected{
        {"login", kRegisterPhone}, {"password", "p4ss"}, {"account_name", "xiaohong"}, {"nick_name", "小红"},
        {"gender", "0"}, {"height", "160"}, {"birthday", "1995-02-03"}, {"waistline", "70"}, {"hip", "90"},
        {"terminal_user_session_key", "s3ss10n"}, {"user_profile_id", "88"}, {"second_user_id", "2048"},
        {"avatar_have_flag", "0"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(request.field(key), value) << key.toStdString();

    const QVariantMap row2048 = DBUser().findWithServerId("2048");
    EXPECT_EQ(row2048.value("usertype"), QVariant("2"));
    EXPECT_EQ(row2048.value("account_name"), QVariant("xiaohong"));
    EXPECT_EQ(row2048.value("user_name"), QVariant(kRegisterPhone));
    EXPECT_EQ(row2048.value("password"), QVariant(""));
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUserInfo().value("id"), row2048.value("id"));
    EXPECT_EQ(alertMessage(), text("BRegisterViewController_regSuccess"));
    EXPECT_EQ(DBUser().getAllUsers().size(), 2);
}

TEST_F(BRegisterTest, ReplyForAnotherIdLeavesTheRowsAlone)
{
    server->on("POST", kSignUpPath, ScriptedReply::envelope(20000, signUpReply(4096, "小红")));
    obtainCode();
    userName->setText("xiaohong");
    confirm();
    ASSERT_TRUE(waitUntil([&] { return page.isNull(); }));

    EXPECT_EQ(DBUser().getAllUsers().size(), 2) << "the nick name exists: nothing inserted";
    EXPECT_EQ(DBUser().findWithServerId("2048").value("usertype"), QVariant("1"));
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUserInfo().value("serverID"), QVariant("2048"))
        << "the current user is the row with the nick name";
}

TEST_F(BRegisterTest, FailuresKeepTheForm)
{
    obtainCode();
    userName->setText("xiaohong");

    Reachability::shared()->setForced(false);
    confirm();
    EXPECT_EQ(alertMessage(), text("noNetWork"));
    EXPECT_FALSE(page->codeFlow()->isBusy());
    dismissAlerts();
    Reachability::shared()->setForced(std::nullopt);

    server->on("POST", kSignUpPath, ScriptedReply::envelope(40008, QVariant(), "该手机号已注册"));
    confirm();
    ASSERT_TRUE(waitUntil([&] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(alertMessage(), "该手机号已注册");
    EXPECT_FALSE(page->codeFlow()->isBusy());
    EXPECT_EQ(userName->text(), "xiaohong");
    EXPECT_EQ(DBUser().findWithServerId("2048").value("usertype"), QVariant("1"));
}

TEST_F(BRegisterTest, TakenOverSessionSignsOut)
{
    obtainCode();
    userName->setText("xiaohong");
    server->on("POST", kSignUpPath, ScriptedReply::envelope(40100, QVariant(), "您的账号已在另外一台设备上登录，请重新登录！"));
    confirm();
    ASSERT_TRUE(waitUntil([&] { return rootScreen() != navigation; }));
    auto* stack = qobject_cast<NavigationController*>(rootScreen());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(qobject_cast<ChoiceViewController*>(stack->rootViewController()), nullptr);
}

TEST_F(BRegisterTest, FieldsSlideAboveTheKeyboard)
{
    EXPECT_TRUE(password->isSecureTextEntry());
    password->setFocus();
    TestUi::settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->scrollView()->contentOffset() == QPointF(0, 60); }));
    userName->setFocus();
    TestUi::settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->scrollView()->contentOffset() == QPointF(0, 150); }));
    page->fingerTouched();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->scrollView()->contentOffset() == QPointF(0, 0); }));
    EXPECT_FALSE(userName->hasFocus());
    EXPECT_EQ(userName->placeholderText(), text("BRegisterViewController_username"));
}

} // namespace
