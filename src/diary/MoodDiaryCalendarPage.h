#pragma once

#include "diary/rules/MoodDiaryList.h"
#include "platform/kit/TableView.h"

#include <QDate>
#include <QVariantList>
#include <QWidget>

#include <functional>

class Button;
class MonthCalendarView;
class QLabel;

// The diary screen's calendar mode: a month bar with arrows that reach from the oldest entry's
// month to this month, the month's days with a badge counting each day's entries, and under
// them the selected day's entries. It opens on this month with today selected.
class MoodDiaryCalendarPage : public QWidget, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
public:
    // Tapping an entry: its "local_created_at".
    using EntryTapped = std::function<void(const QString& createdAt)>;

    MoodDiaryCalendarPage(QWidget* parent, EntryTapped tapped);

    // Reads the merged list again and goes back to this month, today selected.
    void reload();
    // Reads the merged list again and stays on the month and day shown.
    void refresh();

    QDate shownMonth() const;
    QDate selectedDay() const { return m_selectedDay; }
    void lastMonth();
    void nextMonth();
    void selectDay(const QDate& day);

    MonthCalendarView* calendar() const { return m_calendar; }
    Button* lastMonthButton() const { return m_lastMonthButton; }
    Button* nextMonthButton() const { return m_nextMonthButton; }
    QLabel* monthLabel() const { return m_monthLabel; }
    QWidget* dayPanel() const { return m_dayPanel; }
    // The selected day's entries; none on a day without entries.
    TableView* dayTable() const { return m_dayEntries.isEmpty() ? nullptr : m_dayTable; }
    bool canGoBack() const;
    bool canGoForward() const;

private:
    void addMonthBar();
    void showMonth(const QDate& month);
    void refreshArrows();
    void addDayPanel();
    void refreshDayPanel();

    int numberOfRows(TableView*, int) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 55; }
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    EntryTapped m_tapped;
    MoodDiaryList m_allDiaries;
    QString m_oldestMonth;  // "yyyy-MM", empty without entries
    QDate m_selectedDay;
    QVariantList m_dayEntries;
    // The shown month's entries by day of the month, read from the list once per month.
    QDate m_monthOfDays;
    QMap<int, QVariantList> m_monthDays;
    Button* m_lastMonthButton = nullptr;
    Button* m_nextMonthButton = nullptr;
    QLabel* m_monthLabel = nullptr;
    MonthCalendarView* m_calendar = nullptr;
    QWidget* m_dayPanel = nullptr;
    QLabel* m_dayNumber = nullptr;
    QLabel* m_weekday = nullptr;
    QLabel* m_noDiary = nullptr;
    QLabel* m_diaryCount = nullptr;
    TableView* m_dayTable = nullptr;
};
