#pragma once

#include "history/HistoryDays.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// What deleting one measurement of an opened day changes: whether the server must be asked, what
// is left of the day, and how the day's point of the weight, BMI and body-fat week series moves.
struct HistoryDeletePlan {
    // A measurement that never reached the server ("0") is deleted on the phone alone.
    static bool needsServer(const QString& dataId) { return dataId != QLatin1String("0"); }

    static HistoryDeletePlan forDeletion(const HistoryDays::Entries& dayEntries, int deleted);

    bool nothing = true;        // no such entry
    bool dayGoes = false;       // the day's only measurement
    HistoryDays::Entries remaining;
    // The day's chart point: changed only when the day's first entry goes. It takes the next
    // entry with body composition, or is emptied (values "0") when there is none.
    bool chartPointChanges = false;
    std::optional<QStringList> chartEntry;

    // {"weight", "bmi", "bodyfat"} of the entry, or all "0" without one.
    static QVariantMap chartValues(const std::optional<QStringList>& entry);

    // Where the day stands in the week series (newest first, one point a day): the index of the
    // point dated on that day, from the first ten characters of `day`; none when the series does
    // not hold the day.
    static std::optional<int> weekIndexOf(const QString& day, const QVariantList& weekSeries);

    // Writes the day's point into the current user's week series when the user's chart cache
    // exists ("Default_HaveAllMeasurement" + server id) and holds the day; true when written.
    static bool updateChartPoint(const QString& userId, const QString& day, const std::optional<QStringList>& entry);
};
