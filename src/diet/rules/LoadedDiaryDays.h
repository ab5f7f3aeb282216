#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The diary days a diary page has loaded, newest first, and the one it shows. Paging shows a
// loaded neighbour from memory and asks the server only beyond the loaded days; it stops at the
// user's first diary date and at today. Record changes correct the shown day's totals.
class LoadedDiaryDays
{
public:
    LoadedDiaryDays(const QVariantList& days, const QString& firstRecordDate);

    enum class Step { Shown, AtLimit, Fetch };
    struct StepResult
    {
        Step step = Step::AtLimit;
        QString date;       // Fetch: the loaded day next to the one wanted
        QString direction;  // Fetch: "0" the day before it, "1" the day after it
    };

    // A fetch leaves the index beyond the loaded days until fetched() or fetchFailed().
    StepResult back();
    StepResult forward(const QString& today);
    void fetched(const QVariantMap& day);
    void fetchFailed();
    bool fetching() const { return m_index < 0 || m_index >= m_days.size(); }

    // The calendar's jump to a day: it alone stays loaded.
    void replaceWith(const QVariantMap& day);

    const QVariantList& days() const { return m_days; }
    int index() const { return m_index; }
    QVariantMap shown() const;
    QString shownDate() const;
    QString firstRecordDate() const { return m_firstRecordDate; }
    bool atFirstDay() const { return shownDate() == m_firstRecordDate; }

    // Changes of the shown day's records; each corrects the kind's day total in whole kcal.
    void append(int kind, const QVariantList& records);
    void replace(int kind, int row, const QVariantMap& record);
    void remove(int kind, int row);
    // A change the server confirmed for one record, wherever the page has moved meanwhile: the
    // day by its date, the record by its "data_id". False when it is no longer loaded.
    bool replaceRecord(const QString& date, int kind, int dataId, const QVariantMap& record);
    bool removeRecord(const QString& date, int kind, int dataId);

    // Every record of the item in every loaded day (meals or sports) takes the flag.
    void setCollected(bool sport, int itemId, bool collected);

private:
    void changeRecords(int dayIndex, int kind, const std::function<void(QVariantList&)>& change);
    int dayIndexOf(const QString& date) const;
    static int rowOf(const QVariantList& records, int dataId);

    QVariantList m_days;
    QString m_firstRecordDate;
    int m_index = 0;
};
