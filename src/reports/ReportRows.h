#pragma once

#include "reports/IndicatorJudging.h"

#include <QString>

// What one row of the analysis report shows, and the page heights that depend on the scale.
namespace ReportRows {

// The value with its unit: 65.70 shows 65.7kg, 1450.0 shows 1450kcal, 9.0 (visceral fat) 9.
QString dataText(const IndicatorEntry& entry);

// The reminder picture of an out-of-band row ("analysisReport_remindIcon_partialHigh.png"...).
QString unStandardReminderImage(const QString& key, const IndicatorTexts& texts);

// Whether the row's value is estimated rather than measured (weight-only scales and manual
// entries) and carries an exclamation mark.
bool isEstimated(int scaleType, const QString& key);

// The sheet's height before any explanation panel opens.
int baseContentHeight(int scaleType, int age, double ratioFloatHeight);

// Height of the explanation panel opened under a row.
int panelHeight(const QString& key);

// The boundary texts drawn above a panel's grade bar, left to right; empty for panels without one.
QStringList boundaryLabels(const QString& key, const IndicatorTexts& texts);

} // namespace ReportRows
