#include "PlanRoutes.h"

#include "MeasurementRoutes.h"

#include <QDate>
#include <QJsonDocument>

namespace {

const QString kPlanDayFormat = QStringLiteral("yyyy-MM-dd");
constexpr int kPlanAllowance = 1800;
constexpr int kPlanExercise = 300;

QJsonObject planDayItem(const char* key, const QJsonValue& value, const QString& advice)
{
    QJsonObject item{{QStringLiteral("value"), value}, {QStringLiteral("content"), advice}};
    // The day editor weighs a meal's records against what the plan allows for it.
    if (value.isDouble())
        item.insert(QStringLiteral("expect_intake_value"), value);
    return QJsonObject{{QLatin1String(key), item}};
}

// The nine items of a plan day, in the order the day pages read them.
QJsonArray planDayItems()
{
    return QJsonArray{
        planDayItem("measurement", QJsonArray{kPlanAllowance, kPlanExercise}, QStringLiteral("每天早上起床后空腹测量，记录身体的变化。")),
        planDayItem("breakfast", 400, QStringLiteral("一杯牛奶，一个鸡蛋，两片全麦面包。")),
        planDayItem("morning_tea", 100, QStringLiteral("一个苹果。")),
        planDayItem("lunch", 600, QStringLiteral("一碗米饭，一份清炒蔬菜，一份瘦肉。")),
        planDayItem("afternoon_tea", 100, QStringLiteral("一小把坚果。")),
        planDayItem("dinner", 500, QStringLiteral("一碗杂粮粥，一份蔬菜，一份鱼肉。")),
        planDayItem("supper", 100, QStringLiteral("一杯酸奶。")),
        planDayItem("aerobic", 200, QStringLiteral("快走或慢跑三十分钟。")),
        planDayItem("anaerobic", 100, QStringLiteral("平板支撑三组，每组一分钟。")),
    };
}

} // namespace

void PlanRoutes::addRoutes(RouteTable& routes)
{
    route(routes, "PUT", QStringLiteral("v5/twentyone_plans/user_plan_create.json"), &PlanRoutes::createPlan);
    route(routes, "PUT", QStringLiteral("v5/twentyone_plans/details_create.json"), &PlanRoutes::createDay);
    route(routes, "GET", QStringLiteral("v5/twentyone_plans/plan_start.json"), &PlanRoutes::oneDay);
    route(routes, "GET", QStringLiteral("v5/twentyone_plans/details_step.json"), &PlanRoutes::runningSteps);
    route(routes, "GET", QStringLiteral("v5/twentyone_plans/user_plan_list.json"), &PlanRoutes::pastPlans);
    route(routes, "PUT", QStringLiteral("v5/twentyone_plans/user_plan_finish.json"), &PlanRoutes::finishPlan);
    route(routes, "PUT", QStringLiteral("v5/twentyone_plans/user_plan_cancel.json"), &PlanRoutes::cancelPlan);
    route(routes, "GET", QStringLiteral("v5/twentyone_plans/quickly_button.json"), &PlanRoutes::shortcut);
    route(routes, "PUT", QStringLiteral("v5/twentyone_plans/get_current_user_plan_datas.json"), &PlanRoutes::todayFromReminder);
}

std::optional<ApiReply> PlanRoutes::refuseUnlessOwner(const ApiRequest& request, qint64* userId) const
{
    const AccountUser asked = requireAccountUser(request);
    if (asked.refusal)
        return asked.refusal;
    if (asked.userId != asked.accountId)
        return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    *userId = asked.userId;
    return std::nullopt;
}

QVariantMap PlanRoutes::measurementOf(qint64 userId, qint64 measurementId)
{
    return m_context.database.row(QStringLiteral("SELECT * FROM measurements WHERE id = ? AND user_id = ?"),
                                  {measurementId, userId});
}

