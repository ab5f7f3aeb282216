#pragma once

#include <QDate>

#include <optional>

// The cells of one month on a calendar page with Sunday first: blank cells before the 1st, then
// the days, in as many weeks (rows of seven) as they need: four to six.
class MonthGrid
{
public:
    // Any day of the month.
    explicit MonthGrid(const QDate& day);

    QDate firstDay() const { return m_first; }
    int dayCount() const { return m_first.daysInMonth(); }
    int leadingBlanks() const;
    int rowCount() const;
    // The day shown in a cell, or nothing for a blank cell.
    std::optional<QDate> dateAt(int row, int column) const;
    // Row and column (x) of a day of this month.
    std::optional<std::pair<int, int>> cellOf(const QDate& date) const;

    MonthGrid next() const { return MonthGrid(m_first.addMonths(1)); }
    MonthGrid previous() const { return MonthGrid(m_first.addMonths(-1)); }

private:
    QDate m_first;
};
