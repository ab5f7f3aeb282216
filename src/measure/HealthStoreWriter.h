#pragma once

#include "platform/health/HealthQuantitySample.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>

#include <functional>
#include <memory>

class HealthStore;

// Writes the account owner's measurement into the health store: body mass, body fat, basal
// energy, body-mass index and lean body mass. The store keeps one basal-energy sample of the
// app per day; a later measurement of that day replaces it. The store answers each call as a
// task of its own; the basal writes of one writer run one after another, so two measurements of
// a day never both find no sample and both add one.
class HealthStoreWriter
{
public:
    // Not owned; null when the device keeps no health data.
    explicit HealthStoreWriter(HealthStore* store);
    ~HealthStoreWriter();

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
    // measurement again replaces its samples instead of adding to them. `written` runs once the
    // store has handled every sample (at once when there is none to write).
    void saveMeasurement(const QStringList& values, const QVariantMap& userInfo, const QDateTime& takenAt,
                         const QUuid& identity, std::function<void()> written);

    void saveWeightIntoHealthStore(double kilograms, const QDateTime& at);
    // Written only for 5 < percent < 75.
    void saveBodyFatIntoHealthStore(double percent, const QDateTime& at);
    // Tens of kcal, for the day of `at` (00:00:00 to 23:59:59).
    void saveBMRIntoHealthStore(double tensOfKcal, const QDateTime& at);
    void saveBMIIntoHealthStore(double bmi, const QDateTime& at);
    void saveLBMIntoHealthStore(double kilograms, const QDateTime& at);

    struct DayWindow {
        QDateTime start;
        QDateTime end;
    };
    static DayWindow dayWindowOf(const QDate& day);

private:
    struct BasalQueue;
    struct Batch;
    HealthQuantitySample sample(HealthQuantityType type, double value, const QString& unit, const QDateTime& start,
                                const QDateTime& end) const;
    void save(HealthQuantityType type, double value, const QString& unit, const QDateTime& start,
              const QDateTime& end);

    HealthStore* m_store;
    std::shared_ptr<BasalQueue> m_basal;
    // The measurement being written by saveMeasurement, while it is.
    std::shared_ptr<Batch> m_batch;
};
