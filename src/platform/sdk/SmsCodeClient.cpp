#include "platform/sdk/SmsCodeClient.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/MainQueue.h"

#include <QList>
#include <QRandomGenerator>
#include <QTextStream>

namespace {

struct SmsState {
    QString appKey;
    QString phone;
    QString zone;
    QString code;
    int sends = 0;
    int commits = 0;
    QString failure;
    bool held = false;
    QList<std::function<void()>> heldAnswers;
};

SmsState& smsState()
{
    static SmsState* s = [] {
        auto* created = new SmsState;
        // Each test home starts with a client that has sent nothing.
        AppHome::addResetHandler([created] { *created = SmsState(); });
        return created;
    }();
    return *s;
}

void answerSend(std::function<void()> answer)
{
    if (smsState().held)
        smsState().heldAnswers.append(std::move(answer));
    else
        MainQueue::post(std::move(answer));
}

} // namespace

void SmsCodeClient::registerApp(const QString& appKey, const QString&)
{
    smsState().appKey = appKey;
}

QString SmsCodeClient::appKey()
{
    return smsState().appKey;
}

void SmsCodeClient::getVerificationCodeBySMSWithPhone(const QString& phone, const QString& zone,
                                                      SendCompletion completion)
{
    SmsState& s = smsState();
    ++s.sends;
    const std::optional<QString> error =
        s.failure.isEmpty() ? std::nullopt : std::optional<QString>(s.failure);
    if (!error) {
        s.phone = phone;
        s.zone = zone;
        s.code = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(10000), 4, 10, QLatin1Char('0'));
        // Nothing reaches a phone: the log is where a developer reads the texted code.
        QTextStream(stderr) << "SMS to +" << zone << ' ' << phone << ": verification code " << s.code << '\n';
    }
    answerSend([completion, error] {
        if (completion)
            completion(error);
    });
}

void SmsCodeClient::commitVerificationCode(const QString& code, CommitCompletion completion)
{
    ++smsState().commits;
    const bool right = !smsState().code.isEmpty() && code == smsState().code;
    MainQueue::post([completion, right] {
        if (completion)
            completion(right ? stateAccepted : stateWrongCode);
    });
}

QString SmsCodeClient::lastPhone() { return smsState().phone; }
QString SmsCodeClient::lastZone() { return smsState().zone; }
QString SmsCodeClient::lastCode() { return smsState().code; }
int SmsCodeClient::sendRequests() { return smsState().sends; }
int SmsCodeClient::commitRequests() { return smsState().commits; }

void SmsCodeClient::setSendFailure(const QString& error)
{
    smsState().failure = error;
}

void SmsCodeClient::setSendAnswersHeld(bool held)
{
    smsState().held = held;
}

void SmsCodeClient::releaseHeldSendAnswers()
{
    const QList<std::function<void()>> answers = std::exchange(smsState().heldAnswers, {});
    for (const auto& answer : answers)
        MainQueue::post(answer);
}
