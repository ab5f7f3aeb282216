#include "ServiceEntryRoutes.h"

#include "MeasurementRoutes.h"
#include "PlanRecords.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

void ServiceEntryRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/twentyone_plans/user_plan_start.json"), &ServiceEntryRoutes::planStart);
}

QVariantMap ServiceEntryRoutes::newestMeasurementOf(qint64 userId)
{
    return m_context.database.row(
        QStringLiteral("SELECT * FROM measurements WHERE user_id = ? ORDER BY local_updated_at DESC, id DESC LIMIT 1"),
        {userId});
}

ApiReply ServiceEntryRoutes::planStart(const ApiRequest& request)
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return *asked.refusal;
    // Plans are the account owner's alone.
    if (asked.userId != asked.accountId)
        return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    QJsonArray measurements;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT * FROM measurements WHERE user_id = ? ORDER BY local_updated_at DESC, id DESC"),
             {asked.accountId}))
        measurements.append(MeasurementRoutes::measurementJson(row));
    // A running plan opens its calendar.
    PlanRecords plans(m_context.database);
    const QVariantMap running = plans.running(asked.accountId);
    if (!running.isEmpty())
        return ApiReply::success(plans.summary(running));
    return ApiReply::success(QJsonObject{
        {QStringLiteral("plan_start_date"), QString()},
        {QStringLiteral("measurements"), measurements},
        {QStringLiteral("plan"), PlanRecords::planChoices()},
        {QStringLiteral("profession"), PlanRecords::professionChoices()}});
}
