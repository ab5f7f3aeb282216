// The verification-code row as the QQ account's phone-binding page runs it (and the registration
// pages alike): the two roads, the limit, the countdown, the SMS time-out and the check of the
// typed code. The password reset leaves codes to the server (ForgetPasswordTest).
#include "AccountScreenFixture.h"
#include "CodeRowDriver.h"

#include "account/ChoiceViewController.h"
#include "account/RegisterWithQQInformationViewController.h"
#include "account/IdentifyingCodeTool.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/sdk/SmsCodeClient.h"
#include "ui/Localizable.h"

#include <QLineEdit>
#include <QTimer>

namespace {

const QString kCodePath = QStringLiteral("/api/v5/users/identifying_code.json");
const QString kSavePath = QStringLiteral("/api/v5/users/save_mob_com_sms.json");
const QString kPhone = QStringLiteral("13800138000");
using Mark = VerificationCodeFlow::Mark;
using CodePage = RegisterWithQQInformationViewController;

class VerificationCodeFlowTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        // Later requests go out at once; the countdown moves only when the test ticks it.
        VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
        VerificationCodeFlow::setRandomSource([this] { return randoms.isEmpty() ? 1234u : randoms.takeFirst(); });
        server->on("GET", kCodePath, ScriptedReply::envelope(20000, QVariantMap()));
        server->on("POST", kSavePath, ScriptedReply::envelope(20000, QVariantMap()));
        openPage();
    }

    void openPage()
    {
        page = pushOnStack(new CodePage);
        flow = page->codeFlow();
        account = TestUi::find<QLineEdit>(page, "accountTextField");
        code = TestUi::find<QLineEdit>(page, "identifyingCodeTextField");
        button = TestUi::find<Button>(page, "getIdentifyingCodeButton");
        account->clear();
    }

    void TearDown() override
    {
        SmsCodeClient::setSendFailure({});
        SmsCodeClient::setSendAnswersHeld(false);
        AccountScreenTest::TearDown();
    }

    QList<RecordedRequest> codeRequests() const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest& r : server->requests())
            if (r.path == kCodePath)
                found << r;
        return found;
    }

    void askForCode(const QString& number) { row().askForCode(number); }
    void typeCode(const QString& text) { row().typeCode(text); }
    void finishCountdown() { row().finishCountdown(); }
    CodeRowDriver row() { return CodeRowDriver(flow, account, code, button); }

    int countedCodes(const QString& phone) const
    {
        for (const QVariant& r : IdentifyingCodeTool::getIdentifyingCodeInformation().value_or(QVariantList()))
            if (r.toMap().value("identifyingCodePhone") == phone)
                return r.toMap().value("identifyingCodeCount").toInt();
        return 0;
    }

    QList<quint32> randoms;
    QPointer<CodePage> page;
    QPointer<VerificationCodeFlow> flow;
    QPointer<QLineEdit> account;
    QPointer<QLineEdit> code;
    QPointer<Button> button;
};

TEST_F(VerificationCodeFlowTest, FirstCodeIsTextedAndCheckedByTheSmsClient)
{
    askForCode(kPhone);

    ASSERT_EQ(codeRequests().size(), 1);
    const RecordedRequest approval = codeRequests().first();
    EXPECT_EQ(approval.field("login"), kPhone);
    EXPECT_EQ(approval.field("mob_type"), "1");
    EXPECT_EQ(approval.field("send_type"), "1");
    EXPECT_FALSE(approval.hasField("code"));
    EXPECT_EQ(SmsCodeClient::lastPhone(), kPhone);
    EXPECT_EQ(SmsCodeClient::lastZone(), "86");
    EXPECT_EQ(flow->sendIdentifyCodeCount(), 1);
    EXPECT_EQ(button->title(), "60秒");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(countedCodes(kPhone), 1);

    typeCode(SmsCodeClient::lastCode());
    ASSERT_TRUE(waitUntil([&] { return server->requests().last().path == kSavePath; }));
    EXPECT_TRUE(flow->isVerified());
    EXPECT_EQ(flow->mark(), Mark::Correct);
    EXPECT_FALSE(account->isEnabled());
    EXPECT_FALSE(code->isEnabled());
    EXPECT_EQ(button->title(), "获取验证码");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(flow->countdownTimer()->isActive());
    const RecordedRequest saved = server->lastRequest();
    EXPECT_EQ(saved.field("send_type"), "1");
    EXPECT_EQ(saved.field("code"), SmsCodeClient::lastCode());
    EXPECT_EQ(saved.field("login"), kPhone);
    EXPECT_TRUE(flow->acceptsCode(SmsCodeClient::lastCode(), kPhone));
}

