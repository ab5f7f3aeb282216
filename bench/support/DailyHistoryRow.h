#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// One day's row of the history cache, `back` days before `today`, as the history benches fill
// ten years with: the 26 texts of a weighing at 07:30, the weight going round 60.0 to 63.9 kg.
inline QStringList dailyHistoryRow(const QDate& today, int back)
{
    const QString day = today.addDays(-back).toString("yyyy-MM-dd");
    const QString weight = QString::number(60.0 + (back % 40) / 10.0, 'f', 1);
    return {QString::number(100000 + back), day + " 07:30:00", "152", "18.1", weight, "22.3", "21.5", "6", "55.2", "33",
            "40.2", "26", "2", "172", "1990-04-02", "1", "0", "86", "80", "95", "480", "0", "4", "0", "0", "0"};
}
