#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantList>

class MoodDiaryList;

// One month of the merged list (day sections, newest first) for the diary's calendar.
namespace DiaryCalendarMonth {

// The sections of the month by day of the month (1 to 31). Found by halving the list, so a
// month costs the same whatever the list's length.
QMap<int, QVariantList> sectionsOf(const MoodDiaryList& sections, const QDate& month);
// "yyyy-MM" of the oldest entry; empty without entries.
QString oldestMonth(const MoodDiaryList& sections);
// Rows of the month's grid: 4, 5 or 6.
int lineCount(int blanks, int days);

} // namespace DiaryCalendarMonth
