#include "ServiceEntryRoutes.h"

#include "MeasurementRoutes.h"
#include "PlanRecords.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonArray namedChoices(const QStringList& names, const QString& idKey, const QString& nameKey)
{
    QJsonArray list;
    for (int i = 0; i < names.size(); ++i)
        list.append(QJsonObject{{idKey, i + 1}, {nameKey, names.at(i)}});
    return list;
}

} // namespace

void ServiceEntryRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "GET", QStringLiteral("v5/twentyone_plans/user_plan_start.json"), &ServiceEntryRoutes::planStart);
    route(routes, "PUT", QStringLiteral("v5/foods_and_sports/day_start.json"), &ServiceEntryRoutes::dietDayStart);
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
        {QStringLiteral("plan"), namedChoices({QStringLiteral("减脂塑形"), QStringLiteral("增肌增重"), QStringLiteral("健康保持")},
                                              QStringLiteral("plan_id"), QStringLiteral("plan_name"))},
        {QStringLiteral("profession"),
         namedChoices({QStringLiteral("学生"), QStringLiteral("上班族"), QStringLiteral("体力劳动者"), QStringLiteral("其他")},
                      QStringLiteral("profession_id"), QStringLiteral("profession_name"))}});
}

ApiReply ServiceEntryRoutes::dietDayStart(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (auto refusal = missing(request, {QStringLiteral("current_date")}))
        return *refusal;
    const QString day = request.value(QStringLiteral("current_date"));
    if (!QDate::fromString(day, QStringLiteral("yyyy-MM-dd")).isValid())
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    const QJsonObject newest =
        QJsonDocument::fromJson(newestMeasurementOf(session.accountId).value(QStringLiteral("entry")).toByteArray()).object();
    QJsonArray foods;
    for (int meal = 0; meal < 8; ++meal)
        foods.append(QJsonArray());
    return ApiReply::success(QJsonObject{{QStringLiteral("current_date"), day},
                                         {QStringLiteral("first_current_date"), day},
                                         {QStringLiteral("food_sport_record_id"), 0},
                                         {QStringLiteral("weight"), newest.value(QStringLiteral("weight")).toVariant().toDouble()},
                                         {QStringLiteral("basic_calorie"), 0},
                                         {QStringLiteral("total_intake_calorie"), 0},
                                         {QStringLiteral("total_consume_calorie"), 0},
                                         {QStringLiteral("datas_length"), 0},
                                         {QStringLiteral("foods"), foods}});
}