TEST_F(VerificationCodeFlowTest, LaterCodesAreMadeHereAndSentByTheServer)
{
    SmsCodeClient::setSendFailure("gateway down");
    askForCode(kPhone);
    EXPECT_EQ(alertMessage(), "验证码发送失败，请重试！");
    EXPECT_EQ(button->title(), "重新获取");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(countedCodes(kPhone), 0);
    dismissAlerts();

    randoms = {7, 10042};
    askForCode(kPhone);
    ASSERT_EQ(codeRequests().size(), 2);
    EXPECT_EQ(codeRequests().at(1).field("code"), "0007");
    EXPECT_EQ(codeRequests().at(1).field("server_type"), "1");
    EXPECT_EQ(codeRequests().at(1).field("send_type"), "1");
    EXPECT_FALSE(codeRequests().at(1).hasField("mob_type"));
    EXPECT_EQ(button->title(), "60秒");
    EXPECT_EQ(countedCodes(kPhone), 1);

    finishCountdown();
    askForCode(kPhone);
    EXPECT_EQ(codeRequests().at(2).field("code"), "0042");
    EXPECT_EQ(codeRequests().at(2).field("server_type"), "0");
    EXPECT_EQ(SmsCodeClient::sendRequests(), 1) << "only the first code goes through the SMS client";

    typeCode("0007");
    EXPECT_EQ(flow->mark(), Mark::Wrong) << "the earlier code no longer counts";
    EXPECT_TRUE(code->isEnabled());
    typeCode("0042");
    EXPECT_EQ(flow->mark(), Mark::Correct);
    EXPECT_FALSE(account->isEnabled());
}

TEST_F(VerificationCodeFlowTest, RefusedApprovalKeepsTheSmsRoad)
{
    server->on("GET", kCodePath, ScriptedReply::envelope(40003, QVariant(), "该手机号未注册"));
    askForCode(kPhone);
    EXPECT_EQ(alertMessage(), "该手机号未注册");
    EXPECT_EQ(button->title(), "获取验证码");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(flow->sendIdentifyCodeCount(), 0);
    dismissAlerts();

    server->on("GET", kCodePath, ScriptedReply::envelope(20000, QVariantMap()));
    askForCode(kPhone);
    EXPECT_EQ(codeRequests().last().field("mob_type"), "1");
    EXPECT_EQ(SmsCodeClient::sendRequests(), 1);
}

TEST_F(VerificationCodeFlowTest, CountdownRunsFromSixtyToZeroThenOffersARetry)
{
    VerificationCodeFlow::setTimings({});
    openPage();
    EXPECT_EQ(flow->countdownTimer()->interval(), 1000);
    EXPECT_EQ(flow->smsWaitTimer()->interval(), 15000);
    EXPECT_EQ(flow->sendDelayTimer()->interval(), 1000);
    VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
    openPage();

    askForCode(kPhone);
    QStringList titles{button->title()};
    for (int tick = 1; tick <= 60; ++tick) {
        flow->tickDown();
        titles << button->title();
        EXPECT_FALSE(button->isEnabled()) << "tick " << tick;
    }
    EXPECT_EQ(titles.first(), "60秒");
    EXPECT_EQ(titles.at(1), "59秒");
    EXPECT_EQ(titles.last(), "0秒");
    flow->tickDown();
    EXPECT_EQ(button->title(), "重新获取");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(flow->countdownTimer()->isActive());
}

