#include "VerificationCodeRoutes.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
const QString kSmsLogin = QStringLiteral("login");
const QString kSmsCode = QStringLiteral("code");
const QString kSmsSendType = QStringLiteral("send_type");
const QString kResetType = QStringLiteral("0");
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

bool isFourDigits(const QString& text)
{
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}")));
    return digits.match(text).hasMatch();
}
} // namespace

void VerificationCodeRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/users/identifying_code.json"), &VerificationCodeRoutes::identifyingCode);
    route(routes, "POST", QStringLiteral("v5/users/save_mob_com_sms.json"), &VerificationCodeRoutes::saveConfirmedCode);
}

std::optional<ApiReply> VerificationCodeRoutes::refusalFor(const QString& login, const QString& sendType) const
{
    const bool known = !m_records.userByLogin(login).isEmpty();
    if (sendType == kResetType && !known)
        return ApiReply::refusal(ApiReply::UnknownAccount, RefusalText::unknownAccount);
    if (sendType == QLatin1String("1") && known)
        return ApiReply::refusal(ApiReply::AlreadyTaken, RefusalText::accountTaken);
    return std::nullopt;
}

ApiReply VerificationCodeRoutes::issueResetCode(const QString& login, const ApiRequest& request)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    DevServerDatabase& database = m_context.database;
    database.execute(QStringLiteral("DELETE FROM sms_sends WHERE sent_at <= ?"), {now - kDay});
    // The owner's phone asks on its own road.
    const qint64 device =
        m_context.throttle.deviceOf(login, request.value(QLatin1String(SignInThrottle::deviceTokenField)));
    const QVariantMap sent = database.row(
        QStringLiteral("SELECT COUNT(*) AS today, COUNT(CASE WHEN sent_at > ? THEN 1 END) AS this_hour FROM sms_sends"
                       " WHERE login = ? AND device_id = ?"),
        {now - kHour, login, device});
    if (sent.value(QStringLiteral("today")).toLongLong() >= sendsPerDay)
        return ApiReply::refusal(ApiReply::TooManyRequests, RefusalText::tooManyCodesToday);
    if (sent.value(QStringLiteral("this_hour")).toLongLong() >= sendsPerHour)
        return ApiReply::refusal(ApiReply::TooManyRequests, RefusalText::tooManyCodes);
    if (device == 0) {
        const auto sendsWithin = [&](const QString& condition, const QVariantList& values) {
            return database
                .row(QStringLiteral("SELECT COUNT(*) AS n FROM sms_sends WHERE device_id = 0 AND sent_at > ? %1").arg(condition),
                     QVariantList{now - kHour} + values)
                .value(QStringLiteral("n"))
                .toLongLong();
        };
        if ((!request.client.isEmpty() && sendsWithin(QStringLiteral("AND client = ?"), {request.client}) >= sendsPerAddressPerHour)
            || sendsWithin(QString(), {}) >= sendsPerHourOverall) {
            m_context.log.line(QStringLiteral("  refused: too many codes asked from %1 or from everywhere")
                                   .arg(request.client.isEmpty() ? QStringLiteral("here") : request.client));
            return ApiReply::refusal(ApiReply::TooManyRequests, RefusalText::tooManyCodes);
        }
    }
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10, QLatin1Char('0'));
    // A new code replaces the one before on its road, with a fresh count of wrong tries.
    const bool recorded = database.transaction([&] {
        return database.execute(
                   QStringLiteral("INSERT OR REPLACE INTO sms_codes (login, send_type, device_id, code, created_at, wrong_tries) "
                                  "VALUES (?, ?, ?, ?, ?, 0)"),
                   {login, kResetType, device, code, now})
               && database.execute(
                   QStringLiteral("INSERT INTO sms_sends (login, sent_at, client, device_id) VALUES (?, ?, ?, ?)"),
                   {login, now, request.client, device});
    });
    if (!recorded)
        return failed();
    m_context.log.line(QStringLiteral("  SMS to %1: verification code %2").arg(login, code));
    return ApiReply::success();
}

ApiReply VerificationCodeRoutes::identifyingCode(const ApiRequest& request)
{
    if (auto refusal = missing(request, {kSmsLogin, kSmsSendType}))
        return *refusal;
    const QString login = request.value(kSmsLogin);
    const QString sendType = request.value(kSmsSendType);
    if (auto refusal = refusalFor(login, sendType))
        return *refusal;
    // Whatever code the phone sent along: a reset gets one made here.
    if (sendType == kResetType)
        return issueResetCode(login, request);
    if (request.value(kSmsCode).isEmpty()) {
        // Approval before the phone's SMS client texts a code of its own.
        m_context.log.line(QStringLiteral("  SMS client may text %1").arg(login));
        return ApiReply::success();
    }
    // The registration's code is the phone's to check; it is texted, never kept.
    if (!isFourDigits(request.value(kSmsCode)))
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    m_context.log.line(QStringLiteral("  SMS to %1: verification code %2").arg(login, request.value(kSmsCode)));
    return ApiReply::success();
}

ApiReply VerificationCodeRoutes::saveConfirmedCode(const ApiRequest& request)
{
    if (auto refusal = missing(request, {kSmsLogin, kSmsCode, kSmsSendType}))
        return *refusal;
    // The phone's word that its SMS client confirmed a code cannot be checked here: noted, and
    // good for nothing.
    m_context.log.line(QStringLiteral("  the SMS client confirmed a code for %1").arg(request.value(kSmsLogin)));
    return ApiReply::success();
}
