#pragma once

#include "PlanStepRecord.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The 21 days of a running plan laid out from its day 1, with what each day is and where it
// sits in a Sunday-to-Saturday grid. Days are counted on the calendar, never in seconds, so a
// day of a clock change is one day like any other.
class PlanCalendar
{
public:
    enum class DayState { Past, Today, Future };
    struct Cell
    {
        int row = 0;
        int column = 0;
    };

    PlanCalendar(const QDate& firstDay, const QVariantList& records);

    QDate firstDay() const { return m_firstDay; }
    // Day index 0 to 20.
    QDate date(int index) const { return m_firstDay.addDays(index); }
    QString key(int index) const;
    // The day's record; none when the server sent none (a later record of a day replaces an
    // earlier one).
    std::optional<PlanStepRecord> record(int index) const;

    DayState state(int index, const QDate& today) const;
    // Only past days carry a mark.
    bool isDone(int index) const;

    // Empty cells before day 1: its column, Sunday 0.
    int offset() const;
    // Rows 0 to 2 inside the grid area; row 3 lies directly below it when day 1 is no Sunday.
    Cell cell(int index) const;
    bool hasFourthRow() const { return offset() > 0; }

private:
    QDate m_firstDay;
    std::optional<PlanStepRecord> m_records[PlanStepRecord::kPlanDays];
};

namespace PlanCalendarRules {

// Whole calendar days from day 1 to today: -1 the day before, 0 on day 1.
int planAge(const QDate& firstDay, const QDate& today);

struct Tap
{
    enum class Action { Refuse, LoadDay, Report };
    Action action = Action::Refuse;
    int phaseType = 0;  // for a report: 1, 2 or 3
};
// Day after tomorrow: refused; today and tomorrow: loaded; a past day of a stage that is over
// opens that stage's report (the whole plan's once the plan is over), else the day itself.
Tap tap(int index, const QDate& firstDay, const QDate& today);

// The stage text, from row `firstRow` of five: paragraphs between line feeds, wrapped where the
// label's width ends.
struct Description
{
    int firstRow = 0;
    QString text;
};
Description description(int planAge, bool goalReached);

// "退出计划" up to and including day 21, then "启动新计划".
QString quitOrFinishTitle(int planAge);
bool isOver(int planAge);

} // namespace PlanCalendarRules
