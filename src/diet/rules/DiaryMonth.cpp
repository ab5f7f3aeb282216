#include "diet/rules/DiaryMonth.h"

#include "diet/rules/DiaryDay.h"
#include "platform/foundation/NumberText.h"

DiaryMonth::DiaryMonth(const QDate& anyDay, const QVariantList& monthDatas)
    : m_first(anyDay.year(), anyDay.month(), 1)
{
    const int count = m_first.daysInMonth();
    for (int d = 1; d <= count; ++d)
        m_days.append(QVariantMap{{"current_date", dateKey(m_first.addDays(d - 1))},
                                  {"basic_calorie", "0"},
                                  {"total_intake_calorie", "0"},
                                  {"total_consume_calorie", "0"}});
    for (const QVariant& value : monthDatas) {
        const QVariantMap entry = value.toMap();
        const QString date = entry.value(QStringLiteral("current_date")).toString();
        if (date.size() < 10)
            continue;
        const int d = NumberText::intValue(date.mid(8, 2));
        if (d < 1 || d > count)
            continue;
        m_days[d - 1] = entry;
    }
}

int DiaryMonth::leadingBlanks() const
{
    return m_first.dayOfWeek() % 7;  // Sunday first
}

int DiaryMonth::rowCount() const
{
    const int cells = leadingBlanks() + dayCount();
    if (cells <= 28)
        return 4;
    return cells > 35 ? 6 : 5;
}

bool DiaryMonth::hasRecords(const QVariantMap& day)
{
    return DiaryDay::basic(day) != 0;
}

QString DiaryMonth::label(const QDate& month)
{
    return QStringLiteral("%1年%2月").arg(month.year()).arg(month.month());
}

QString DiaryMonth::key(const QDate& month)
{
    return month.toString(QStringLiteral("yyyy-MM"));
}

QString DiaryMonth::dateKey(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

LoadedDiaryMonths::LoadedDiaryMonths(const QDate& today, const QString& firstRecordDate,
                                     const QVariantList& currentMonthDatas)
    : m_current(today.year(), today.month(), 1), m_firstMonthKey(firstRecordDate.left(7)), m_months{currentMonthDatas}
{
}

QDate LoadedDiaryMonths::shownMonth() const
{
    return m_current.addMonths(-m_index);
}

DiaryMonth LoadedDiaryMonths::shown() const
{
    return DiaryMonth(shownMonth(), m_months.value(m_index));
}

bool LoadedDiaryMonths::atFirstMonth() const
{
    return DiaryMonth::key(shownMonth()) == m_firstMonthKey;
}

LoadedDiaryMonths::Step LoadedDiaryMonths::back()
{
    if (fetching() || atFirstMonth())
        return Step::AtLimit;
    ++m_index;
    return m_index < m_months.size() ? Step::Shown : Step::Fetch;
}

LoadedDiaryMonths::Step LoadedDiaryMonths::forward()
{
    if (fetching() || m_index == 0)
        return Step::AtLimit;
    --m_index;
    return Step::Shown;
}

void LoadedDiaryMonths::fetched(const QVariantList& monthDatas)
{
    if (fetching())
        m_months.append(monthDatas);
}

void LoadedDiaryMonths::fetchFailed()
{
    if (fetching())
        --m_index;
}
