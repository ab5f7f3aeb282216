#pragma once

#include "platform/kit/ScrollView.h"

#include <QPointer>
#include <QVariantMap>

#include "platform/kit/Button.h"

class DiaryMonth;
class MonthCalendarView;
class QLabel;

// The diary's month page: the month with its paging buttons, the day grid where a day with
// records carries its on-target mark, the legend, the chosen day's balance and "查看记录".
class DiaryCalendarView : public ScrollView
{
    Q_OBJECT
public:
    explicit DiaryCalendarView(QWidget* parent = nullptr);

    // The month, whether paging back and forward can go on, and the day to select (invalid: the
    // 1st).
    void showMonth(const DiaryMonth& month, bool canGoBack, bool canGoForward, const QDate& selected);
    QVariantMap selectedDay() const { return m_selectedDay; }
    MonthCalendarView* grid() const { return m_grid; }

    std::function<void()> onLastMonth;
    std::function<void()> onNextMonth;
    std::function<void(const QVariantMap& day)> onCheckRecord;

private:
    void selectDay(const QDate& date);
    void layoutBelowGrid();

    QList<QVariantMap> m_days;
    QVariantMap m_selectedDay;
    Button* m_lastMonth;
    Button* m_nextMonth;
    QLabel* m_monthLabel;
    MonthCalendarView* m_grid;
    QWidget* m_legend;
    QPointer<QWidget> m_dayPanel;
    QPointer<Button> m_checkRecord;
};
