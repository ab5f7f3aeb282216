#pragma once

#include "measure/HealthStoreWriter.h"
#include "store/DBSaveSteps.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class WeighingState;

// Turns an accepted reading into a MeasurementRecord and saves it: the database (or the visitor's
// file), with everything the save owes recorded beside the row; once the row is on the disk, the
// upload, then the health store, the screen, the history cache (its month written once the
// upload's answer is in, see MeasurementSaveSteps::holdForTheAnswer), the chart check and the week
// series, in that order. The screen never waits for the disk meanwhile.
//
// Reading slots: 0 impedance at 50 kHz ("0" weight-only scales, "-1" manual entry), 1 not read,
// 2 weight kg, 3 body fat %, 4 subcutaneous fat %, 5 visceral fat level, 6 water %, 7 basal
// metabolic rate kcal (full-list kinds), 8 not read, 9 muscle %, 10 bone (kg for full-list kinds,
// else tenths of kg), 11 protein %, 12 lean mass kg, 13 impedance at 500 kHz (full-list kinds).
class MeasurementSaving
{
public:
    // What the saving asks of the screen.
    struct Screen {
        std::function<void(const QString& message)> alert;
        // Redraws the rings from the person's newest stored measurements.
        std::function<void(const QVariantMap& user, bool needPlayVoice)> refresh;
        std::function<void()> startChartCheck;
        std::function<void(const QVariantList& records)> upload;
    };

    MeasurementSaving(WeighingState& state, HealthStoreWriter& health, Screen screen);

    // `saveDate`: the moment the scale stored the reading (dated and chosen stored readings);
    // none for live readings and manual entries. True when the reading was stored. What follows
    // the row (its steps, the screen's refresh, the upload) comes once the row is on the disk,
    // after this returns; savesUnderWay() counts the saves still waiting for that.
    bool savaMeasuremrnt(const QStringList& values, const std::optional<QDateTime>& saveDate,
                         const QVariantMap& userInfo, bool needPlayVoice);
    static int& savesUnderWay();

    // Kinds whose list carries their own basal rate (kcal), bone (kg), protein, lean mass and
    // second impedance: 14 slots.
    static bool isFullListKind(const QString& scaleType, const QString& bleName);
    static bool isManualEntry(const QStringList& values);
    static QString missingDataMessage();
    // The disk refused the measurement, or may have lost it: the user weighs again.
    static QString notSavedMessage();
    // A reading dated by the scale whose person already has a row of that second: the callers
    // that hand over such readings tell the user.
    static QString alreadyStoredMessage();

    // The record's keys from "resistance" to "usertype", computed for the measured person.
    static QVariantMap buildRecord(const QStringList& values, const QString& date, const QVariantMap& user,
                                   const QString& scaleType, const QString& bleName, const QString& mac);

private:
    // What a save does once its row is on the disk; kept by value, as the screen may be gone.
    struct Continuation {
        HealthStoreWriter health;
        Screen screen;
        QString home;
        int rowId = 0;
        QList<DBSaveSteps::Step> owed;
        QVariantMap user;
        bool needPlayVoice = false;
        bool shown = false;
        QVariantMap upload;  // the record to upload, empty when it is not uploaded now

        void run(bool kept) const;
    };

    WeighingState& m_state;
    HealthStoreWriter& m_health;
    Screen m_screen;
};
