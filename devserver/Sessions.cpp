#include "Sessions.h"

#include "Credentials.h"
#include "DevServerDatabase.h"
#include "ValueForms.h"

#include <QDateTime>

namespace {
const QString kStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

Sessions::Check Sessions::require(const ApiRequest& request) const
{
    Check check;
    check.key = request.value(QStringLiteral("terminal_user_session_key"));
    if (check.key.isEmpty()) {
        check.refusal = ApiReply::refusal(ApiReply::NotSignedIn, RefusalText::notSignedIn);
        return check;
    }
    const QVariantMap session = m_database.row(
        QStringLiteral("SELECT user_id, current, created_at FROM sessions WHERE key_hash = ?"), {Credentials::digest(check.key)});
    if (session.isEmpty()) {
        check.refusal = ApiReply::refusal(ApiReply::NotSignedIn, RefusalText::notSignedIn);
        return check;
    }
    // A key is good while its sign-in is later than the oldest moment a lifetime still reaches,
    // written in the stamps' own fixed-width local form, where text order is time order: one
    // conversion of the clock a request, where reading the stamp back as a local time asks
    // the system's zone file again and again.
    const QString started = session.value(QStringLiteral("created_at")).toString();
    const QString oldestGood =
        QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - m_lifetimeSeconds).toString(kStampFormat);
    const bool expired = !ValueForms::isMoment(started) || started <= oldestGood;
    // "current" is 1 for a key in use, else why it was retired (Ending).
    const int current = session.value(QStringLiteral("current")).toInt();
    if (current == 1 && !expired)
        check.accountId = session.value(QStringLiteral("user_id")).toLongLong();
    else if (current == int(Ending::PasswordReset))
        check.refusal = ApiReply::refusal(ApiReply::SessionKicked, RefusalText::passwordReset);
    else if (current == int(Ending::PasswordChanged))
        check.refusal = ApiReply::refusal(ApiReply::SessionKicked, RefusalText::passwordChanged);
    else
        check.refusal = ApiReply::refusal(ApiReply::SessionKicked, RefusalText::sessionKicked);
    return check;
}

QString Sessions::startSession(qint64 accountId)
{
    const QString key = Credentials::newToken();
    if (!endSessions(accountId)
        || !m_database.execute(
            QStringLiteral("INSERT INTO sessions (key_hash, user_id, current, created_at) VALUES (?, ?, 1, ?)"),
            {Credentials::digest(key), accountId, QDateTime::currentDateTime().toString(kStampFormat)}))
        return QString();
    return key;
}

bool Sessions::endSessions(qint64 accountId, const QString& kept, Ending why)
{
    // Only the keys still current: a sign-in costs the same after thousands before it.
    return m_database.execute(
        QStringLiteral("UPDATE sessions SET current = ? WHERE user_id = ? AND current = 1 AND key_hash IS NOT ?"),
        {int(why), accountId, kept.isEmpty() ? QVariant() : QVariant(Credentials::digest(kept))});
}
