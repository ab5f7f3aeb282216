#pragma once

#include "platform/health/HealthStore.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>

#include <functional>

// Writes the account owner's measurement into the health store: body mass, body fat, basal
// energy, body-mass index and lean body mass, all of a measurement in one save of the store's.
// The store keeps one basal-energy sample of the app per day; a later measurement of that day
// replaces it. The store's saves run one after another, so two measurements of a day never both
// find no sample and both add one.
class HealthStoreWriter
{
public:
    // Not owned; null when the device keeps no health data.
    explicit HealthStoreWriter(HealthStore* store);

    // The kinds the app asks to share (height is asked for but not written here).
    static QList<HealthQuantityType> dataTypesToWrite();
    // Asks to share dataTypesToWrite(); the answer is not used.
    void requestAuthorization();

    // `values`: slot 2 weight (kg), slot 3 body fat (%); `userInfo`: "usertype", "height" (cm).
    // Writes only for the account owner ("usertype" "0") outside visitor mode. `takenAt` is the
    // moment of the reading: now for live readings, the scale's date for dated ones.
    void saveAllToHealthKit(const QStringList& values, const QVariantMap& userInfo, const QDateTime& takenAt);
    // Whether saveAllToHealthKit writes anything for this person now.
    bool writesFor(const QVariantMap& userInfo) const;
    // saveAllToHealthKit whose samples take identities made from `identity`: writing the same
    // measurement again replaces its samples instead of adding to them. `answered` runs once the
    // store has answered, with whether it wrote every sample (at once, true, when there is none
    // to write); a store that failed or refused leaves the measurement to be written again.
    void saveMeasurement(const QStringList& values, const QVariantMap& userInfo, const QDateTime& takenAt,
                         const QUuid& identity, std::function<void(bool written)> answered);

    struct DayWindow {
        QDateTime start;
        QDateTime end;
    };
    static DayWindow dayWindowOf(const QDate& day);

private:
    // Body fat and lean mass only for 5 < percent < 75; the basal energy over the day of
    // `takenAt` (00:00:00 to 23:59:59). With an identity, each sample's is made from it.
    static QList<HealthStore::SampleSave> samplesOf(const QStringList& values, const QVariantMap& userInfo,
                                                    const QDateTime& takenAt, const QUuid& identity);

    HealthStore* m_store;
};
