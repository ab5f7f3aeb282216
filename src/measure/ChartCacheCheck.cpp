#include "measure/ChartCacheCheck.h"

#include "api/QuenvarClient.h"
#include "api/ServerMeasurementList.h"
#include "measure/ChartCheckGuard.h"
#include "measure/CurrentUser.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartSeriesCache.h"
#include "store/ChartSeriesMaintenance.h"
#include "store/DBUser.h"
#include "store/MeasurementDay.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/CommonHelp.h"
#include "ui/ServerErrorText.h"

#include <QThreadPool>

#include <atomic>
#include <functional>
#include <utility>

namespace {

using Period = ChartCacheCheck::Period;

QVariantMap zeroPoint(const QString& date)
{
    return {{QStringLiteral("weight"), QStringLiteral("0")},
            {QStringLiteral("bmi"), QStringLiteral("0")},
            {QStringLiteral("bodyfat"), QStringLiteral("0")},
            {QStringLiteral("date"), date}};
}

QString newestDate(const QVariantList& series)
{
    return series.isEmpty() ? QString() : series.first().toMap().value(QStringLiteral("date")).toString();
}

QString stepOf(const QString& day, Period period)
{
    switch (period) {
    case Period::Month:
        return QuenvarDB::theNextDayForChart_month(day);
    case Period::Season:
        return QuenvarDB::theNextDayForChart_season(day);
    case Period::Year:
        return QuenvarDB::theNextDayForChart_year(day);
    }
    return QString();
}

int currentServerId()
{
    return NumberText::intValue(QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")));
}

QString todayText() { return QLocale::c().toString(Clock::today(), QStringLiteral("yyyy-MM-dd")); }

// The threads that wait for a guard; never destroyed, so a thread never outlives its pool.
QThreadPool* waitingThreads()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(4);
        p->setObjectName(QStringLiteral("quenvar.chartcheck"));
        return p;
    }();
    return pool;
}

// Bumped by a quit: waits begun before it end without running their check.
std::atomic<int>& waitGeneration()
{
    static std::atomic<int> generation{0};
    return generation;
}

std::atomic<quint64>& endedChecks()
{
    static std::atomic<quint64> count{0};
    return count;
}

// The newest measurement's week record a download handed to a check, and whose it is.
struct NewestRecord {
    QVariantMap record;
    QString userId;
};

// One check, on the main thread, from the moment it holds the guard; `end` releases it.
class Check : public std::enable_shared_from_this<Check>
{
public:
    Check(std::shared_ptr<ChartCheckGuard> guard, ChartCacheCheck::Screen screen, NewestRecord newest)
        : m_guard(std::move(guard)), m_screen(std::move(screen)), m_newest(std::move(newest))
    {
    }

    // The check starts before the newest measurement's answer is in: it goes as far as its own
    // request, and whatever writes the series waits for the record (newestHandedOn) or for the
    // word that none comes (newestDropped).
    void waitForNewest() { m_waitingForNewest = true; }

    void newestHandedOn(NewestRecord newest)
    {
        if (!std::exchange(m_waitingForNewest, false))
            return;
        m_newest = std::move(newest);
        // On a turn of its own, as a check started after the answer runs: the download's scope of
        // writes would otherwise take in the check's, and keep on the disk what the check leaves
        // to the system.
        if (auto next = std::exchange(m_afterNewest, nullptr))
            MainQueue::post(std::move(next));
    }

    // The download ended without handing anything on (a sign-out, the account to be loaded
    // again): the check leaves the series as they are, as if it had never started.
    void newestDropped()
    {
        if (!std::exchange(m_waitingForNewest, false))
            return;
        m_dropped = true;
        if (std::exchange(m_afterNewest, nullptr))
            release();
    }

    void run()
    {
        if (m_dropped)
            return release();
        auto self = shared_from_this();
        // A check reads the current user and the series again and again.
        const PropertyListFolder::SteadyReads steady;
        QString newest = newestDate(QuenvarUserDefault::GetWeightDataDownloaded_week());
        // The handed record makes the series when there is none: the check goes on from its day.
        if (newest.isEmpty() && m_waitingForNewest)
            return afterNewest([self] { self->run(); });
        if (newest.isEmpty() && isForTheCurrentUser(m_newest))
            newest = m_newest.record.value(QStringLiteral("date")).toString();
        if (newest.isEmpty())
            return afterNewest([self] { self->end(); });
        const QString key = ChartCacheCheck::filledOfflineKey(currentServerId());
        const QString filledSince = UserDefaults::standard().stringForKey(key);
        const bool missing = QuenvarDB::numberOfDaysForChart(newest, todayText()) > 0;
        if (!missing && filledSince.isEmpty())
            return afterNewest([self] { self->end(); });
        download(!filledSince.isEmpty() && filledSince < newest ? filledSince : newest);
    }

