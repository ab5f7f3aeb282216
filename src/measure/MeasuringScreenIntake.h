#pragma once

#include "measure/HealthStoreWriter.h"
#include "measure/MeasurementSaving.h"
#include "measure/MeasurementUpload.h"
#include "measure/RankingText.h"
#include "measure/RingRefresh.h"

#include <QMetaObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

class HealthStore;
class WeighingState;

// The measuring screen's share of the intake after the reading handlers, free of widgets: saving,
// the rings' values, the upload and its resend, the newest-measurement fetch, the chart check, and
// what the screen starts each time it comes into view or the network comes back. The screen owns
// one beside its WeighingState and draws what it is asked to.
class MeasuringScreenIntake
{
public:
    struct Screen {
        std::function<void(const QString& message)> alert;
        // The rings and score labels from these values; with `needPlayVoice` also the result voice.
        std::function<void(const RingRefresh& rings, bool needPlayVoice)> showRings;
        std::function<void(const RankingText& text)> showRanking;
        // The forced sign-out and a new sign-in screen as the window's root.
        std::function<void()> sessionKicked;
    };

    // `store` is the app's health store (none when the device keeps no health data).
    MeasuringScreenIntake(WeighingState& state, HealthStore* store, Screen screen);
    ~MeasuringScreenIntake();

    // When the screen's view is loaded: asks to share the health types.
    void requestHealthAuthorization();
    // Each time the screen is about to appear: the newest-measurement fetch when this user's was not
    // fetched yet, the resend and the chart check (after the fetch's answer when there is one; not
    // while only a visitor is measured), then a manual entry made meanwhile is saved once.
    void viewWillAppear();

    bool savaMeasuremrnt(const QStringList& values, const std::optional<QDateTime>& saveDate,
                         const QVariantMap& userInfo, bool needPlayVoice);
    void PostMToServer(const QVariantList& records);
    void syncMeasurement();
    void uodateMeasurement(const QVariantMap& user, bool needPlayVoice);
    void uodateMeasurementFirst(const QString& userId);
    // The newest-measurement fetch; a chart check follows its answer.
    void TheLastDataFromServer();
    void checkTheChartDataFromDoc();

    static QString pendingManualEntryKey();  // "ManualEntryMeasurement"

private:
    // Calls into the screen only while this object lives.
    Screen guarded() const;

    WeighingState& m_state;
    Screen m_screen;
    std::shared_ptr<bool> m_alive;
    HealthStoreWriter m_health;
    std::unique_ptr<MeasurementSaving> m_saving;
    std::unique_ptr<MeasurementUpload> m_upload;
    QMetaObject::Connection m_reachability;
    QMetaObject::Connection m_resendDue;
};
