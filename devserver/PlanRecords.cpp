#include "PlanRecords.h"

QVariantMap PlanRecords::running(qint64 userId)
{
    return m_database.row(QStringLiteral("SELECT * FROM plans WHERE user_id = ? AND state = 0 ORDER BY id DESC LIMIT 1"),
                          {userId});
}

QJsonArray PlanRecords::steps(qint64 planId)
{
    QJsonArray days;
    for (const QVariantMap& day :
         m_database.rows(QStringLiteral("SELECT * FROM plan_days WHERE plan_id = ? ORDER BY position"), {planId})) {
        days.append(QJsonObject{
            {QStringLiteral("position_of_day"), day.value(QStringLiteral("position")).toInt()},
            {QStringLiteral("weight"), QString::number(day.value(QStringLiteral("weight")).toDouble(), 'f', 1)},
            {QStringLiteral("bodyfat"), QString::number(day.value(QStringLiteral("bodyfat")).toDouble(), 'f', 1)},
            {QStringLiteral("expect_intake_value"), day.value(QStringLiteral("expect_intake")).toInt()},
            {QStringLiteral("expect_consume_value"), day.value(QStringLiteral("expect_consume")).toInt()},
            {QStringLiteral("actual_intake_value"), day.value(QStringLiteral("actual_intake")).toInt()},
            {QStringLiteral("actual_consume_value"), day.value(QStringLiteral("actual_consume")).toInt()}});
    }
    return days;
}

QJsonObject PlanRecords::summary(const QVariantMap& plan)
{
    return QJsonObject{{QStringLiteral("plan"), plan.value(QStringLiteral("plan_name")).toString()},
                       {QStringLiteral("profession"), plan.value(QStringLiteral("profession")).toString()},
                       {QStringLiteral("plan_start_date"), plan.value(QStringLiteral("start_date")).toString()},
                       {QStringLiteral("intent_weight"), QString::number(plan.value(QStringLiteral("intent_weight")).toDouble(), 'f', 1)},
                       {QStringLiteral("details_step"), steps(plan.value(QStringLiteral("id")).toLongLong())}};
}

int PlanRecords::planAge(const QVariantMap& plan, const QDate& today)
{
    return int(QDate::fromString(plan.value(QStringLiteral("start_date")).toString(), QStringLiteral("yyyy-MM-dd")).daysTo(today));
}
