#include "PlanAndDiaryRoutes.h"

#include <QJsonArray>

void PlanAndDiaryRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/twentyone_plans/flashing.json"), &PlanAndDiaryRoutes::planFlashing);
}

ApiReply PlanAndDiaryRoutes::planFlashing(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    return ApiReply::success(QJsonObject{{QStringLiteral("flashing_flag"), 0}});
}
