#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// One month of the diary calendar: a day entry for every day of the month (the server's entry
// for a day with records, else a placeholder of zero calories), laid out Sunday first.
class DiaryMonth
{
public:
    // The server's "month_datas": entries in any order. An entry whose date is too short or
    // names a day the month does not have is skipped; of two entries for a day the later stays.
    DiaryMonth(const QDate& anyDay, const QVariantList& monthDatas);

    QDate firstDay() const { return m_first; }
    int dayCount() const { return m_days.size(); }
    QVariantMap day(int dayOfMonth) const { return m_days.value(dayOfMonth - 1).toMap(); }
    // Blank cells before the 1st and the grid's rows (4 to 6).
    int leadingBlanks() const;
    int rowCount() const;

    static bool hasRecords(const QVariantMap& day);
    // "2015年7月", "2015-07", "2015-07-05".
    static QString label(const QDate& month);
    static QString key(const QDate& month);
    static QString dateKey(const QDate& day);

private:
    QDate m_first;
    QVariantList m_days;
};

// The months a calendar has loaded since it opened: index 0 the current month, index i the
// month i months earlier. Paging back stops at the first diary month, forward at the current one.
class LoadedDiaryMonths
{
public:
    LoadedDiaryMonths(const QDate& today, const QString& firstRecordDate, const QVariantList& currentMonthDatas);

    enum class Step { Shown, AtLimit, Fetch };
    Step back();
    Step forward();
    // While a fetch is pending the shown month is the one before it.
    void fetched(const QVariantList& monthDatas);
    void fetchFailed();
    bool fetching() const { return m_index >= m_months.size(); }

    int index() const { return m_index; }
    int loadedCount() const { return int(m_months.size()); }
    QDate shownMonth() const;  // its first day; while fetching, the month asked for
    DiaryMonth shown() const;
    bool atFirstMonth() const;
    bool atCurrentMonth() const { return m_index == 0; }

private:
    QDate m_current;
    QString m_firstMonthKey;
    QList<QVariantList> m_months;
    int m_index = 0;
};