TEST_F(VerificationCodeFlowTest, SmsClientSilentForFifteenSecondsFreesTheButton)
{
    SmsCodeClient::setSendAnswersHeld(true);
    account->setText(kPhone);
    TestUi::tap(button);
    ASSERT_TRUE(waitUntil([&] { return flow->isWaitingForSms(); }));
    EXPECT_TRUE(flow->smsWaitTimer()->isActive());
    EXPECT_EQ(flow->smsWaitTimer()->interval(), 15000);
    EXPECT_EQ(button->title(), "正在发送...");
    EXPECT_FALSE(button->isEnabled());

    flow->getMobCodeTimeOut();
    EXPECT_EQ(button->title(), "重新获取");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(alertMessages().isEmpty());

    // The late answer still starts the countdown, on the button the time-out freed.
    SmsCodeClient::releaseHeldSendAnswers();
    ASSERT_TRUE(waitUntil([&] { return !flow->isWaitingForSms(); }));
    EXPECT_EQ(button->title(), "60秒");
    EXPECT_TRUE(button->isEnabled());

    flow->getMobCodeTimeOut();
    EXPECT_EQ(button->title(), "60秒") << "a time-out after the answer changes nothing";
}

TEST_F(VerificationCodeFlowTest, AccountChecksAndTheLimitComeBeforeAnyRequest)
{
    for (int i = 0; i < 3; ++i)
        IdentifyingCodeTool::updateIdentifyingCodeInformationWithPhone(kPhone);
    const struct
    {
        QString account;
        QString message;
    } refusals[] = {
        {"", "请先输入账号！"},
        {"23800138000", "请输入正确的手机号码！"},
        {"1380013800", "请输入正确的手机号码！"},
        {"li.lei@example.com", "请输入正确的手机号码！"},
        {kPhone, "短信发送太频繁，若短信还未收到，请联系客服！"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.account.toStdString());
        askForCode(r.account);
        EXPECT_EQ(alertMessage(), r.message);
        EXPECT_EQ(button->title(), "获取验证码");
        EXPECT_TRUE(button->isEnabled());
        dismissAlerts();
    }
    EXPECT_TRUE(server->requests().isEmpty());

    askForCode("1abcdefghij");
    EXPECT_EQ(codeRequests().size(), 1) << "any 11 characters after a 1 count as a mobile number";
}

TEST_F(VerificationCodeFlowTest, ACodeCountsOnlyForTheNumberItWasAskedFor)
{
    // The field changes while the server approves: the text still goes to the checked number.
    server->on("GET", kCodePath, ScriptedReply::envelope(20000, QVariantMap()).after(300));
    account->setText(kPhone);
    TestUi::tap(button);
    account->setText("13900139000");
    ASSERT_TRUE(waitUntil([&] { return SmsCodeClient::sendRequests() == 1; }));
    EXPECT_EQ(SmsCodeClient::lastPhone(), kPhone);
    ASSERT_TRUE(waitUntil([&] { return !flow->isWaitingForSms(); }));
    EXPECT_EQ(countedCodes(kPhone), 1);
    EXPECT_EQ(countedCodes("13900139000"), 0);

    typeCode(SmsCodeClient::lastCode());
    EXPECT_EQ(flow->mark(), Mark::Wrong);
    EXPECT_FALSE(flow->acceptsCode(SmsCodeClient::lastCode(), "13900139000"));

    // A code made here, asked for one number and typed with another.
    server->on("GET", kCodePath, ScriptedReply::envelope(20000, QVariantMap()));
    finishCountdown();
    randoms = {3141};
    askForCode(kPhone);
    account->setText("13900139000");
    typeCode("3141");
    EXPECT_EQ(flow->mark(), Mark::Wrong);
    EXPECT_FALSE(flow->acceptsCode("3141", "13900139000"));
    EXPECT_TRUE(flow->acceptsCode("3141", kPhone));
}