bool PlanRoutes::keepDayMeasurement(qint64 planId, int position, const QVariantMap& measurement)
{
    const QJsonObject entry = MeasurementRoutes::measurementJson(measurement);
    return m_context.database.execute(
        QStringLiteral("INSERT INTO plan_days (plan_id, position, measurement_id, weight, bodyfat, expect_intake, "
                       "expect_consume) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (plan_id, position) DO UPDATE SET "
                       "measurement_id = excluded.measurement_id, weight = excluded.weight, bodyfat = excluded.bodyfat"),
        {planId, position, measurement.value(QStringLiteral("id")),
         entry.value(QStringLiteral("weight")).toVariant().toDouble(), entry.value(QStringLiteral("bodyfat")).toVariant().toDouble(),
         kPlanAllowance, kPlanExercise});
}

ApiReply PlanRoutes::createPlan(const ApiRequest& request)
{
    qint64 userId = 0;
    if (auto refusal = refuseUnlessOwner(request, &userId))
        return *refusal;
    if (auto refusal = missing(request, {QStringLiteral("plan_id"), QStringLiteral("profession_id"), QStringLiteral("measurement_id")}))
        return *refusal;
    const PlanRecords::PlanChoice plan = PlanRecords::planChoice(request.value(QStringLiteral("plan_id")).toInt());
    const QString profession = PlanRecords::professionName(request.value(QStringLiteral("profession_id")).toInt());
    if (plan.name.isEmpty() || profession.isEmpty())
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    const QVariantMap base = measurementOf(userId, request.value(QStringLiteral("measurement_id")).toLongLong());
    if (base.isEmpty())
        return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    if (!m_plans.running(userId).isEmpty())
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("您已有正在执行的计划！"));
    const QString start = QDate::currentDate().addDays(1).toString(kPlanDayFormat);
    // The measurement the plan starts from is its first day's: day 1 needs no second choice.
    const bool stored = m_context.database.transaction([&] {
        return m_context.database.execute(
                   QStringLiteral("INSERT INTO plans (user_id, plan_name, profession, start_date, intent_weight) VALUES (?, ?, ?, ?, ?)"),
                   {userId, plan.name, profession, start, plan.intentWeight})
               && keepDayMeasurement(m_context.database.lastInsertId(), 1, base);
    });
    if (!stored)
        return failed();
    return ApiReply::success(QJsonObject{{QStringLiteral("user_plan"), QJsonObject{{QStringLiteral("start_date"), start}}}});
}

ApiReply PlanRoutes::createDay(const ApiRequest& request)
{
    qint64 userId = 0;
    if (auto refusal = refuseUnlessOwner(request, &userId))
        return *refusal;
    if (auto refusal = missing(request, {QStringLiteral("measurement_id"), QStringLiteral("created_date")}))
        return *refusal;
    const QVariantMap plan = m_plans.running(userId);
    const QDate day = QDate::fromString(request.value(QStringLiteral("created_date")), kPlanDayFormat);
    const int position = plan.isEmpty() || !day.isValid() ? 0 : PlanRecords::planAge(plan, day) + 1;
    if (position < 1 || position > 21)
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    const QVariantMap measurement = measurementOf(userId, request.value(QStringLiteral("measurement_id")).toLongLong());
    if (measurement.isEmpty())
        return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    if (!keepDayMeasurement(plan.value(QStringLiteral("id")).toLongLong(), position, measurement))
        return failed();
    return ApiReply::success(QJsonObject{{QStringLiteral("position_of_day"), position}});
}

ApiReply PlanRoutes::oneDay(const ApiRequest& request)
{
    qint64 userId = 0;
    if (auto refusal = refuseUnlessOwner(request, &userId))
        return *refusal;
    if (auto refusal = missing(request, {QStringLiteral("created_date")}))
        return *refusal;
    const QDate day = QDate::fromString(request.value(QStringLiteral("created_date")), kPlanDayFormat);
    if (!day.isValid())
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    const QVariantMap plan = m_plans.running(userId);
    if (plan.isEmpty())
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("您还没有正在执行的计划！"));
    return ApiReply::success(planDay(plan, userId, day));
}

