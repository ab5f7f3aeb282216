#pragma once

#include "account/VerificationCodeFlow.h"
#include "platform/kit/Button.h"

#include "support/Ui.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

// Drives a page's verification-code row the way a user does.
class CodeRowDriver
{
public:
    CodeRowDriver() = default;
    CodeRowDriver(VerificationCodeFlow* flow, QLineEdit* account, QLineEdit* code, Button* button)
        : flow(flow), account(account), code(code), button(button)
    {
    }

    // Taps the code button for the number and waits until the row has settled.
    void askForCode(const QString& number)
    {
        account->setText(number);
        TestUi::tap(button);
        (void)QTest::qWaitFor([&] {
            return !flow || (!flow->isBusy() && !flow->sendDelayTimer()->isActive() && !flow->isWaitingForSms());
        });
        TestUi::settle();
    }

    void typeCode(const QString& text)
    {
        code->clear();
        TestUi::type(code, text);
        (void)QTest::qWaitFor([&] { return !flow || code->isEnabled() || flow->isVerified(); }, 20000);
        TestUi::settle();
    }

    void finishCountdown()
    {
        while (flow->countdownTimer()->isActive())
            flow->tickDown();
    }

    QPointer<VerificationCodeFlow> flow;
    QPointer<QLineEdit> account;
    QPointer<QLineEdit> code;
    QPointer<Button> button;
};
