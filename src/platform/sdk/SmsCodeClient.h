#pragma once

#include <QString>

#include <functional>
#include <optional>

// Stands in for the SMS verification-code client: it texts a four-digit code to a phone in a
// country zone and later tells whether a typed code is the one it sent. Both answers arrive on
// the main thread as tasks of their own. It reaches no SMS gateway: the code it would have sent
// is kept for inspection and written to the standard error stream, and the outcome of later
// sends can be scripted or held back.
class SmsCodeClient
{
public:
    using SendCompletion = std::function<void(const std::optional<QString>& error)>;
    using CommitCompletion = std::function<void(int state)>;

    // The commit states: 1 is the code that was sent, anything else is not.
    static constexpr int stateAccepted = 1;
    static constexpr int stateWrongCode = 468;

    static void registerApp(const QString& appKey, const QString& appSecret);
    static QString appKey();

    static void getVerificationCodeBySMSWithPhone(const QString& phone, const QString& zone,
                                                  SendCompletion completion);
    static void commitVerificationCode(const QString& code, CommitCompletion completion);

    // What was sent last: the phone, its zone and the code ("" before any successful send).
    static QString lastPhone();
    static QString lastZone();
    static QString lastCode();
    static int sendRequests();
    static int commitRequests();

    // Later sends fail with this error text; an empty text lets them succeed again.
    static void setSendFailure(const QString& error);
    // While held, answers to sends wait until released (a gateway that does not answer).
    static void setSendAnswersHeld(bool held);
    static void releaseHeldSendAnswers();
};
