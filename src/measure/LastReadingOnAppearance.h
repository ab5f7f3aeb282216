#pragma once

#include "measure/RankingText.h"
#include "measure/RingRefresh.h"

#include <QVariantMap>

#include <optional>

class DBData;

// What the measuring screen shows of the latest reading each time it comes into view: the
// visitor's latest data against zeros with the visitor's status text, or the current user's
// newest stored measurement with the ranking text once his ranking has been fetched.
struct LastReadingOnAppearance
{
    QVariantMap lastMeasurement;  // empty: none
    RingRefresh rings;
    // None: no status text is drawn.
    std::optional<RankingText> status;

    // `lastFetchedServerID`: whose newest measurement and ranking were fetched last.
    static LastReadingOnAppearance getTheLastWeight(DBData& data, const QString& lastFetchedServerID, bool reachable);
};
