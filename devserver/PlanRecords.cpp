#include "PlanRecords.h"

#include "DietDayTotals.h"

#include <iterator>

namespace {

struct OfferedPlan
{
    const char* name;
    const char* intent;
    double intentWeight;
};
constexpr OfferedPlan kOfferedPlans[] = {
    {"减脂塑形", "减脂塑形：21天减重2kg", 2.0},
    {"增肌增重", "增肌增重：力量训练，吃够蛋白质", 0},
    {"健康保持", "健康保持：吃动平衡，体重不变", 0},
};
struct OfferedProfession
{
    const char* name;
    const char* description;
};
constexpr OfferedProfession kOfferedProfessions[] = {
    {"学生", "在校学习，作息规律"},
    {"上班族", "久坐办公，活动较少"},
    {"体力劳动者", "工作中走动多、出力多"},
    {"其他", "自由职业或退休在家"},
};

} // namespace

QJsonArray PlanRecords::planChoices()
{
    QJsonArray plans;
    for (int i = 0; i < int(std::size(kOfferedPlans)); ++i)
        plans.append(QJsonObject{{QStringLiteral("id"), i + 1}, {QStringLiteral("intent"), QString::fromUtf8(kOfferedPlans[i].intent)}});
    return plans;
}

QJsonArray PlanRecords::professionChoices()
{
    QJsonArray professions;
    for (int i = 0; i < int(std::size(kOfferedProfessions)); ++i)
        professions.append(QJsonObject{{QStringLiteral("id"), i + 1},
                                       {QStringLiteral("name"), QString::fromUtf8(kOfferedProfessions[i].name)},
                                       {QStringLiteral("description"), QString::fromUtf8(kOfferedProfessions[i].description)}});
    return professions;
}

PlanRecords::PlanChoice PlanRecords::planChoice(int id)
{
    if (id < 1 || id > int(std::size(kOfferedPlans)))
        return {};
    return {QString::fromUtf8(kOfferedPlans[id - 1].name), kOfferedPlans[id - 1].intentWeight};
}

QString PlanRecords::professionName(int id)
{
    if (id < 1 || id > int(std::size(kOfferedProfessions)))
        return QString();
    return QString::fromUtf8(kOfferedProfessions[id - 1].name);
}

QVariantMap PlanRecords::running(qint64 userId)
{
    return m_database.row(QStringLiteral("SELECT * FROM plans WHERE user_id = ? AND state = 0 ORDER BY id DESC LIMIT 1"),
                          {userId});
}

QJsonArray PlanRecords::steps(const QVariantMap& plan)
{
    const qint64 planId = plan.value(QStringLiteral("id")).toLongLong();
    const qint64 ownerId = plan.value(QStringLiteral("user_id")).toLongLong();
    const QDate first = QDate::fromString(plan.value(QStringLiteral("start_date")).toString(), QStringLiteral("yyyy-MM-dd"));
    QJsonArray days;
    for (const QVariantMap& day :
         m_database.rows(QStringLiteral("SELECT * FROM plan_days WHERE plan_id = ? ORDER BY position"), {planId})) {
        // What the owner recorded is his diary day of that date.
        const int position = day.value(QStringLiteral("position")).toInt();
        const DietDayTotals recorded =
            DietDayTotals::ofDay(m_database, ownerId, first.addDays(position - 1).toString(QStringLiteral("yyyy-MM-dd")));
        days.append(QJsonObject{
            {QStringLiteral("position_of_day"), position},
            {QStringLiteral("weight"), QString::number(day.value(QStringLiteral("weight")).toDouble(), 'f', 1)},
            {QStringLiteral("bodyfat"), QString::number(day.value(QStringLiteral("bodyfat")).toDouble(), 'f', 1)},
            {QStringLiteral("expect_intake_value"), day.value(QStringLiteral("expect_intake")).toInt()},
            {QStringLiteral("expect_consume_value"), day.value(QStringLiteral("expect_consume")).toInt()},
            {QStringLiteral("actual_intake_value"), recorded.intake},
            {QStringLiteral("actual_consume_value"), recorded.consume}});
    }
    return days;
}

QJsonObject PlanRecords::summary(const QVariantMap& plan)
{
    return QJsonObject{{QStringLiteral("plan"), plan.value(QStringLiteral("plan_name")).toString()},
                       {QStringLiteral("profession"), plan.value(QStringLiteral("profession")).toString()},
                       {QStringLiteral("plan_start_date"), plan.value(QStringLiteral("start_date")).toString()},
                       {QStringLiteral("intent_weight"), QString::number(plan.value(QStringLiteral("intent_weight")).toDouble(), 'f', 1)},
                       {QStringLiteral("details_step"), steps(plan)}};
}

int PlanRecords::planAge(const QVariantMap& plan, const QDate& today)
{
    return int(QDate::fromString(plan.value(QStringLiteral("start_date")).toString(), QStringLiteral("yyyy-MM-dd")).daysTo(today));
}
