#pragma once

#include "store/QuenvarUserDefault.h"

#include <QFuture>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Keeping the current user's chart-series cache in step with measurements elsewhere, and the
// rebuild of the month, season and year series (ChartPeriodRebuild).
namespace QuenvarUserDefault {

// Each record (oldest first) goes in front of the three series of the period; no fill.
void SaveMeasurementForDownload_week_ForCheck(const QVariantList& records, int count);
void SaveMeasurementForDownload_month_ForCheck(const QVariantList& records, int count);
void SaveMeasurementForDownload_season_ForCheck(const QVariantList& records, int count);
void SaveMeasurementForDownload_year_ForCheck(const QVariantList& records, int count);

// The first record is the user's latest measurement.
void SaveMeasurementForDownload_week_last(const QVariantList& records);
// Replaces the point `index` days back in the weight, BMI and body-fat week series.
void updateTheChartDataForIndex(int index, const QString& date, const QVariantMap& data, bool isAdd);
// The newest and oldest day of the weight week series; "0" without one.
QString getTheLastDate();
QString getTheFirstDate();

// Starts the rebuild and returns at once; the future finishes once the chart model is filled.
QFuture<void> getDataFromWeek();
QVariantList getTypeDataFromWeek(const QVariantMap& weekPoint, int dateType, const QVariantList& series,
                                 int dataType);

// The first point of each series is replaced by the given points, in their order.
void SaveMeasurementForDownload_week_ForCheck_new(const QVariantList& weights, const QVariantList& bmis,
                                                  const QVariantList& fats);
void SaveMeasurementForDownload_month_ForCheck_new(const QVariantList& weights, const QVariantList& bmis,
                                                   const QVariantList& fats);
void SaveMeasurementForDownload_season_ForCheck_new(const QVariantList& weights, const QVariantList& bmis,
                                                    const QVariantList& fats);
void SaveMeasurementForDownload_year_ForCheck_new(const QVariantList& weights, const QVariantList& bmis,
                                                  const QVariantList& fats);

} // namespace QuenvarUserDefault
