#include "profile/GoalRecord.h"

#include "platform/foundation/NumberText.h"
#include "ui/Localizable.h"

namespace {

QString valueOrZero(const QVariantMap& row, const char* key)
{
    const QVariant value = row.value(QLatin1String(key));
    if (!value.isValid() || value.isNull())
        return QStringLiteral("0");
    return value.toString();
}

QString text(const char* key)
{
    return Localizable::text(QLatin1String(key));
}

} // namespace

GoalRecord GoalRecord::fromUserRow(const QVariantMap& row, const QString& currentWeight)
{
    GoalRecord goal;
    goal.goalWeight = valueOrZero(row, "weight_goal");
    goal.goalDate = valueOrZero(row, "weight_goal_date");
    goal.startWeight = valueOrZero(row, "current_goal_weight");
    if (goal.goalWeight == QLatin1String("0") || goal.goalWeight == QLatin1String("0.0") || goal.goalWeight.isEmpty()) {
        goal.goalWeight = QStringLiteral("0");
        goal.goalDate.clear();
        goal.startWeight.clear();
    } else if (goal.startWeight.isEmpty() || goal.startWeight == QLatin1String("0.0")) {
        goal.startWeight = currentWeight;
        goal.oldVersionGoal = true;
    }
    return goal;
}

QString GoalRecord::weightDetail(const QString& goalWeight)
{
    const QString whole = NumberText::integer(NumberText::intValue(goalWeight));
    if (whole == QLatin1String("0"))
        return text("SetGoalViewController_setGoal");
    return text("SetGoalViewController_goalweight") + whole + QStringLiteral("kg");
}

QString GoalRecord::dateDetail(const QString& goalDate, bool goalReached, const QDate& today)
{
    if (goalReached)
        return text("SetGoalViewController_goalOver");
    if (goalDate.isEmpty() || goalDate == QLatin1String("0"))
        return text("SetGoalViewController_noGoaldate");
    const int days = daysFromToday(goalDate, today);
    if (days < 0)
        return text("SetGoalViewController_passedGoaldate");
    return text("SetGoalViewController_goalDate") + goalDate
        + text("SetGoalViewController_distanceDate").replace(QLatin1String("%d"), QString::number(days));
}

int GoalRecord::daysFromToday(const QString& goalDate, const QDate& today)
{
    const QDate date = QDate::fromString(goalDate, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? int(today.daysTo(date)) : 0;
}

QVariantMap GoalRecord::saveParams(const QVariantMap& currentUser, const QString& weightGoal, const QString& goalDate,
                                   const QString& currentWeight, const QString& sessionKey)
{
    QVariantMap params = currentUser;
    params.insert(QStringLiteral("weight_goal"), weightGoal);
    params.insert(QStringLiteral("weight_goal_date"), goalDate);
    params.insert(QStringLiteral("current_goal_weight"), NumberText::oneDecimal(NumberText::doubleValue(currentWeight)));
    params.insert(QStringLiteral("terminal_user_session_key"), sessionKey);
    return params;
}
