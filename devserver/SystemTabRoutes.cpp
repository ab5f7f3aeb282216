#include "SystemTabRoutes.h"

#include <QDateTime>

void SystemTabRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "POST", QStringLiteral("v5/feedbacks"), &SystemTabRoutes::feedback);
    // The text, percent-encoded, and the public parameters fit many times over.
    routes.limitBody("POST", QStringLiteral("/api/v5/feedbacks"), 64 * 1024);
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
    if (request.value(QStringLiteral("content")).size() > maxFeedbackUnits)
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::tooLarge);
    const QString sender = account.isValid() ? QStringLiteral("account %1").arg(account.toLongLong())
                                             : QStringLiteral("address %1").arg(request.client);
    if (!m_feedbacks.record(sender, m_context.bounds.feedbacksPerHour)) {
        m_context.log.line(QStringLiteral("  refused: too much feedback from %1").arg(sender));
        return ApiReply::refusal(ApiReply::TooManyRequests, RefusalText::tooMuchFeedback);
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
