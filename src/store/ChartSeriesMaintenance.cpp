#include "store/ChartSeriesMaintenance.h"

#include "store/ChartPeriodRebuild.h"
#include "store/ChartSeriesFiles.h"
#include "store/ChartSeriesPoints.h"

namespace QuenvarUserDefault {

namespace {

using Indicator = ChartSeriesFiles::Indicator;
using Period = ChartSeriesFiles::Period;

void frontInsert(Period period, const QVariantList& records)
{
    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    for (Indicator indicator : ChartSeriesFiles::indicators) {
        // Each record goes in front of the ones before it.
        QVariantList front;
        front.reserve(records.size());
        for (auto record = records.crbegin(); record != records.crend(); ++record)
            front.append(ChartSeriesPoints::pointFromRecord(record->toMap(), indicator));
        files.save(indicator, period, ChartSeriesPoints::putInFront(front, files.read(indicator, period)));
    }
}

void replaceFront(Period period, const QVariantList* given[3])
{
    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    for (Indicator indicator : ChartSeriesFiles::indicators) {
        QVariantList series = files.read(indicator, period);
        if (!series.isEmpty())
            series.removeFirst();
        series = *given[int(indicator)] + series;
        files.save(indicator, period, series);
    }
}

QString weekDate(bool newest)
{
    const QVariantList weights = ChartSeriesFiles::forCurrentUser().read(Indicator::Weight, Period::Week);
    if (weights.isEmpty())
        return QStringLiteral("0");
    return ChartSeriesPoints::dateOf(newest ? weights.first() : weights.last());
}

} // namespace

void SaveMeasurementForDownload_week_ForCheck(const QVariantList& records, int) { frontInsert(Period::Week, records); }
void SaveMeasurementForDownload_month_ForCheck(const QVariantList& records, int) { frontInsert(Period::Month, records); }
void SaveMeasurementForDownload_season_ForCheck(const QVariantList& records, int) { frontInsert(Period::Season, records); }
void SaveMeasurementForDownload_year_ForCheck(const QVariantList& records, int) { frontInsert(Period::Year, records); }

void SaveMeasurementForDownload_week_last(const QVariantList& records)
{
    if (records.isEmpty())
        return;
    const QVariantMap latest = records.first().toMap();
    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    const bool stored = !files.read(Indicator::Weight, Period::Week).isEmpty();
    for (Indicator indicator : ChartSeriesFiles::indicators) {
        QVariantList series = files.read(indicator, Period::Week);
        const QVariantMap point = ChartSeriesPoints::pointFromRecord(latest, indicator);
        // The save keeps an appended point only when it is older than the oldest: otherwise the
        // series stays as it is, and its file is not written again.
        if (stored && !series.isEmpty()
            && !(ChartSeriesPoints::dateOf(point) < ChartSeriesPoints::dateOf(series.constLast())))
            continue;
        if (stored)
            series.append(point);
        else if (series.isEmpty())
            series.append(point);
        else
            series[0] = point;
        files.save(indicator, Period::Week, series);
    }
}

void updateTheChartDataForIndex(int index, const QString& date, const QVariantMap& data, bool)
{
    static const char* const keys[] = {"weight", "bmi", "bodyfat"};
    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    for (Indicator indicator : ChartSeriesFiles::indicators) {
        QVariantList series = files.read(indicator, Period::Week);
        if (index < 0 || index >= series.size())
            return;
        series[index] = ChartSeriesPoints::point(date, data.value(QLatin1String(keys[int(indicator)])));
        files.save(indicator, Period::Week, series);
    }
}

QString getTheLastDate() { return weekDate(true); }
QString getTheFirstDate() { return weekDate(false); }

QFuture<void> getDataFromWeek()
{
    return ChartPeriodRebuild::start();
}

QVariantList getTypeDataFromWeek(const QVariantMap& weekPoint, int dateType, const QVariantList& series, int)
{
    return ChartPeriodRebuild::mergeIntoPeriod(weekPoint, dateType, series);
}

void SaveMeasurementForDownload_week_ForCheck_new(const QVariantList& w, const QVariantList& b, const QVariantList& f)
{
    const QVariantList* given[3] = {&w, &b, &f};
    replaceFront(Period::Week, given);
}

void SaveMeasurementForDownload_month_ForCheck_new(const QVariantList& w, const QVariantList& b, const QVariantList& f)
{
    const QVariantList* given[3] = {&w, &b, &f};
    replaceFront(Period::Month, given);
}

void SaveMeasurementForDownload_season_ForCheck_new(const QVariantList& w, const QVariantList& b, const QVariantList& f)
{
    const QVariantList* given[3] = {&w, &b, &f};
    replaceFront(Period::Season, given);
}

void SaveMeasurementForDownload_year_ForCheck_new(const QVariantList& w, const QVariantList& b, const QVariantList& f)
{
    const QVariantList* given[3] = {&w, &b, &f};
    replaceFront(Period::Year, given);
}

} // namespace QuenvarUserDefault
