#pragma once

#include <QString>
#include <QVariantList>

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

} // namespace ChartPointIndex
