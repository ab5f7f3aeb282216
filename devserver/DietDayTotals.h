#pragma once

#include <QString>
#include <QtGlobal>

class DevServerDatabase;

// What a diary day adds up to: the energy of its meals and of its exercise, in whole kcal. The
// diary's day and the 21-day plan's day read the same figures.
struct DietDayTotals
{
    qint64 intake = 0;
    qint64 consume = 0;

    // One entry of kind 0 to 5 (meals) or 6 and 7 (exercise) with its energy text ("208", "120.7").
    void add(int kind, const QString& calorie);

    // The totals of the account's diary day "yyyy-MM-dd"; zero when the day has no entries.
    static DietDayTotals ofDay(DevServerDatabase& database, qint64 accountId, const QString& day);
};
