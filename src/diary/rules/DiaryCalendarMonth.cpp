#include "diary/rules/DiaryCalendarMonth.h"

#include "diary/rules/MoodDiaryEntry.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
QString sectionDay(const QVariant& section)
{
    const QVariantList rows = section.toList();
    return rows.isEmpty() ? QString() : MoodDiaryEntry::day(rows.first().toMap());
}
} // namespace

namespace DiaryCalendarMonth {

QMap<int, QVariantList> sectionsOf(const QVariantList& sections, const QDate& month)
{
    const QString wanted = month.toString(QStringLiteral("yyyy-MM"));
    // Newest first: the sections of months after the wanted one come before it.
    int low = 0;
    int high = int(sections.size());
    while (low < high) {
        const int middle = (low + high) / 2;
        if (sectionDay(sections.at(middle)).left(7) > wanted)
            low = middle + 1;
        else
            high = middle;
    }
    QMap<int, QVariantList> days;
    for (int s = low; s < sections.size(); ++s) {
        const QString day = sectionDay(sections.at(s));
        if (day.isEmpty())
            continue;
        if (day.left(7) != wanted)
            break;
        const int dayOfMonth = day.mid(8, 2).toInt();
        if (!days.contains(dayOfMonth))
            days.insert(dayOfMonth, sections.at(s).toList());
    }
    return days;
}

QString oldestMonth(const QVariantList& sections)
{
    for (auto it = sections.crbegin(); it != sections.crend(); ++it) {
        const QString day = sectionDay(*it);
        if (!day.isEmpty())
            return day.left(7);
    }
    return QString();
}

int lineCount(int blanks, int days)
{
    if (blanks + days <= 28)
        return 4;
    return blanks + days <= 35 ? 5 : 6;
}

} // namespace DiaryCalendarMonth
