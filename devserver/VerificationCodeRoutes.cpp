#include "VerificationCodeRoutes.h"

#include <QDateTime>

namespace {
const QString kLogin = QStringLiteral("login");
const QString kCode = QStringLiteral("code");
const QString kSendType = QStringLiteral("send_type");
} // namespace

void VerificationCodeRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/users/identifying_code.json"), &VerificationCodeRoutes::identifyingCode);
    route(routes, "POST", QStringLiteral("v5/users/save_mob_com_sms.json"), &VerificationCodeRoutes::saveConfirmedCode);
}

std::optional<ApiReply> VerificationCodeRoutes::refusalFor(const QString& login, const QString& sendType) const
{
    const bool known = !m_records.userByLogin(login).isEmpty();
    if (sendType == QLatin1String("0") && !known)
        return ApiReply::refusal(ApiReply::UnknownAccount, RefusalText::unknownAccount);
    if (sendType == QLatin1String("1") && known)
        return ApiReply::refusal(ApiReply::AlreadyTaken, RefusalText::accountTaken);
    return std::nullopt;
}

bool VerificationCodeRoutes::recordCode(const QString& login, const QString& sendType, const QString& code)
{
    return m_context.database.execute(
        QStringLiteral("INSERT OR REPLACE INTO sms_codes (login, send_type, code, created_at) VALUES (?, ?, ?, ?)"),
        {login, sendType, code, QDateTime::currentSecsSinceEpoch()});
}

ApiReply VerificationCodeRoutes::identifyingCode(const ApiRequest& request)
{
    if (auto refusal = missing(request, {kLogin, kSendType}))
        return *refusal;
    const QString login = request.value(kLogin);
    const QString sendType = request.value(kSendType);
    if (auto refusal = refusalFor(login, sendType))
        return *refusal;
    if (request.value(kCode).isEmpty()) {
        // Approval before the phone's SMS client texts a code of its own.
        m_context.log.line(QStringLiteral("  SMS client may text %1").arg(login));
        return ApiReply::success();
    }
    if (!recordCode(login, sendType, request.value(kCode)))
        return failed();
    m_context.log.line(QStringLiteral("  SMS to %1: verification code %2").arg(login, request.value(kCode)));
    return ApiReply::success();
}

ApiReply VerificationCodeRoutes::saveConfirmedCode(const ApiRequest& request)
{
    if (auto refusal = missing(request, {kLogin, kCode, kSendType}))
        return *refusal;
    return recordCode(request.value(kLogin), request.value(kSendType), request.value(kCode)) ? ApiReply::success()
                                                                                              : failed();
}
