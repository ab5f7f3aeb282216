#pragma once

#include <QString>

// How the report pages write and compare the numbers they judge. Value and bound texts keep the
// widths of leading zeros the pages show and pass on; the comparison itself reads the numbers,
// so a weight of 100 kg or more and a bound of another width still order by value.
namespace ReportNumberForms {

// Leading zeros up to `width` for a text of at least `shortest` characters; others unchanged.
QString leftPadded(const QString& text, int shortest, int width);

// Indicators below 100 with one decimal: 9.5 becomes 09.5.
QString twoDigitForm(const QString& text);
// The report page's weight and its bounds: 8.50 becomes 008.50, 65.70 becomes 065.70.
QString weightForm(const QString& text);
// The deep assessment's weight: 9.50 becomes 09.50; 65.30 stays.
QString deepWeightForm(const QString& text);
// Basal metabolic rates: 998.5 becomes 0998.5.
QString sixCharacterForm(const QString& text);

// -1, 0 or 1 by the numbers the texts start with.
int compareValues(const QString& first, const QString& second);
bool isWithin(const QString& value, const QString& lower, const QString& upper);

} // namespace ReportNumberForms
