#include "platform/kit/MonthGrid.h"

MonthGrid::MonthGrid(const QDate& day) : m_first(day.isValid() ? QDate(day.year(), day.month(), 1) : QDate())
{
}

int MonthGrid::leadingBlanks() const
{
    // dayOfWeek() counts Monday as 1 and Sunday as 7.
    return m_first.isValid() ? m_first.dayOfWeek() % 7 : 0;
}

int MonthGrid::rowCount() const
{
    if (!m_first.isValid())
        return 0;
    return (leadingBlanks() + dayCount() + 6) / 7;
}

std::optional<QDate> MonthGrid::dateAt(int row, int column) const
{
    if (!m_first.isValid() || column < 0 || column > 6 || row < 0)
        return std::nullopt;
    const int day = row * 7 + column - leadingBlanks() + 1;
    if (day < 1 || day > dayCount())
        return std::nullopt;
    return m_first.addDays(day - 1);
}

std::optional<std::pair<int, int>> MonthGrid::cellOf(const QDate& date) const
{
    if (!m_first.isValid() || date.year() != m_first.year() || date.month() != m_first.month())
        return std::nullopt;
    const int index = leadingBlanks() + date.day() - 1;
    return std::make_pair(index / 7, index % 7);
}