    // Puts the record into the week series now, within the writer's scope.
    static void putInWeek(const NewestRecord& newest)
    {
        if (isForTheCurrentUser(newest))
            QuenvarUserDefault::SaveMeasurementForDownload_week_last({newest.record});
    }

private:
    void download(const QString& since)
    {
        const QString key = ChartCacheCheck::filledOfflineKey(currentServerId());
        auto self = shared_from_this();
        if (!QuenvarClient::isReachable()) {
            return afterNewest([self, key, since] {
                self->fillWithoutServer(key, since);
                self->end();
            });
        }
        const QVariantMap user = QuenvarUserDefault::GetCurrentUserInfo();
        if (NumberText::intValue(user.value(QStringLiteral("serverID"))) == 0)
            return afterNewest([self] { self->end(); });
        const QVariantMap params{
            {QStringLiteral("serverID"), user.value(QStringLiteral("serverID"))},
            {QStringLiteral("terminal_user_session_key"), DBUser().getUserSession()},
            {QStringLiteral("infoServerid"), user.value(QStringLiteral("infoServerid"))},
            {QStringLiteral("check_start_date"), since},
            {QStringLiteral("local_updated_at"), since}};
        QuenvarClient::sharedClient()->GetMeasurement(
            params, [self, key, since](const QVariant& result, const std::optional<ClientError>& error) {
                self->afterNewest([self, result, error, key, since] { self->answer(result, error, key, since); });
            });
    }

    // Runs `step` once the newest measurement's record is in: at once when the check was handed
    // it at its start or has none to wait for.
    void afterNewest(std::function<void()> step)
    {
        if (m_dropped)
            return release();
        if (m_waitingForNewest)
            m_afterNewest = std::move(step);
        else
            step();
    }

    void answer(const QVariant& result, const std::optional<ClientError>& error, const QString& key,
                const QString& since)
    {
        const PropertyListFolder::SteadyReads steady;
        if (error && !ServerErrorText::isSessionKicked(error)) {
            fillWithoutServer(key, since);
            return end();
        }
        // What the server said goes into the series, a cache the next check fills again: the
        // flush thread keeps them together at its end, each file once, and the screen waits for
        // none of them (a start on a home last opened days ago fills every series up to today).
        const AtomicFile::KeptOffThisThread keptOffThisThread;
        if (error) {
            // The sign-out clears the series: the record has nowhere to go.
            m_newest = {};
            if (m_screen.sessionKicked)
                m_screen.sessionKicked();
            return end();
        }
        // The record goes in first, as if it had been written before the check's own change.
        putNewestInWeek();
        // The server has spoken for every day since `since`.
        UserDefaults::standard().removeObjectForKey(key);
        const QVariantList measurements = ServerMeasurementList::of(result);
        if (measurements.isEmpty()) {
            ChartCacheCheck::fillForCheckWithO();
            return end();
        }
        QVariantList points;
        for (const QVariant& item : measurements) {
            const QVariantMap m = item.toMap();
            if (MeasurementDay::isTooEarly(m.value(QStringLiteral("local_updated_at"))))
                continue;
            points.append(QVariantMap{
                {QStringLiteral("weight"),
                 CommonHelp::getStringWeightWithFloatWeight(NumberText::floatValue(m.value(QStringLiteral("weight"))))},
                {QStringLiteral("bmi"), NumberText::oneDecimal(NumberText::floatValue(m.value(QStringLiteral("bmi"))))},
                {QStringLiteral("bodyfat"),
                 NumberText::oneDecimal(NumberText::floatValue(m.value(QStringLiteral("bodyfat"))))},
                // The series are by day; the server's time of the measurement is more than that.
                {QStringLiteral("date"), m.value(QStringLiteral("local_updated_at")).toString().left(10)}});
        }
        if (points.isEmpty()) {
            ChartCacheCheck::fillForCheckWithO();
            return end();
        }
        // A single point is merged by its day too: it may be older than the newest cached day.
        const int count = points.size() == 1 ? 0 : int(points.size());
        QuenvarUserDefault::SaveMeasurementForDownload_week(points, count);
        QuenvarUserDefault::getDataFromWeek();
        end();
    }

