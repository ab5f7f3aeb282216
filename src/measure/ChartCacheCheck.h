#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class ChartCheckGuard;

// Keeps the current user's chart series complete up to today: the days after the newest cached
// week point are asked from the server and merged in; when nothing can be downloaded or nothing
// came, every period is extended to today with zero points (gaps on the charts). Days filled so
// while the server could not be asked are remembered and asked again at the next check.
//
// A check that finds another one running waits for it on a thread of its own; its work
// on the series files and the database then runs on the main thread, where every other writer
// of them runs too. The waiting threads belong to the program: a quit ends them.
class ChartCacheCheck
{
public:
    enum class Period { Month, Season, Year };

    struct Screen {
        // The forced sign-out and a new sign-in screen as the window's root.
        std::function<void()> sessionKicked;
        // After the check ended and released the guard.
        std::function<void()> finished;
    };

    // `newestWeekRecord`, when given, is the current user's newest measurement just downloaded
    // ({"weight", "bmi", "bodyfat", "date"}): the check puts it into the week series as
    // SaveMeasurementForDownload_week_last would, together with its own change, so each week
    // file is written and kept on the disk once.
    static void checkTheChartDataFromDoc(const std::shared_ptr<ChartCheckGuard>& guard, Screen screen,
                                         const QVariantMap& newestWeekRecord = {});
    // Starts the check beside the download of the current user's newest measurement, so that its
    // request travels with the download's: returns the download's hand-on, to be called with the
    // week record as `newestWeekRecord` above (empty when the series should not take it). The
    // check changes the series only once that is in; when the hand-on goes without a call (the
    // download ended in a sign-out), it changes nothing. Where the series are empty the check asks
    // from the record's day, so it waits for the record before its request.
    static std::function<void(const QVariantMap&)> checkBesideNewest(const std::shared_ptr<ChartCheckGuard>& guard,
                                                                     Screen screen);
    // For the quit: checks still waiting for their guard give up (their work would only refresh
    // the cache, which the next start checks again); returns once no waiting thread is left, so
    // none posts to a main queue that is going away.
    static void abandonWaiting();
    // How many checks have ended in this process: one that started after the count was read has
    // ended once it has grown.
    static quint64 checksEnded();

    // Extends every period's series to today with zero points.
    static void fillForCheckWithO();

    // The days after `newest` up to today, oldest first.
    static QStringList weekGapDates(const QString& newest, const QDate& today);
    // The bucket starts after the bucket of `newest` up to today's bucket, oldest first; today's
    // bucket start alone when the period has no series (a null `newest`).
    static QStringList periodGapDates(const QString& newest, const QDate& today, Period period);

    // The user default that keeps the oldest day filled without the server's word, per user.
    static QString filledOfflineKey(int serverId);
};
