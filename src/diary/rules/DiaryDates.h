#pragma once

#include <QDate>
#include <QString>

// Day texts of the diary screens.
namespace DiaryDates {

// "周日" to "周六".
QString weekdayName(const QDate& date);
// The write screen's title: "7月5日 周日".
QString writeScreenTitle(const QDate& today);
// The entry's day from its "local_created_at" (invalid when it holds none).
QDate dayOf(const QString& createdAt);

} // namespace DiaryDates
