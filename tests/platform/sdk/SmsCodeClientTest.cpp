// The SMS verification-code client stand-in: sends, checks and the scripted outcomes.
#include "platform/sdk/SmsCodeClient.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(SmsCodeClientTest, SendsAFourDigitCodeAndAcceptsOnlyThatCode)
{
    std::optional<std::optional<QString>> sent;
    SmsCodeClient::getVerificationCodeBySMSWithPhone("13800138000", "86", [&](const std::optional<QString>& error) {
        sent = error;
    });
    EXPECT_FALSE(sent.has_value()) << "the answer comes as a task of its own";
    TestUi::settle();
    ASSERT_TRUE(sent.has_value());
    EXPECT_FALSE(sent->has_value());
    EXPECT_TRUE(QRegularExpression("^[0-9]{4}$").match(SmsCodeClient::lastCode()).hasMatch());
    EXPECT_EQ(SmsCodeClient::lastPhone(), "13800138000");
    EXPECT_EQ(SmsCodeClient::lastZone(), "86");

    QList<int> states;
    const QString wrong = SmsCodeClient::lastCode() == "0000" ? "1111" : "0000";
    SmsCodeClient::commitVerificationCode(SmsCodeClient::lastCode(), [&](int state) { states << state; });
    SmsCodeClient::commitVerificationCode(wrong, [&](int state) { states << state; });
    TestUi::settle();
    EXPECT_EQ(states, (QList<int>{SmsCodeClient::stateAccepted, SmsCodeClient::stateWrongCode}));
}

TEST(SmsCodeClientTest, NothingIsAcceptedBeforeACodeWasSent)
{
    int state = 0;
    SmsCodeClient::commitVerificationCode("", [&](int s) { state = s; });
    TestUi::settle();
    EXPECT_NE(state, SmsCodeClient::stateAccepted);
}

TEST(SmsCodeClientTest, ScriptedFailureAndHeldAnswers)
{
    SmsCodeClient::setSendFailure("gateway down");
    std::optional<QString> error;
    SmsCodeClient::getVerificationCodeBySMSWithPhone("13800138000", "86", [&](const std::optional<QString>& e) { error = e; });
    TestUi::settle();
    EXPECT_EQ(error, std::optional<QString>("gateway down"));
    EXPECT_TRUE(SmsCodeClient::lastCode().isEmpty()) << "a failed send texts no code";

    SmsCodeClient::setSendFailure({});
    SmsCodeClient::setSendAnswersHeld(true);
    bool answered = false;
    SmsCodeClient::getVerificationCodeBySMSWithPhone("13800138000", "86", [&](const std::optional<QString>&) { answered = true; });
    TestUi::settle();
    EXPECT_FALSE(answered);
    SmsCodeClient::releaseHeldSendAnswers();
    TestUi::settle();
    EXPECT_TRUE(answered);
    EXPECT_EQ(SmsCodeClient::sendRequests(), 2);
    SmsCodeClient::setSendAnswersHeld(false);
}

} // namespace
