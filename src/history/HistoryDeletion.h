#pragma once

#include "history/HistoryDays.h"
#include "history/HistoryDeletePlan.h"

#include <QString>

// One measurement of the history, fixed when the person confirms its deletion, and the deletion's
// phone side: the newest measurement is asked for again, the Data rows of that time go, and the
// entry leaves the day in the history cache and in the chart's week series. The phone side runs
// whether or not the history screen is still there when the server's answer comes.
class HistoryDeletion
{
public:
    // `entry` is the day's entry of 26 texts: data id in slot 0, measurement time in slot 1.
    HistoryDeletion(const QString& userId, const QString& day, const QStringList& entry);

    QString day() const { return m_day; }
    QString dataId() const { return m_dataId; }
    bool needsServer() const { return HistoryDeletePlan::needsServer(m_dataId); }

    // Where the entry stands in the day's entries now; -1 when it is no longer there.
    int indexIn(const HistoryDays::Entries& dayEntries) const;

    // Deletes on the phone, with `days` the history the caller holds (written back as the
    // person's history cache); what it changed, `nothing` when the entry was already gone.
    HistoryDeletePlan completeOnPhone(HistoryDays& days) const;
    // The same for a caller that holds no history: the person's history cache is read and written.
    HistoryDeletePlan completeOnPhone() const;

    static QString cacheKey(const QString& userId);

private:
    QString m_userId;
    QString m_day;
    QString m_dataId;
    QString m_time;
};
