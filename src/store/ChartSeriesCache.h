#pragma once

#include "store/QuenvarUserDefault.h"

#include <QString>
#include <QVariantList>

// The current user's chart-series cache (see ChartSeriesFiles). The week series hold one point
// per calendar day up to today and are the base of the month, season and year series. A chart
// record is {"weight", "bmi", "bodyfat", "date": "yyyy-MM-dd"}.
namespace QuenvarUserDefault {

bool saveArrayToLocForSaveDoenload(const QString& fileName, const OptionalList& series);
QVariantList getArrayFromLocForDownload(const QString& fileName);

QVariantList GetWeightDataDownloaded_week();
QVariantList GetBMIDataDownloaded_week();
QVariantList GetFatDataDownloaded_week();
QVariantList GetWeightDataDownloaded_month();
QVariantList GetBMIDataDownloaded_month();
QVariantList GetFatDataDownloaded_month();
QVariantList GetWeightDataDownloaded_season();
QVariantList GetBMIDataDownloaded_season();
QVariantList GetFatDataDownloaded_season();
QVariantList GetWeightDataDownloaded_year();
QVariantList GetBMIDataDownloaded_year();
QVariantList GetFatDataDownloaded_year();

// Merges chart records (newest first) into the three week series and fills them to today;
// nullopt deletes the week files. A record of a day that already has a point takes its place.
void SaveMeasurementForDownload_week(const OptionalList& records, int count);
// The series with one point per day from its oldest day to today, newest first; days without a
// point get {"value": "0"}. Points dated after today or out of order are dropped.
QVariantList fill0ForChartData(const QVariantList& weekSeries, int dateType, int dataType);
// nullopt deletes the period's three files; records are merged without date checks or fill.
void SaveMeasurementForDownload_month(const OptionalList& records, int count);
void SaveMeasurementForDownload_season(const OptionalList& records, int count);
void SaveMeasurementForDownload_year(const OptionalList& records, int count);
void SaveMeasurementForDownload_ForAll(const QVariantList& series);
void SaveMeasurementForDownload_ForAll_bmi(const QVariantList& series);
void SaveMeasurementForDownload_ForAll_fat(const QVariantList& series);

} // namespace QuenvarUserDefault