    // The zero points only hold the days' places until the server is asked again, from the day
    // the mark names. Lost in a power cut, they cost nothing: the next check fills them again.
    // Kept without the mark, they would stand for the server's word and those days' weighings
    // would never be asked for. So the mark goes into the preferences file first (a run killed
    // once the places are in their files leaves it there too) and is kept by the preferences' own
    // flush, and the places wait for no disk: the system writes them back in its own time,
    // seconds after that flush (where each was flushed at once, a second before the mark).
    // The newest record handed on goes in with them: the server gives it again at the next check.
    void fillWithoutServer(const QString& key, const QString& since)
    {
        UserDefaults::standard().setObject(since, key);
        UserDefaults::standard().synchronize();
        const AtomicFile::NoDiskWait placesOnly;
        putInWeek(std::exchange(m_newest, {}));
        ChartCacheCheck::fillForCheckWithO();
    }

    static bool isForTheCurrentUser(const NewestRecord& newest)
    {
        // Another household member became the current user meanwhile: the record is not his.
        return !newest.record.isEmpty() && !CurrentUser::getUserID().isNull()
               && NumberText::intValue(CurrentUser::getUserID()) == NumberText::intValue(newest.userId);
    }

    // Kept by the flush thread: the screen waits for no disk.
    void putNewestInWeek()
    {
        const AtomicFile::KeptOffThisThread keptOffThisThread;
        putInWeek(std::exchange(m_newest, {}));
    }

    // Every road ends here, the ones that change nothing in the series too: a record not put in
    // yet goes in now.
    void end()
    {
        putNewestInWeek();
        release();
    }

    void release()
    {
        endedChecks().fetch_add(1, std::memory_order_relaxed);
        m_guard->release();
        if (m_screen.finished)
            m_screen.finished();
    }

    std::shared_ptr<ChartCheckGuard> m_guard;
    ChartCacheCheck::Screen m_screen;
    NewestRecord m_newest;
    bool m_waitingForNewest = false;
    bool m_dropped = false;
    // The step that waits for the newest record; it holds the check until then.
    std::function<void()> m_afterNewest;
};

// Handed to the newest measurement's download: the last copy of its hand-on going without a call
// tells the check that no record comes.
class NewestHandOff
{
public:
    explicit NewestHandOff(std::shared_ptr<Check> check) : m_check(std::move(check)) {}
    NewestHandOff(const NewestHandOff&) = delete;
    NewestHandOff& operator=(const NewestHandOff&) = delete;
    ~NewestHandOff()
    {
        if (!m_handed)
            MainQueue::post([check = std::move(m_check)] { check->newestDropped(); });
    }

    void handOn(const QVariantMap& record)
    {
        if (std::exchange(m_handed, true))
            return;
        m_check->newestHandedOn({record, CurrentUser::getUserID()});
    }

private:
    std::shared_ptr<Check> m_check;
    bool m_handed = false;
};

} // namespace

QString ChartCacheCheck::filledOfflineKey(int serverId)
{
    return QStringLiteral("chartDataFilledWithoutServer") + NumberText::integer(serverId);
}

void ChartCacheCheck::checkTheChartDataFromDoc(const std::shared_ptr<ChartCheckGuard>& guard, Screen screen,
                                               const QVariantMap& newestWeekRecord)
{
    const NewestRecord newest{newestWeekRecord, CurrentUser::getUserID()};
    // A free guard is taken at once: the check waits for its turn on the main queue alone, with
    // no thread woken to take it and post it back.
    if (guard->tryAcquire()) {
        MainQueue::post([guard, screen, newest] { std::make_shared<Check>(guard, screen, newest)->run(); });
        return;
    }
    // Behind another check, which a quit may give up: the record goes into the series now.
    if (!newest.record.isEmpty()) {
        const AtomicFile::KeptOffThisThread keptOffThisThread;
        Check::putInWeek(newest);
    }
    const int startedIn = waitGeneration();
    waitingThreads()->start([guard, screen, startedIn] {
        // Short waits, so a quit is noticed while another check still holds the guard.
        while (!guard->tryAcquire(20)) {
            if (waitGeneration() != startedIn)
                return;
        }
        if (waitGeneration() != startedIn) {
            guard->release();
            return;
        }
        MainQueue::post([guard, screen] { std::make_shared<Check>(guard, screen, NewestRecord())->run(); });
    });
}

