#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Chart series written compactly as "date=value" texts, newest first.
namespace ChartSeriesText {

inline QVariantList series(const QStringList& points)
{
    QVariantList list;
    for (const QString& p : points)
        list.append(QVariantMap{{"date", p.section('=', 0, 0)}, {"value", p.section('=', 1)}});
    return list;
}

inline QStringList compact(const QVariantList& list)
{
    QStringList points;
    for (const QVariant& p : list)
        points.append(p.toMap().value("date").toString() + "=" + p.toMap().value("value").toString());
    return points;
}

} // namespace ChartSeriesText