TEST_F(VerificationCodeFlowTest, AFailedLaterRequestKeepsTheCodeSentBefore)
{
    SmsCodeClient::setSendFailure("down");
    askForCode(kPhone);
    dismissAlerts();
    randoms = {1111, 2222, 3333};
    askForCode(kPhone);
    ASSERT_EQ(codeRequests().last().field("code"), "1111");

    finishCountdown();
    Reachability::shared()->setForced(false);
    askForCode(kPhone);
    EXPECT_EQ(alertMessage(), "无网络连接，请先打开网络！");
    EXPECT_EQ(button->title(), "重新获取");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(flow->acceptsCode("1111", kPhone)) << "nothing was sent, the code the user holds still counts";
    EXPECT_FALSE(flow->acceptsCode("2222", kPhone));
    dismissAlerts();

    Reachability::shared()->setForced(std::nullopt);
    server->on("GET", kCodePath, ScriptedReply::envelope(40004, QVariant(), "Too many requests"));
    askForCode(kPhone);
    EXPECT_EQ(codeRequests().last().field("code"), "3333");
    EXPECT_EQ(alertMessage(), Localizable::text("badNetWork"));
    EXPECT_TRUE(flow->acceptsCode("1111", kPhone));
    EXPECT_FALSE(flow->acceptsCode("3333", kPhone));
    EXPECT_EQ(button->title(), "重新获取");
    EXPECT_FALSE(flow->isBusy());
}

TEST_F(VerificationCodeFlowTest, ATakenOverSessionOnALaterRequestSignsOut)
{
    SmsCodeClient::setSendFailure("down");
    askForCode(kPhone);
    dismissAlerts();
    UserDefaults::standard().setBool(true, "appLoadMore");
    server->on("GET", kCodePath, ScriptedReply::envelope(40100, QVariant(), "您的账号已在另外一台设备上登录，请重新登录！"));

    account->setText(kPhone);
    TestUi::tap(button);
    ASSERT_TRUE(waitUntil([&] { return rootScreen() != navigation; }));
    auto* stack = qobject_cast<NavigationController*>(rootScreen());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(qobject_cast<ChoiceViewController*>(stack->rootViewController()), nullptr);
    EXPECT_EQ(alertMessages(), QStringList{"您的账号已在另外一台设备上登录，请重新登录！"});
    EXPECT_TRUE(TestUi::answerAlert(0)) << "the notice lies above the new sign-in screen";
}

TEST_F(VerificationCodeFlowTest, TapsWhileARequestIsOutAreIgnored)
{
    server->on("GET", kCodePath, ScriptedReply::envelope(20000, QVariantMap()).after(300));
    account->setText(kPhone);
    TestUi::tap(button);
    ASSERT_TRUE(flow->isBusy());
    flow->getVerificationCodeClicked();
    EXPECT_TRUE(alertMessages().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !flow->isBusy(); }));
    TestUi::settle();
    EXPECT_EQ(codeRequests().size(), 1);
}

TEST_F(VerificationCodeFlowTest, OnlyFourCharactersAfterARequestAreChecked)
{
    typeCode("1234");
    EXPECT_EQ(flow->mark(), Mark::None);
    EXPECT_TRUE(code->isEnabled());
    EXPECT_EQ(SmsCodeClient::commitRequests(), 0);

    SmsCodeClient::setSendFailure("down");
    askForCode(kPhone);
    dismissAlerts();
    randoms = {4321};
    askForCode(kPhone);
    code->setText("43210");
    flow->identifyCodeChange();
    EXPECT_EQ(flow->mark(), Mark::None) << "five characters are not checked";
    EXPECT_TRUE(code->isEnabled());
    EXPECT_FALSE(flow->isVerified());
}

} // namespace
