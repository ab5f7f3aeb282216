#include "store/ChartPeriodRebuild.h"

#include "charts/rules/DrawChartSingleton.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartSeriesFiles.h"
#include "store/ChartSeriesPoints.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>

namespace {

using Indicator = ChartSeriesFiles::Indicator;
using Period = ChartSeriesFiles::Period;
const Period kPeriods[] = {Period::Week, Period::Month, Period::Season, Period::Year};

// One worker: rebuilds never overlap and always read the week series their caller left.
QThreadPool* rebuildWorker()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setObjectName(QStringLiteral("quenvar.chart"));
        return p;
    }();
    return pool;
}

struct Outcome {
    QVariantList series[3][4];  // [indicator][period], as read back from the files
};

// Bumped by a sign-out: rebuilds of the account that left write and hand over nothing.
std::atomic<int>& generation()
{
    static std::atomic<int> g{0};
    return g;
}

Outcome rebuildFiles(const ChartSeriesFiles& files, int startedIn)
{
    const ChartPeriodRebuild::PeriodSeries built =
        ChartPeriodRebuild::build(files.read(Indicator::Weight, Period::Week), files.read(Indicator::BMI, Period::Week),
                                  files.read(Indicator::Fat, Period::Week));
    for (int p = 0; p < 3; ++p) {
        for (Indicator indicator : ChartSeriesFiles::indicators) {
            if (generation() != startedIn)
                return Outcome();
            const QVariantList& series = built.series[p][int(indicator)];
            files.save(indicator, kPeriods[p + 1],
                       series.isEmpty() ? std::nullopt : std::optional<QVariantList>(series));
        }
    }
    Outcome outcome;
    for (Indicator indicator : ChartSeriesFiles::indicators) {
        for (Period period : kPeriods)
            outcome.series[int(indicator)][int(period)] = files.read(indicator, period);
    }
    return outcome;
}

QString currentServerId()
{
    return NumberText::integer(NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID"))));
}

void handOver(const Outcome& outcome, const QString& serverId, int startedIn)
{
    if (generation() != startedIn)
        return;
    // The files are that user's whoever is current now; the model shows only the current user.
    UserDefaults::standard().setBool(true, QStringLiteral("chartDataProcessDone") + serverId);
    UserDefaults::standard().synchronize();
    if (currentServerId() != serverId)
        return;

    auto periods = [&](Indicator indicator) {
        const QVariantList* series = outcome.series[int(indicator)];
        return DrawChartSingleton::IndicatorSeries{series[int(Period::Week)], series[int(Period::Month)],
                                                   series[int(Period::Season)], series[int(Period::Year)]};
    };
    DrawChartSingleton::sharedDrawChartSingleton()->fill(periods(Indicator::Weight), periods(Indicator::BMI),
                                                         periods(Indicator::Fat));
}

} // namespace

QFuture<void> ChartPeriodRebuild::start()
{
    // Where and for whom are fixed now, on the caller's (main) thread.
    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    const QString serverId = currentServerId();
    const int startedIn = generation();
    QObject* mainThread = QCoreApplication::instance();
    if (!mainThread) {
        handOver(rebuildFiles(files, startedIn), serverId, startedIn);
        return QtFuture::makeReadyFuture();
    }
    return QtConcurrent::run(rebuildWorker(), [files, startedIn] { return rebuildFiles(files, startedIn); })
        .then(mainThread, [serverId, startedIn](const Outcome& outcome) { handOver(outcome, serverId, startedIn); });
}

void ChartPeriodRebuild::currentUserChanged()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [] { DrawChartSingleton::sharedDrawChartSingleton()->reset(); }, Qt::QueuedConnection);
        return;
    }
    DrawChartSingleton::sharedDrawChartSingleton()->reset();
}

void ChartPeriodRebuild::discardPending()
{
    ++generation();
    rebuildWorker()->waitForDone();
    DrawChartSingleton::sharedDrawChartSingleton()->reset();
}

void ChartPeriodRebuild::finishRunning()
{
    rebuildWorker()->waitForDone();
}

QString ChartPeriodRebuild::bucketKey(const QString& day, int dateType)
{
    switch (dateType) {
    case Month:
        return QuenvarDB::theNextDayForChart_month(day);
    case Season:
        return QuenvarDB::theNextDayForChart_season(day);
    case Year:
        return QuenvarDB::theNextDayForChart_year(day);
    default:
        return QString();
    }
}

QVariantList ChartPeriodRebuild::mergeIntoPeriod(const QVariantMap& weekPoint, int dateType, const QVariantList& series)
{
    QVariantList merged = series;
    mergeInPlace(weekPoint, dateType, merged);
    return merged;
}

void ChartPeriodRebuild::mergeInPlace(const QVariantMap& weekPoint, int dateType, QVariantList& series)
{
    const QString date = ChartSeriesPoints::dateOf(weekPoint);
    const QVariantMap point = ChartSeriesPoints::point(date, weekPoint.value(QStringLiteral("value")));
    if (series.isEmpty()) {
        series.append(point);
        return;
    }
    const QString firstDate = ChartSeriesPoints::dateOf(series.first());
    if (bucketKey(date, dateType) != bucketKey(firstDate, dateType)) {
        series.prepend(point);
    } else if (QuenvarDB::numberOfDaysForChart(firstDate, date) >= 1
               && NumberText::intValue(point.value(QStringLiteral("value"))) != 0) {
        series[0] = point;
    }
}

bool ChartPeriodRebuild::lagsBehindWeek(const QVariantList& week, const QVariantList& period)
{
    const auto weighed = std::find_if(week.cbegin(), week.cend(), [](const QVariant& point) {
        return NumberText::intValue(point.toMap().value(QStringLiteral("value"))) != 0;
    });
    // A period never built is no lagging one: the screen refuses it until its rebuild has run.
    if (weighed == week.cend() || period.isEmpty())
        return false;
    // A rebuild leaves the newest bucket's point on the newest weighed day of the bucket, or on a
    // later day of a newer bucket without weighings.
    const QString weighedDay = ChartSeriesPoints::dateOf(*weighed);
    const QString periodDay = ChartSeriesPoints::dateOf(period.first());
    if (weighedDay != periodDay)
        return weighedDay > periodDay;
    return NumberText::floatValue(weighed->toMap().value(QStringLiteral("value")))
           != NumberText::floatValue(period.first().toMap().value(QStringLiteral("value")));
}

ChartPeriodRebuild::PeriodSeries ChartPeriodRebuild::build(const QVariantList& weightWeek, const QVariantList& bmiWeek,
                                                           const QVariantList& fatWeek)
{
    PeriodSeries result;
    const QVariantList* week[3] = {&weightWeek, &bmiWeek, &fatWeek};
    for (int i = weightWeek.size() - 1; i >= 0; --i) {
        const QString date = ChartSeriesPoints::dateOf(weightWeek.at(i));
        for (int period = 0; period < 3; ++period) {
            for (int indicator = 0; indicator < 3; ++indicator) {
                // A shorter BMI or body-fat series counts as no data for that day.
                const QVariantList& s = *week[indicator];
                const QVariantMap point = i < s.size() ? s.at(i).toMap() : ChartSeriesPoints::filler(date);
                mergeInPlace(point, period + 1, result.series[period][indicator]);
            }
        }
    }
    return result;
}
