#pragma once

#include "scale/rules/BLEAPIDelegate.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class ReadingIntakeHost;
class WeighingState;

// Turns the scale link's events into measurements: the shared event ladder of the four reading
// handlers (one per scale family), one reading per weighing, the baby's two steps, the mode
// commands of 0x11 scales, and the matching of readings stored on the scale to household
// members. Widget-free: what it shows goes through the host.
class ReadingIntake : public QObject, public BLEAPIDelegate
{
    Q_OBJECT
public:
    ReadingIntake(WeighingState& state, ReadingIntakeHost& host, QObject* parent = nullptr);

    // 0x01 and 0x11 scales, and every event that is not a reading.
    void GetBLEData(const std::optional<QStringList>& data, int type) override;
    // 0x20 and 0x21 scales (weight only).
    void GetBLEData20(const std::optional<QStringList>& data, int type) override;
    // 0x12 scales (weight and two impedances).
    void getBLEData12(const QStringList& data, int type) override;
    // 0x15 and 0x16 scales (dated stored records).
    void getBLEData12New(const QStringList& data, int type) override;
    // Other scales seen are the screen's business.
    void notifyDiscoverDeviceWithBindedFlag(int) override {}

    // Records a baby step the scale reported: 1 the adult alone, 2 the baby, 0 none.
    void theBabyWeight(int step, float weight);
    // Mode timer targets.
    void goTheBaby();
    void goTheNormal();

    // The stored-readings chooser: a tap on a person gives them every ticked reading; the exit
    // drops the readings still listed. Both close the chooser once nothing is left.
    void chooseUserAtRow(int row);
    void exitAndDeleteMeasurementData();
    // One reading for one person (its row among the candidates); true when it was stored.
    bool saveSavedDataWithUserInfo(const QVariantMap& user, int userRow, const QVariantMap& entry);

    // A person as the link's user commands take them.
    static QStringList getUserInfoForSavedData(const QVariantMap& record);

private:
    enum class Family { Classic, WeightOnly, Impedance, Dated };

    bool handleLinkEvent(const std::optional<QStringList>& data, int type);
    void handleClassicReading(const QStringList& data, int type);
    void classicFinal(const QStringList& data);
    void classicStoredRecord(const QStringList& data);
    void weightOnlyLive(const QStringList& data);
    void weightOnlyStored(const QStringList& data);
    void impedanceStored(const QStringList& data);
    void datedLive(QStringList data);
    void datedStored(const QStringList& data);
    void scaleAnnounced();

    // One reading per weighing, the baby's steps, validation and saving. `weightDivisor`
    // scales the baby step's weight (a dated scale's hundredths).
    void finalReadingRoad(Family family, double weightDivisor = 1);
    // Rule of the baby's two steps on a reading weight; the baby's weight text once accepted.
    std::optional<QString> babyStep(float readingWeight, bool scaleReportedBaby);

    // A stored reading's owners: one is saved at once, several (or none) go to the chooser.
    bool sameAsCurrentUser(const QVariantMap& member) const;
    void saveForTheOnlyOne(const QStringList& values, const QVariantMap& member,
                           const std::optional<QDateTime>& date, bool voice);
    void offerToChooser(const QVariantMap& entry, bool matchedNobody);
    static QVariantMap readingEntry(double weight, const QDateTime& date);
    // Whether the person already has a measurement at the time this reading would be saved with.
    bool isStoredFor(const QVariantMap& user, const QVariantMap& entry) const;

    // A live weighing that comes while the stored-readings cover or chooser is up is kept, and
    // taken for the person measured once the cover is gone.
    void holdLiveReading(Family family, const QStringList& data, double weightDivisor = 1);
    void takeHeldLiveReading();
    // Every way the cover goes: what was held meanwhile comes next.
    void closeCover();

    void reassertMode();
    void startModeTimer(bool baby);
    void stopModeTimer(bool baby);
    void clearLinkReading();
    QVariantMap currentUserRecord() const;

    struct HeldReading
    {
        Family family;
        QStringList data;
        double weightDivisor;
    };

    WeighingState& m_state;
    ReadingIntakeHost& m_host;
    std::optional<HeldReading> m_heldLive;
};
