#include "PlanAndDiaryRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>

void PlanAndDiaryRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/twentyone_plans/flashing.json"), &PlanAndDiaryRoutes::planFlashing);
    route(routes, "GET", QStringLiteral("v5/twentyone_plans/quickly_button.json"), &PlanAndDiaryRoutes::planShortcut);
}

ApiReply PlanAndDiaryRoutes::planFlashing(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    return ApiReply::success(QJsonObject{{QStringLiteral("flashing_flag"), 0}});
}

ApiReply PlanAndDiaryRoutes::planShortcut(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (std::optional<ApiReply> refusal = missing(request, {QStringLiteral("user_id"), QStringLiteral("created_date")}))
        return *refusal;
    // Plans are the account owner's alone.
    if (request.value(QStringLiteral("user_id")).toLongLong() != session.accountId)
        return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    QJsonArray measurements;
    const QList<QVariantMap> rows = m_context.database.rows(
        QStringLiteral("SELECT entry FROM measurements WHERE user_id = ? ORDER BY local_updated_at DESC LIMIT 5"),
        {request.text(QStringLiteral("user_id")).toLongLong()});
    for (const QVariantMap& row : rows)
        measurements.append(QJsonDocument::fromJson(row.value(QStringLiteral("entry")).toByteArray()).object());
    return ApiReply::success(QJsonObject{{QStringLiteral("quickly_flag"), 0},
                                         {QStringLiteral("plan"), QJsonArray()},
                                         {QStringLiteral("profession"), QJsonArray()},
                                         {QStringLiteral("measurements"), measurements}});
}
