#include "platform/sdk/SmsCodeClient.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/MainQueue.h"

#include <QList>
#include <QRandomGenerator>
#include <QTextStream>

namespace {

struct State {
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

State& state()
{
    static State* s = [] {
        auto* created = new State;
        // Each test home starts with a client that has sent nothing.
        AppHome::addResetHandler([created] { *created = State(); });
        return created;
    }();
    return *s;
}

void answerSend(std::function<void()> answer)
{
    if (state().held)
        state().heldAnswers.append(std::move(answer));
    else
        MainQueue::post(std::move(answer));
}

} // namespace

void SmsCodeClient::registerApp(const QString& appKey, const QString&)
{
    state().appKey = appKey;
}

QString SmsCodeClient::appKey()
{
    return state().appKey;
}

void SmsCodeClient::getVerificationCodeBySMSWithPhone(const QString& phone, const QString& zone,
                                                      SendCompletion completion)
{
    State& s = state();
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
    ++state().commits;
    const bool right = !state().code.isEmpty() && code == state().code;
    MainQueue::post([completion, right] {
        if (completion)
            completion(right ? stateAccepted : stateWrongCode);
    });
}

QString SmsCodeClient::lastPhone() { return state().phone; }
QString SmsCodeClient::lastZone() { return state().zone; }
QString SmsCodeClient::lastCode() { return state().code; }
int SmsCodeClient::sendRequests() { return state().sends; }
int SmsCodeClient::commitRequests() { return state().commits; }

void SmsCodeClient::setSendFailure(const QString& error)
{
    state().failure = error;
}

void SmsCodeClient::setSendAnswersHeld(bool held)
{
    state().held = held;
}

void SmsCodeClient::releaseHeldSendAnswers()
{
    const QList<std::function<void()>> answers = std::exchange(state().heldAnswers, {});
    for (const auto& answer : answers)
        MainQueue::post(answer);
}