QJsonArray PlanRoutes::newestMeasurements(qint64 userId)
{
    QJsonArray measurements;
    for (const QVariantMap& row : m_context.database.rows(
             QStringLiteral("SELECT * FROM measurements WHERE user_id = ? ORDER BY local_updated_at DESC, id DESC LIMIT 5"), {userId}))
        measurements.append(MeasurementRoutes::measurementJson(row));
    return measurements;
}

QJsonObject PlanRoutes::planDay(const QVariantMap& plan, qint64 userId, const QDate& day)
{
    const int position = PlanRecords::planAge(plan, day) + 1;
    const QVariantMap record = m_context.database.row(
        QStringLiteral("SELECT * FROM plan_days WHERE plan_id = ? AND position = ?"), {plan.value(QStringLiteral("id")), position});
    const QVariantMap previous = m_context.database.row(
        QStringLiteral("SELECT * FROM plan_days WHERE plan_id = ? AND position < ? ORDER BY position DESC LIMIT 1"),
        {plan.value(QStringLiteral("id")), position});
    QJsonArray weights;
    for (const QVariantMap& row : {record, previous}) {
        if (!row.isEmpty())
            weights.append(QJsonObject{{QStringLiteral("weight"), QString::number(row.value(QStringLiteral("weight")).toDouble(), 'f', 1)}});
    }
    const double currentWeight = record.isEmpty() ? 0 : record.value(QStringLiteral("weight")).toDouble();
    // The plan day's records are those of the owner's diary day of that date.
    const QString date = day.toString(kPlanDayFormat);
    const qint64 diaryDay = m_diary.dayIdOf(userId, date);
    const QJsonObject diary = m_diary.dayJson(userId, diaryDay, date);
    return QJsonObject{
        {QStringLiteral("plan_start"), QJsonObject{{QStringLiteral("measurement_flag"), record.isEmpty() ? 0 : 1}}},
        {QStringLiteral("measurements"), newestMeasurements(userId)},
        {QStringLiteral("current_weight"), QString::number(currentWeight, 'f', 1)},
        {QStringLiteral("details_list"), planDayItems()},
        {QStringLiteral("foods"), diary.value(QStringLiteral("foods"))},
        {QStringLiteral("weight"), weights},
        {QStringLiteral("food_sport_record_id"), diaryDay}};
}

ApiReply PlanRoutes::runningSteps(const ApiRequest& request)
{
    qint64 userId = 0;
    if (auto refusal = refuseUnlessOwner(request, &userId))
        return *refusal;
    const QVariantMap plan = m_plans.running(userId);
    if (plan.isEmpty())
        return ApiReply::success(QJsonObject{{QStringLiteral("details_step"), QJsonArray()}});
    return ApiReply::success(m_plans.summary(plan));
}

ApiReply PlanRoutes::pastPlans(const ApiRequest& request)
{
    qint64 userId = 0;
    if (auto refusal = refuseUnlessOwner(request, &userId))
        return *refusal;
    QJsonArray plans;
    for (const QVariantMap& plan :
         m_context.database.rows(QStringLiteral("SELECT * FROM plans WHERE user_id = ? AND state = 1 ORDER BY id DESC"), {userId}))
        plans.append(m_plans.summary(plan));
    return ApiReply::success(QJsonObject{{QStringLiteral("num"), plans.size()}, {QStringLiteral("plan_list"), plans}});
}

ApiReply PlanRoutes::finishPlan(const ApiRequest& request)
{
    qint64 userId = 0;
    if (auto refusal = refuseUnlessOwner(request, &userId))
        return *refusal;
    const QVariantMap plan = m_plans.running(userId);
    // Only a plan whose 21 days are over can be finished.
    if (plan.isEmpty() || PlanRecords::planAge(plan, QDate::currentDate()) < 21)
        return ApiReply::success(QJsonObject{{QStringLiteral("finish_flag"), 0}});
    if (!m_context.database.execute(QStringLiteral("UPDATE plans SET state = 1 WHERE id = ?"), {plan.value(QStringLiteral("id"))}))
        return failed();
    return ApiReply::success(QJsonObject{{QStringLiteral("finish_flag"), 1}});
}

