#pragma once

#include "charts/rules/DrawChartSingleton.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartSeriesText.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Chart series for the tests, written as "date=value" texts, newest first.
namespace ChartPointsFixture {

using ChartSeriesText::series;

// One point per day from `newest` back over `days` days, every value `value`.
inline QVariantList days(const QDate& newest, int count, const QString& value = "60")
{
    QStringList points;
    for (int i = 0; i < count; ++i)
        points.append(newest.addDays(-i).toString("yyyy-MM-dd") + "=" + value);
    return series(points);
}

// Dates only, the values all measured.
inline QVariantList dated(const QStringList& dates)
{
    QStringList points;
    for (const QString& d : dates)
        points.append(d + "=60");
    return series(points);
}

inline void choosePeriod(int period)
{
    UserDefaults::standard().setObject(QString::number(period), "chartViewChoiceKey");
}

} // namespace ChartPointsFixture
