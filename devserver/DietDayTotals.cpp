#include "DietDayTotals.h"

#include "DevServerDatabase.h"

void DietDayTotals::add(int kind, const QString& calorie)
{
    if (kind < 0 || kind > 7)
        return;
    qint64& total = kind >= 6 ? consume : intake;
    total = qint64(double(total) + calorie.toDouble());
}

DietDayTotals DietDayTotals::ofDay(DevServerDatabase& database, qint64 accountId, const QString& day)
{
    DietDayTotals totals;
    for (const QVariantMap& row : database.rows(
             QStringLiteral("SELECT e.kind AS kind, e.calorie AS calorie FROM diet_entries e JOIN diet_days d ON d.id = e.day_id"
                            " WHERE d.account_id = ? AND d.day = ? ORDER BY e.id"),
             {accountId, day}))
        totals.add(row.value(QStringLiteral("kind")).toInt(), row.value(QStringLiteral("calorie")).toString());
    return totals;
}
