#pragma once

#include <QString>

// A baby's month age and its weight-for-age judgement. Dates are "yyyy-MM-dd" texts.
namespace CommonHelp {

// Completed calendar months up to 12, then rounded down to three-month steps, 36 from three
// years on. A current date before the birthday, or a birthday shorter than "yyyy-MM-dd",
// also gives 36.
int getBabyMonthAgeWithBirthday(const QString& birthday, const QString& currentDate);

// The date text one or three calendar months later; the day is kept as it is (01-31 gives 02-31).
QString getEverySingleMonthWithBirthday(const QString& date);
QString getEveryThreeMonthWithBirthday(const QString& date);

// 100 inside the reference range, 75 inside the middle band, 50 inside the outer band, 25 outside
// it; 0 for a weight below 0.1 kg or a month age the table does not cover (36 and over).
float getBabyWeightProgressWithMonthAge(int monthAge, float weight, int sex);

} // namespace CommonHelp
