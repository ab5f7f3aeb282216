#include "SystemTabRoutes.h"

#include <QDateTime>

void SystemTabRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "POST", QStringLiteral("v5/feedbacks"), &SystemTabRoutes::feedback);
    route(routes, "POST", QStringLiteral("v5/measurements/synchronize_qq.json"), &SystemTabRoutes::synchronizeQQ);
}

ApiReply SystemTabRoutes::feedback(const ApiRequest& request)
{
    if (auto refusal = missing(request, {QStringLiteral("content")}))
        return *refusal;
    // Feedback may come without an account; a key that comes along must be a live one.
    QVariant account;
    if (!request.value(QStringLiteral("terminal_user_session_key")).isEmpty()) {
        const Sessions::Check session = m_context.sessions.require(request);
        if (session.refusal)
            return *session.refusal;
        account = session.accountId;
    }
    return m_context.database.execute(QStringLiteral("INSERT INTO feedbacks (user_id, content, created_at) VALUES (?, ?, ?)"),
                                      {account, request.value(QStringLiteral("content")),
                                       QDateTime::currentDateTimeUtc().toString(Qt::ISODate)})
               ? ApiReply::success()
               : failed();
}

ApiReply SystemTabRoutes::synchronizeQQ(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("access_token"), QStringLiteral("openid"),
                                         QStringLiteral("oauth_consumer_key")}))
        return *refusal;
    return m_context.database.execute(
               QStringLiteral("INSERT INTO qq_syncs (user_id, openid, oauth_consumer_key, created_at) VALUES (?, ?, ?, ?)"),
               {session.accountId, request.value(QStringLiteral("openid")), request.value(QStringLiteral("oauth_consumer_key")),
                QDateTime::currentDateTimeUtc().toString(Qt::ISODate)})
               ? ApiReply::success()
               : failed();
}
