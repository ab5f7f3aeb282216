#include "DietDayTotals.h"

#include "DevServerDatabase.h"

#include <cmath>

namespace {

// The most a stored energy may be; the diary's routes refuse more.
constexpr double kHighestEnergy = 1000000;

// A stored energy as a number: what an older server let in beyond the range ("1e308", "abc")
// counts as nothing, a fraction as the nearest whole number, so no total can overflow.
qint64 storedEnergy(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > kHighestEnergy)
        return 0;
    return qint64(std::llround(value));
}

} // namespace

void DietDayTotals::add(int kind, const QString& calorie)
{
    if (kind < 0 || kind > 7)
        return;
    (kind >= 6 ? consume : intake) += storedEnergy(calorie);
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
