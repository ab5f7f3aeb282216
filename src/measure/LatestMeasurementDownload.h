#pragma once

#include "measure/RankingText.h"

#include <QString>
#include <QVariantMap>

#include <functional>

// Fetches the current user's newest measurement from the server once per user (after a sign-in
// or a change of user), stores it as a Data row that counts as uploaded, drops the user's
// uploaded rows dated after it, stores the ranking and adds the day to the week series. The user
// default "HaveGetTheLastMeasurement" marks the user as done once the row is on the disk;
// "isGettingCurrentUserLastMeasurement"
// is YES while a request is out.
class LatestMeasurementDownload
{
public:
    // What the measuring screen's road asks of the screen; the calls may come after the screen
    // is gone, so the screen hands functions that check for that.
    struct Screen {
        std::function<void(const RankingText& text)> showRanking;
        // Redraws the rings from the user's stored measurements (local row id).
        std::function<void(const QString& userId)> redrawFromStored;
        std::function<void(const QString& scaleType)> setScaleType;
        // The forced sign-out and a new sign-in screen as the window's root.
        std::function<void()> sessionKicked;
        // Given, the week series are left to it: it is called once the answer is handled, on
        // every road but a sign-out, with the newest measurement's week record when the week
        // series should take it (empty otherwise). The chart check it starts writes the series
        // once with the record in, where a write here and the check's fill would replace each
        // week file twice.
        std::function<void(const QVariantMap& weekRecord)> thenCheckCharts;
    };

    // The measuring screen's road; the screen decides when to call it.
    static void TheLastDataFromServer(Screen screen);
    // The road of the community home and analysis screens: checks its own conditions and
    // shows nothing.
    static void getCurrentUserLastMeasurementData(std::function<void()> sessionKicked);

    // The Data row of the server's measurement `m` for local user `userId`.
    static QVariantMap recordFromServer(const QVariantMap& m, const QString& userId);
    // The request parameters for the current user.
    static QVariantMap requestFor(const QVariantMap& currentUser, const QString& sessionKey);

    static QString doneKey();     // "HaveGetTheLastMeasurement"
    static QString gettingKey();  // "isGettingCurrentUserLastMeasurement"
};
