#include "store/ChartSeriesCache.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/ChartSeriesFiles.h"
#include "store/ChartSeriesPoints.h"
#include "store/QuenvarDB.h"

#include <QMap>

namespace QuenvarUserDefault {

namespace {

using Indicator = ChartSeriesFiles::Indicator;
using Period = ChartSeriesFiles::Period;

QVariantList readSeries(Indicator indicator, Period period)
{
    return ChartSeriesFiles::forCurrentUser().read(indicator, period);
}

void deletePeriod(Period period)
{
    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    for (Indicator indicator : ChartSeriesFiles::indicators)
        files.save(indicator, period, std::nullopt);
}

// Three series of one period, one per indicator, kept aligned by index.
struct SeriesSet {
    QVariantList series[3];

    static SeriesSet read(const ChartSeriesFiles& files, Period period)
    {
        SeriesSet set;
        for (Indicator indicator : ChartSeriesFiles::indicators)
            set.series[int(indicator)] = files.read(indicator, period);
        return set;
    }
    void save(const ChartSeriesFiles& files, Period period) const
    {
        for (Indicator indicator : ChartSeriesFiles::indicators)
            files.save(indicator, period, series[int(indicator)]);
    }
    void prepend(const QVariantMap& record)
    {
        for (Indicator indicator : ChartSeriesFiles::indicators)
            series[int(indicator)].prepend(ChartSeriesPoints::pointFromRecord(record, indicator));
    }
    void replaceFirst(const QVariantMap& record)
    {
        for (Indicator indicator : ChartSeriesFiles::indicators)
            replaceFirst(series[int(indicator)], ChartSeriesPoints::pointFromRecord(record, indicator));
    }
    static void replaceFirst(QVariantList& s, const QVariantMap& point)
    {
        if (s.isEmpty())
            s.append(point);
        else
            s[0] = point;
    }
    static SeriesSet fromRecords(const QVariantList& records)
    {
        SeriesSet set;
        for (const QVariant& record : records) {
            for (Indicator indicator : ChartSeriesFiles::indicators)
                set.series[int(indicator)].append(ChartSeriesPoints::pointFromRecord(record.toMap(), indicator));
        }
        return set;
    }
};

// Several records into stored series: a day's record replaces that day's point, other stored
// days stay, and the result runs newest first.
SeriesSet mergeRecords(const SeriesSet& stored, const QVariantList& records)
{
    struct Day {
        QVariant points[3];
    };
    QMap<QString, Day> byDay;
    const QVariantList& weights = stored.series[int(Indicator::Weight)];
    for (int i = weights.size() - 1; i >= 0; --i) {
        const QString date = ChartSeriesPoints::dateOf(weights.at(i));
        Day day;
        for (Indicator indicator : ChartSeriesFiles::indicators) {
            const QVariantList& s = stored.series[int(indicator)];
            day.points[int(indicator)] = i < s.size() ? s.at(i) : ChartSeriesPoints::filler(date);
        }
        byDay.insert(date, day);
    }
    // Oldest record first, so the newest record of a day wins.
    for (int i = records.size() - 1; i >= 0; --i) {
        const QVariantMap record = records.at(i).toMap();
        if (!ChartSeriesPoints::dayOf(record).isValid())
            continue;
        Day day;
        for (Indicator indicator : ChartSeriesFiles::indicators)
            day.points[int(indicator)] = ChartSeriesPoints::pointFromRecord(record, indicator);
        byDay.insert(ChartSeriesPoints::dateOf(record), day);
    }
    SeriesSet merged;
    for (auto it = byDay.constEnd(); it != byDay.constBegin();) {
        --it;
        for (Indicator indicator : ChartSeriesFiles::indicators)
            merged.series[int(indicator)].append(it.value().points[int(indicator)]);
    }
    return merged;
}

// The plain merge of the month, season and year operations.
void savePeriodRecords(Period period, const OptionalList& records, int count, bool emptyWhenCountZero)
{
    if (!records) {
        deletePeriod(period);
        return;
    }
    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    SeriesSet set = SeriesSet::read(files, period);
    if (set.series[int(Indicator::Weight)].isEmpty() || (emptyWhenCountZero && count == 0)) {
        SeriesSet::fromRecords(*records).save(files, period);
        return;
    }
    if (count != 1 || records->isEmpty())
        return;
    const QVariantMap record = records->first().toMap();
    if (ChartSeriesPoints::dateOf(record) == ChartSeriesPoints::dateOf(set.series[int(Indicator::Weight)].first()))
        set.replaceFirst(record);
    else
        set.prepend(record);
    set.save(files, period);
}

} // namespace

bool saveArrayToLocForSaveDoenload(const QString& fileName, const OptionalList& series)
{
    return ChartSeriesFiles::forCurrentUser().save(fileName, series);
}

QVariantList getArrayFromLocForDownload(const QString& fileName)
{
    return ChartSeriesFiles::forCurrentUser().read(fileName);
}

QVariantList GetWeightDataDownloaded_week() { return readSeries(Indicator::Weight, Period::Week); }
QVariantList GetBMIDataDownloaded_week() { return readSeries(Indicator::BMI, Period::Week); }
QVariantList GetFatDataDownloaded_week() { return readSeries(Indicator::Fat, Period::Week); }
QVariantList GetWeightDataDownloaded_month() { return readSeries(Indicator::Weight, Period::Month); }
QVariantList GetBMIDataDownloaded_month() { return readSeries(Indicator::BMI, Period::Month); }
QVariantList GetFatDataDownloaded_month() { return readSeries(Indicator::Fat, Period::Month); }
QVariantList GetWeightDataDownloaded_season() { return readSeries(Indicator::Weight, Period::Season); }
QVariantList GetBMIDataDownloaded_season() { return readSeries(Indicator::BMI, Period::Season); }
QVariantList GetFatDataDownloaded_season() { return readSeries(Indicator::Fat, Period::Season); }
QVariantList GetWeightDataDownloaded_year() { return readSeries(Indicator::Weight, Period::Year); }
QVariantList GetBMIDataDownloaded_year() { return readSeries(Indicator::BMI, Period::Year); }
QVariantList GetFatDataDownloaded_year() { return readSeries(Indicator::Fat, Period::Year); }

void SaveMeasurementForDownload_week(const OptionalList& records, int count)
{
    if (!records) {
        deletePeriod(Period::Week);
        return;
    }
    if (records->isEmpty())
        return;
    const QVariant firstDate = records->first().toMap().value(QStringLiteral("date"));
    if (!firstDate.isValid() || NullMarker::is(firstDate) || NumberText::describe(firstDate) == QLatin1String("0"))
        return;

    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    SeriesSet set = SeriesSet::read(files, Period::Week);
    // Points to go in front of each stored series, which is filled to today with them.
    QVariantList front[3];
    const QVariantList& weights = set.series[int(Indicator::Weight)];
    if (weights.isEmpty()) {
        set = SeriesSet::fromRecords(*records);
    } else if (count == 1) {
        const QVariantMap record = records->first().toMap();
        const QString newest = ChartSeriesPoints::dateOf(weights.first());
        const QString date = ChartSeriesPoints::dateOf(record);
        if (date == newest) {
            for (Indicator indicator : ChartSeriesFiles::indicators) {
                const QVariantMap point = ChartSeriesPoints::pointFromRecord(record, indicator);
                QVariantList& s = set.series[int(indicator)];
                // In front of a point of its own day, the new point takes that day's place.
                if (s.isEmpty() || ChartSeriesPoints::dateOf(s.constFirst()) != date)
                    SeriesSet::replaceFirst(s, point);
                else
                    front[int(indicator)].append(point);
            }
        } else if (QuenvarDB::numberOfDaysForChart(newest, date) >= 1) {
            for (Indicator indicator : ChartSeriesFiles::indicators)
                front[int(indicator)].append(ChartSeriesPoints::pointFromRecord(record, indicator));
        }
    } else {
        set = mergeRecords(set, *records);
    }
    const QDate today = Clock::today();
    for (Indicator indicator : ChartSeriesFiles::indicators) {
        QVariantList& s = set.series[int(indicator)];
        // A weighing on a later day puts its point, and fillers for the days between, in front
        // of a series of hundreds: the stored points are neither copied nor written again.
        if (const auto inFront = ChartSeriesPoints::pointsInFront(front[int(indicator)], s, today)) {
            ChartSeriesPoints::forgetFilled(s);
            s = QVariantList();
            ChartSeriesPoints::rememberFilled(files.putInFront(indicator, Period::Week, inFront->points),
                                              inFront->newest);
            continue;
        }
        s = ChartSeriesPoints::fillToToday(front[int(indicator)], s, today);
        files.save(indicator, Period::Week, s);
    }
}

QVariantList fill0ForChartData(const QVariantList& weekSeries, int, int)
{
    return ChartSeriesPoints::fillToToday(weekSeries, Clock::today());
}

void SaveMeasurementForDownload_month(const OptionalList& records, int count)
{
    savePeriodRecords(Period::Month, records, count, false);
}

void SaveMeasurementForDownload_season(const OptionalList& records, int count)
{
    savePeriodRecords(Period::Season, records, count, false);
}

void SaveMeasurementForDownload_year(const OptionalList& records, int count)
{
    savePeriodRecords(Period::Year, records, count, true);
}

void SaveMeasurementForDownload_ForAll(const QVariantList& series)
{
    ChartSeriesFiles::forCurrentUser().save(Indicator::Weight, Period::Week, series);
}

void SaveMeasurementForDownload_ForAll_bmi(const QVariantList& series)
{
    ChartSeriesFiles::forCurrentUser().save(Indicator::BMI, Period::Week, series);
}

void SaveMeasurementForDownload_ForAll_fat(const QVariantList& series)
{
    ChartSeriesFiles::forCurrentUser().save(Indicator::Fat, Period::Week, series);
}

} // namespace QuenvarUserDefault
