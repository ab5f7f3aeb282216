#include "history/HistoryDeletePlan.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartSeriesCache.h"
#include "store/ChartSeriesMaintenance.h"

#include <QDate>

HistoryDeletePlan HistoryDeletePlan::forDeletion(const HistoryDays::Entries& dayEntries, int deleted)
{
    HistoryDeletePlan plan;
    if (deleted < 0 || deleted >= dayEntries.size())
        return plan;
    plan.nothing = false;
    plan.remaining = dayEntries;
    plan.remaining.removeAt(deleted);
    plan.dayGoes = plan.remaining.isEmpty();
    if (deleted == 0) {
        plan.chartPointChanges = true;
        for (const QStringList& entry : plan.remaining) {
            if (NumberText::floatValue(entry.value(6)) > 5.0f) {
                plan.chartEntry = entry;
                break;
            }
        }
    }
    return plan;
}

QVariantMap HistoryDeletePlan::chartValues(const std::optional<QStringList>& entry)
{
    const QString none = QStringLiteral("0");
    return QVariantMap{{QStringLiteral("weight"), entry ? entry->value(4) : none},
                       {QStringLiteral("bmi"), entry ? entry->value(5) : none},
                       {QStringLiteral("bodyfat"), entry ? entry->value(6) : none}};
}

std::optional<int> HistoryDeletePlan::weekIndexOf(const QString& day, const QVariantList& weekSeries)
{
    const QString key = day.left(10);
    const QDate date = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid() || weekSeries.isEmpty())
        return std::nullopt;
    const QDate newest =
        QDate::fromString(weekSeries.first().toMap().value(QStringLiteral("date")).toString(), QStringLiteral("yyyy-MM-dd"));
    if (!newest.isValid())
        return std::nullopt;
    const qint64 index = date.daysTo(newest);
    if (index < 0 || index >= weekSeries.size())
        return std::nullopt;
    if (weekSeries.at(int(index)).toMap().value(QStringLiteral("date")).toString() != key)
        return std::nullopt;
    return int(index);
}

bool HistoryDeletePlan::updateChartPoint(const QString& userId, const QString& day,
                                         const std::optional<QStringList>& entry)
{
    if (!UserDefaults::standard().boolForKey(QStringLiteral("Default_HaveAllMeasurement") + userId))
        return false;
    const std::optional<int> index = weekIndexOf(day, QuenvarUserDefault::GetWeightDataDownloaded_week());
    if (!index)
        return false;
    QuenvarUserDefault::updateTheChartDataForIndex(*index, day.left(10), chartValues(entry), false);
    return true;
}
