#include "plans/rules/MeasurementChoice.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/WeightText.h"

namespace {

QString updatedAt(const QVariantMap& record)
{
    return record.value(QStringLiteral("local_updated_at")).toString();
}

} // namespace

namespace MeasurementChoice {

QString dateText(const QVariantMap& record)
{
    const QString when = updatedAt(record);
    const QString month = when.mid(5, 2);
    const QString day = when.mid(8, 2);
    QString text;
    if (!month.isEmpty())
        text += month + QStringLiteral("月");
    if (!day.isEmpty())
        text += day + QStringLiteral("日");
    return text;
}

QString timeText(const QVariantMap& record)
{
    return updatedAt(record).mid(11);
}

QString weightText(const QVariantMap& record)
{
    return WeightText::twoDecimalsTrimmed(NumberText::floatValue(record.value(QStringLiteral("weight")))) +
           QStringLiteral("kg");
}

QString fatRateText(const QVariantMap& record)
{
    return NumberText::oneDecimal(NumberText::floatValue(record.value(QStringLiteral("bodyfat")))) + QLatin1Char('%');
}

QVariantMap choice(const QVariantMap& record)
{
    return {{QStringLiteral("weight"), record.value(QStringLiteral("weight"))},
            {QStringLiteral("fatRate"), record.value(QStringLiteral("bodyfat"))},
            {QStringLiteral("measurementId"), record.value(QStringLiteral("data_id"))}};
}

QVariantMap dayUploadParameters(const QVariantMap& record, const QString& day)
{
    return {{QStringLiteral("user_id"), NumberText::integer(NumberText::intValue(record.value(QStringLiteral("user_id"))))},
            {QStringLiteral("measurement_id"), NumberText::integer(NumberText::intValue(record.value(QStringLiteral("data_id"))))},
            {QStringLiteral("created_date"), day}};
}

} // namespace MeasurementChoice