std::function<void(const QVariantMap&)> ChartCacheCheck::checkBesideNewest(const std::shared_ptr<ChartCheckGuard>& guard,
                                                                          Screen screen)
{
    // Behind another check: this one waits for its turn with the record, as one started after
    // the answer does.
    if (!guard->tryAcquire()) {
        return [guard, screen](const QVariantMap& newestWeekRecord) {
            checkTheChartDataFromDoc(guard, screen, newestWeekRecord);
        };
    }
    auto check = std::make_shared<Check>(guard, screen, NewestRecord());
    check->waitForNewest();
    // Its request leaves in this turn, beside the download's: posted, it waited behind the rest of
    // the start's work after the paint, and its answer came that much later.
    check->run();
    auto handOff = std::make_shared<NewestHandOff>(check);
    return [handOff](const QVariantMap& newestWeekRecord) { handOff->handOn(newestWeekRecord); };
}

quint64 ChartCacheCheck::checksEnded() { return endedChecks().load(std::memory_order_relaxed); }

void ChartCacheCheck::abandonWaiting()
{
    ++waitGeneration();
    waitingThreads()->waitForDone();
}

QStringList ChartCacheCheck::weekGapDates(const QString& newest, const QDate& today)
{
    QStringList dates;
    const qint64 n = QuenvarDB::numberOfDaysForChart(newest, QLocale::c().toString(today, QStringLiteral("yyyy-MM-dd")));
    QString day = newest;
    for (qint64 i = 0; i < n; ++i) {
        day = QuenvarDB::theNextDayForChart(day);
        dates.append(day);
    }
    return dates;
}

QStringList ChartCacheCheck::periodGapDates(const QString& newest, const QDate& today, Period period)
{
    const QString todayBucket = stepOf(QLocale::c().toString(today, QStringLiteral("yyyy-MM-dd")), period);
    const QString todayStart = todayBucket.section(QLatin1Char('/'), 0, 0);
    if (newest.isEmpty())
        return {todayStart};
    QStringList dates;
    QString current = newest;
    for (;;) {
        const QString bucket = stepOf(current, period);
        if (bucket == todayBucket)
            break;
        const QString next = bucket.section(QLatin1Char('/'), 1, 1);
        // Past today's bucket, or no step forward (a date after today, an unreadable one): stop.
        if (next.isEmpty() || next > todayStart || next <= current)
            break;
        dates.append(next);
        current = next;
    }
    return dates;
}

void ChartCacheCheck::fillForCheckWithO()
{
    const QVariantList week = QuenvarUserDefault::GetWeightDataDownloaded_week();
    if (week.isEmpty())
        return;
    const QDate today = Clock::today();
    QVariantList weekPoints;
    for (const QString& day : weekGapDates(newestDate(week), today))
        weekPoints.append(zeroPoint(day));
    if (!weekPoints.isEmpty())
        QuenvarUserDefault::SaveMeasurementForDownload_week_ForCheck(weekPoints, int(weekPoints.size()));

    struct Saver {
        Period period;
        QVariantList (*read)();
        void (*save)(const QVariantList&, int);
    };
    const Saver savers[] = {
        {Period::Month, QuenvarUserDefault::GetWeightDataDownloaded_month,
         QuenvarUserDefault::SaveMeasurementForDownload_month_ForCheck},
        {Period::Season, QuenvarUserDefault::GetWeightDataDownloaded_season,
         QuenvarUserDefault::SaveMeasurementForDownload_season_ForCheck},
        {Period::Year, QuenvarUserDefault::GetWeightDataDownloaded_year,
         QuenvarUserDefault::SaveMeasurementForDownload_year_ForCheck},
    };
    // A period's missing buckets go in together, oldest first, each in front of the one before:
    // its files are written once, not once a bucket.
    for (const Saver& saver : savers) {
        QVariantList points;
        for (const QString& day : periodGapDates(newestDate(saver.read()), today, saver.period))
            points.append(zeroPoint(day));
        if (!points.isEmpty())
            saver.save(points, int(points.size()));
    }
}