ApiReply PlanRoutes::cancelPlan(const ApiRequest& request)
{
    qint64 userId = 0;
    if (auto refusal = refuseUnlessOwner(request, &userId))
        return *refusal;
    const QVariantMap plan = m_plans.running(userId);
    if (plan.isEmpty())
        return ApiReply::success(QJsonObject{{QStringLiteral("cancel_flag"), 0}});
    if (!m_context.database.execute(QStringLiteral("UPDATE plans SET state = 2 WHERE id = ?"), {plan.value(QStringLiteral("id"))}))
        return failed();
    return ApiReply::success(QJsonObject{{QStringLiteral("cancel_flag"), 1}});
}

ApiReply PlanRoutes::shortcut(const ApiRequest& request)
{
    qint64 userId = 0;
    if (auto refusal = refuseUnlessOwner(request, &userId))
        return *refusal;
    if (auto refusal = missing(request, {QStringLiteral("created_date")}))
        return *refusal;
    const QDate today = QDate::fromString(request.value(QStringLiteral("created_date")), kPlanDayFormat);
    if (!today.isValid())
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    const QVariantMap plan = m_plans.running(userId);
    if (plan.isEmpty()) {
        return ApiReply::success(QJsonObject{{QStringLiteral("quickly_flag"), 0},
                                             {QStringLiteral("plan"), PlanRecords::planChoices()},
                                             {QStringLiteral("profession"), PlanRecords::professionChoices()},
                                             {QStringLiteral("measurements"), newestMeasurements(userId)}});
    }
    const int age = PlanRecords::planAge(plan, today);
    if (age >= 21) {
        QJsonObject over = m_plans.summary(plan);
        over.insert(QStringLiteral("quickly_flag"), 1);
        return ApiReply::success(over);
    }
    // Before day 1 the shortcut shows tomorrow's plan day, day 1.
    QJsonObject day = planDay(plan, userId, age < 0 ? today.addDays(1) : today);
    if (age < 0) {
        day.insert(QStringLiteral("quickly_flag"), 2);
    } else if (day.value(QStringLiteral("plan_start")).toObject().value(QStringLiteral("measurement_flag")).toInt() == 1) {
        day.insert(QStringLiteral("quickly_flag"), 3);
    } else {
        day = QJsonObject{{QStringLiteral("quickly_flag"), 4}, {QStringLiteral("measurement"), newestMeasurements(userId)}};
    }
    return ApiReply::success(day);
}

ApiReply PlanRoutes::todayFromReminder(const ApiRequest& request)
{
    qint64 userId = 0;
    if (auto refusal = refuseUnlessOwner(request, &userId))
        return *refusal;
    const QVariantMap plan = m_plans.running(userId);
    if (plan.isEmpty())
        return ApiReply::refusal(ApiReply::Forbidden, QStringLiteral("您还没有正在执行的计划！"));
    // A plan day with its base measurement opens on the meal wheel; any other day asks for one.
    const QDate today = QDate::currentDate();
    const int age = PlanRecords::planAge(plan, today);
    if (age >= 0 && age < 21) {
        const QJsonObject day = planDay(plan, userId, today);
        if (day.value(QStringLiteral("plan_start")).toObject().value(QStringLiteral("measurement_flag")).toInt() == 1)
            return ApiReply::success(QJsonObject{{QStringLiteral("page_type"), QStringLiteral("wheel")},
                                                 {QStringLiteral("details_list"), day.value(QStringLiteral("details_list"))},
                                                 {QStringLiteral("weight"), day.value(QStringLiteral("weight"))}});
    }
    return ApiReply::success(QJsonObject{{QStringLiteral("page_type"), QStringLiteral("measurement")},
                                         {QStringLiteral("measurement_ary"), newestMeasurements(userId)}});
}
