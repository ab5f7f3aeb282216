#include "plans/rules/PlanStartForm.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/WeightText.h"

namespace {

QList<QVariantMap> firstEntries(const QVariantList& entries, int limit)
{
    QList<QVariantMap> offered;
    for (const QVariant& entry : entries.mid(0, limit))
        offered.append(entry.toMap());
    return offered;
}

QChar planLetter(int index)
{
    return QChar(QLatin1Char('A').unicode() + index);
}

} // namespace

namespace PlanStartForm {

QList<QVariantMap> offeredPlans(const QVariantList& plans)
{
    return firstEntries(plans, maxPlans);
}

QList<QVariantMap> offeredProfessions(const QVariantList& professions)
{
    return firstEntries(professions, maxProfessions);
}

QString planRowText(int index, const QVariantMap& plan)
{
    return QString(planLetter(index)) + QLatin1Char(' ') + plan.value(QStringLiteral("intent")).toString() + QLatin1Char(' ');
}

QString chosenPlanCaption(int index, const QVariantMap& plan)
{
    return QString(planLetter(index)) + QStringLiteral("、") + plan.value(QStringLiteral("intent")).toString();
}

QString baseMeasurementCaption(const QVariantMap& choice)
{
    const float weight = NumberText::floatValue(choice.value(QStringLiteral("weight")));
    const float fatRate = NumberText::floatValue(choice.value(QStringLiteral("fatRate")));
    return QStringLiteral("体重") + WeightText::twoDecimalsTrimmed(weight) + QStringLiteral("kg，脂肪") +
           NumberText::oneDecimal(fatRate) + QLatin1Char('%');
}

QString measurementId(const QVariantMap& choice)
{
    return NumberText::integer(NumberText::intValue(choice.value(QStringLiteral("measurementId"))));
}

QString startRefusal(const QString& planId, const QString& professionId, const QString& measurementId)
{
    if (planId.isNull())
        return QStringLiteral("请选择方案！");
    if (professionId.isNull())
        return QStringLiteral("请选择职业！");
    if (measurementId.isNull())
        return QStringLiteral("请选择一条测量数据作为您计划的基础数据！");
    return QString();
}

int contentHeight(bool planListOpen, bool professionListOpen)
{
    return 486 + (planListOpen ? openListHeight : 0) + (professionListOpen ? openListHeight : 0);
}

std::optional<QString> startedPlanDate(const QVariantMap& reply)
{
    const QVariantMap plan = reply.value(QStringLiteral("user_plan")).toMap();
    if (plan.isEmpty())
        return std::nullopt;
    return plan.value(QStringLiteral("start_date")).toString();
}

} // namespace PlanStartForm
