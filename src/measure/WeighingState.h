#pragma once

#include "store/DBData.h"
#include "store/DBUser.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class BLEAPI;
class ChartCheckGuard;
class HealthStore;
class QTimer;

// The state of the connected scale and of the weighing in progress, shared by the measuring
// screen's reading handlers, the saving, the upload and the stored-readings chooser. The screen
// owns one; its views (the chooser's lists, the cover, alerts) stay with the screen. Field names
// follow the handlers that read them. Main thread only, except the chart-check guard.
class WeighingState
{
public:
    // One reading as ordered decimal texts (slot layout: MeasurementSaving).
    using ReadingValues = QStringList;

    WeighingState();
    ~WeighingState();
    WeighingState(const WeighingState&) = delete;
    WeighingState& operator=(const WeighingState&) = delete;

    // The values the screen sets when its view is loaded, and on each appearance (which also
    // reloads lastFetchedServerID from "HaveGetTheLastMeasurement").
    void resetOnLoad();
    void resetOnAppearance(bool currentUserIsBaby, bool measuringVisitor);
    // Out of view: both mode timers stop and go.
    void stopModeTimers();

    // Scale connection.
    BLEAPI* _ble = nullptr;
    QString _scale_type = QStringLiteral("0");  // "-1" while a manual entry is saved
    QString _scale_mac;                         // null while no address is known
    QString _scale_ble_name;                    // "MANUALINPUT" while a manual entry is saved
    QString _scale_profile;                     // "01" or "11"
    QString _scale_mode = QStringLiteral("00"); // "00" none, "01" normal, "02" baby
    int _decimalDigitFlag = 0;                  // 1: weights in hundredths of a kilogram
    bool _isBLEOn = false;

    // Weighing in progress.
    QString _user_mode = QStringLiteral("0");   // "3": a baby is measured
    bool isValibeHealthScale = false;
    ReadingValues _measurement;
    QVariantMap _measurementUserInfo;

    // Baby weighing, kg.
    double _babyWeight = 0;
    double _newbabyWeight = 0;  // -1: the scale reported the end of step 2
    std::unique_ptr<QTimer> _babyTimer;
    std::unique_ptr<QTimer> _normalTimer;

    // Stored readings waiting for an owner.
    QVariantList _allUsersCloseWeight;
    QList<ReadingValues> _measurementForAutoSelect;
    bool _hasGetAllUsersMeasurement = false;
    // The stored reading fits nobody: everyone but babies is asked, and the chooser decides.
    bool _storedReadingFitsNobody = false;
    int _numberOfAllUsersForSavedData = 0;
    QVariantList _allSavedData;  // reading entries: "weight", "date", "selected_flag", impedances
    QList<int> _selectedMeasurementDataIndexPaths;
    bool _isGettingSvedData = false;

    // Saving and display.
    QString _score = QStringLiteral("0");
    QVariantMap _thelastMeasurement;  // empty: none
    // Shared with running chart checks, which may outlive the screen.
    std::shared_ptr<ChartCheckGuard> _checkTheChartDataLock;
    DBData _dbData;
    DBUser _userDB;
    HealthStore* healthStore = nullptr;

    // Creates the chart-check guard once.
    const std::shared_ptr<ChartCheckGuard>& chartCheckGuard();

    // Values kept for the whole process, not per screen.
    // Entries into the final-reading road since the last reset; only the first goes on.
    static int& finalReadingCount();
    // Server id of the user whose newest measurement was last fetched; "0" at start.
    static QString& lastFetchedServerID();
};
