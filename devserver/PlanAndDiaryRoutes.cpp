#include "PlanAndDiaryRoutes.h"

#include <QJsonArray>

void PlanAndDiaryRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "PUT", QStringLiteral("v5/diaries/list.json"), &PlanAndDiaryRoutes::moodDiaries);
    route(routes, "GET", QStringLiteral("v5/twentyone_plans/flashing.json"), &PlanAndDiaryRoutes::planFlashing);
}

ApiReply PlanAndDiaryRoutes::moodDiaries(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (std::optional<ApiReply> refusal = missing(request, {QStringLiteral("user_id")}))
        return *refusal;
    return ApiReply::success(QJsonObject{{QStringLiteral("diaries"), QJsonArray()}});
}

ApiReply PlanAndDiaryRoutes::planFlashing(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    return ApiReply::success(QJsonObject{{QStringLiteral("flashing_flag"), 0}});
}
