#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

// Where a page's points stand on its six slots (slot s at x = 280 - 56 s, slot 0 the window's
// newest bucket) and which entry a tapped point shows. A page is at most six chart points,
// newest first; in the month, quarter and year periods it is one calendar window, so its newest
// entry may stand left of slot 0.
namespace ChartPointIndex {

constexpr double kSlotStep = 56.0;
constexpr double kRightSlotX = 280.0;

// Slot of the page's newest entry, from its date.
int getIndexWithFirstMonthValueDate(const QString& date);
int getIndexWithFirstQuarterDate(const QString& date);
int getIndexWithFirstYearDate(const QString& date);

// The slot offset of a page in the given period (0 in the week or for a full page).
int slotOffset(const QVariantList& page, int period);

// The abscissa of entry `index` of the page.
double pointX(const QVariantList& page, int period, int index);

// Index in `page` of the entry drawn at abscissa x: the slot less than 1.0 away, less the page's
// offset; 0 when no slot matches or the slot holds no entry.
int getIndexWithPoint(double x, const QVariantList& page, int period);

// The measured entries of a page (value 0.1 or more) placed on the y scale max (y 0) to min (y 98).
struct PlacedPoint {
    int index = 0;
    double x = 0;
    double y = 0;
};
QVector<PlacedPoint> placePoints(const QVariantList& page, int period, double max, double min);

// The six day-of-month texts under a week page, slot 0 (the newest entry's day) to slot 5, counted
// back from the newest entry's date alone; the last is the page's `lastDate` day.
struct WeekDays {
    QStringList dayTexts;
    QString firstDate;
    QString lastDate;
};
WeekDays weekDayLabels(const QVariantList& page);

} // namespace ChartPointIndex
