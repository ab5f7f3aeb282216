#include "diary/rules/DiaryCalendarMonth.h"

#include "diary/rules/MoodDiaryEntry.h"
#include "diary/rules/MoodDiaryList.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
QString sectionDay(const MoodDiaryList& sections, int section)
{
    return sections.text(section, 0, MoodDiaryEntry::createdAtKey).left(10);
}
} // namespace

namespace DiaryCalendarMonth {

QMap<int, QVariantList> sectionsOf(const MoodDiaryList& sections, const QDate& month)
{
    const QString wanted = month.toString(QStringLiteral("yyyy-MM"));
    // Newest first: the sections of months after the wanted one come before it.
    int low = 0;
    int high = sections.sectionCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (sectionDay(sections, middle).left(7) > wanted)
            low = middle + 1;
        else
            high = middle;
    }
    QMap<int, QVariantList> days;
    for (int s = low; s < sections.sectionCount(); ++s) {
        const QString day = sectionDay(sections, s);
        if (day.isEmpty())
            continue;
        if (day.left(7) != wanted)
            break;
        const int dayOfMonth = day.mid(8, 2).toInt();
        if (!days.contains(dayOfMonth))
            days.insert(dayOfMonth, sections.rows(s));
    }
    return days;
}

QString oldestMonth(const MoodDiaryList& sections)
{
    for (int s = sections.sectionCount() - 1; s >= 0; --s) {
        const QString day = sectionDay(sections, s);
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
