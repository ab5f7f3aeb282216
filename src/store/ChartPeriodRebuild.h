#pragma once

#include <QFuture>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Rebuilds the month, season and year series of the current user from the week series. All
// rebuilds run one after another on one worker; the finished series reach the chart model and
// the "done" flag on the main thread.
class ChartPeriodRebuild
{
public:
    enum DateType { Month = 1, Season = 2, Year = 3 };

    // Finishes once the chart model holds the rebuilt series.
    static QFuture<void> start();
    // Rebuilds already started save and hand over nothing; returns once none is running.
    static void discardPending();
    // Waits for a rebuild that is running; its files are written, its hand-over stays queued.
    static void finishRunning();
    // Another household member became the current user: the model forgets the series it shows,
    // and a rebuild still running for the previous one writes that user's files but hands
    // nothing to the model.
    static void currentUserChanged();

    // The period series with one week point merged in, newest first. A point of a new bucket
    // goes in front; in the same bucket a later day with a non-zero whole value replaces it.
    static QVariantList mergeIntoPeriod(const QVariantMap& weekPoint, int dateType, const QVariantList& series);
    // Whether a period series (newest first) was built before the week series' newest weighed day
    // (its newest point with a whole value other than 0): a run that ended before the rebuild of a
    // weighing wrote its files leaves it so.
    static bool lagsBehindWeek(const QVariantList& week, const QVariantList& period);
    static QString bucketKey(const QString& day, int dateType);

    // The nine period series (month, season, year; weight, BMI, body fat) of three week series.
    struct PeriodSeries {
        QVariantList series[3][3];  // [period][indicator]
    };
    static PeriodSeries build(const QVariantList& weightWeek, const QVariantList& bmiWeek, const QVariantList& fatWeek);

private:
    static void mergeInPlace(const QVariantMap& weekPoint, int dateType, QVariantList& series);
};
