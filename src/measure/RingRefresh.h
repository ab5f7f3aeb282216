#pragma once

#include "measure/RankingText.h"

#include <QString>
#include <QVariantMap>

class DBData;

// What the measuring screen's rings and ranking line show for a person's two newest stored
// measurements.
struct RingRefresh
{
    double weight = 0, lastWeight = 0;
    double fatRate = 0, lastFatRate = 0;
    double water = 0, lastWater = 0;
    int sex = 0;
    double height = 0;
    RankingText ranking;

    // Right after a measurement of `user` was saved: the person's own profile; a visitor's
    // latest data against zeros; "wait while ranking" when online, else the network failure.
    static RingRefresh afterSaving(const QVariantMap& user, DBData& data, bool reachable);
    // When the screen shows the user's last measurement: the measurement's own profile; in
    // experience or visitor mode `lastShown` against zeros; the stored rank when offline.
    static RingRefresh fromStored(const QString& userId, DBData& data, const QVariantMap& lastShown, bool reachable);
};
