#include "Sessions.h"

#include "Credentials.h"
#include "DevServerDatabase.h"

#include <QDateTime>

Sessions::Check Sessions::require(const ApiRequest& request) const
{
    Check check;
    check.key = request.value(QStringLiteral("terminal_user_session_key"));
    if (check.key.isEmpty()) {
        check.refusal = ApiReply::refusal(ApiReply::NotSignedIn, RefusalText::notSignedIn);
        return check;
    }
    const QVariantMap session = m_database.row(QStringLiteral("SELECT user_id, current FROM sessions WHERE key_hash = ?"),
                                               {Credentials::digest(check.key)});
    if (session.isEmpty()) {
        check.refusal = ApiReply::refusal(ApiReply::NotSignedIn, RefusalText::notSignedIn);
    } else if (session.value(QStringLiteral("current")).toInt() != 1) {
        check.refusal = ApiReply::refusal(ApiReply::SessionKicked, RefusalText::sessionKicked);
    } else {
        check.accountId = session.value(QStringLiteral("user_id")).toLongLong();
    }
    return check;
}

QString Sessions::startSession(qint64 accountId)
{
    const QString key = Credentials::newToken();
    m_database.execute(QStringLiteral("UPDATE sessions SET current = 0 WHERE user_id = ?"), {accountId});
    m_database.execute(QStringLiteral("INSERT INTO sessions (key_hash, user_id, current, created_at) VALUES (?, ?, 1, ?)"),
                       {Credentials::digest(key), accountId,
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    return key;
}
