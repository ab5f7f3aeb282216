#pragma once

#include <QDate>
#include <QVariant>

// The days a measurement of this app can be dated. Scales count their clock from 2000-01-01 and
// every other measurement is dated by the phone as it is taken, so an earlier date is a broken or
// forged one: a week series filled from it to today would hold a point for every day between.
class MeasurementDay
{
public:
    static QDate earliest();  // 2000-01-01
    // Whether a "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" date names a readable day before
    // earliest(). An unreadable date is not: its readers handle it as before.
    static bool isTooEarly(const QVariant& date);
    static bool isTooEarly(const QDate& day) { return day.isValid() && day < earliest(); }
};
