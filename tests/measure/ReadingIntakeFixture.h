#pragma once

#include "MeasureFixture.h"

#include "measure/ReadingIntake.h"
#include "measure/ReadingIntakeHost.h"
#include "measure/SavedDataChoice.h"
#include "measure/WeighingState.h"

#include <QList>
#include <QTest>

// Records what the intake asks of the screen. Readings are stored (the save reports success)
// and validation lets everything through unless told otherwise.
class RecordingHost : public ReadingIntakeHost
{
public:
    explicit RecordingHost(WeighingState& state) : m_state(state) {}

    struct Save
    {
        QStringList values;
        std::optional<QDateTime> date;
        QVariantMap user;
        bool voice = false;
    };

    void setupInitialWeight() override { ++waitingAnimations; }
    void removeani() override {}
    void messageWhenGettingSavedData() override
    {
        m_state._isGettingSvedData = true;
        cover = true;
        ++covers;
    }
    void messageForHaveSavedTheOnlyOne() override
    {
        m_state._isGettingSvedData = false;
        ++toasts;
    }
    bool hasChooseSavedDataBackView() const override { return cover; }
    void removeChooseSavedDataBackView() override { cover = false; }
    void showChooseSavedDataViewWithOnlyOneDataFlag(bool onlyOne) override
    {
        m_state._isGettingSvedData = false;
        SavedDataChoice(m_state._allSavedData, m_state._selectedMeasurementDataIndexPaths).open(onlyOne);
        cover = true;
        chooserOpenings << onlyOne;
    }
    void showBluetoothOffSign(bool off) override { bluetoothOffSign = off; }
    void showBabyPrompt(BabyPrompt prompt) override { prompts << prompt; }
    void playBabyFirstStepSound() override {}
    void playVoiceWhenMeasureDownWithWeight(double, double) override {}
    void alertWithMessage(const QString& message) override { alerts << message; }
    QVariantMap getCurrentUserInfo() override;
    bool isValidData(const QStringList&, const QVariantMap&) override { return valid; }
    bool savaMeasuremrnt(const QStringList& values, const std::optional<QDateTime>& date, const QVariantMap& user,
                         bool voice) override
    {
        saves << Save{values, date, user, voice};
        return stores;
    }
    void syncMeasurement() override { ++syncs; }

    QList<Save> saves;
    QStringList alerts;
    QList<BabyPrompt> prompts;
    QList<bool> chooserOpenings;
    bool cover = false;
    bool valid = true;
    bool stores = true;
    bool bluetoothOffSign = false;
    int covers = 0;
    int toasts = 0;
    int syncs = 0;
    int waitingAnimations = 0;

private:
    WeighingState& m_state;
};

// The intake as the link's listener, without the screen: a real link over a simulated scale,
// the real database and property-list store, and a recording host. The clock stands still at
// 2024-06-15 10:00:00, so the owner (born 1990) is 34.
class ReadingIntakeFixture : public MeasureFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Binds and chooses the scale, lets the link search and waits until it has connected.
    SimulatedScale* connectScale(const QString& model, const std::function<void(SimulatedScale*)>& prepare = {});
    // A stored measurement of a person, at that time.
    static void measured(const QVariantMap& member, const QString& weight, const QString& date = "2024-06-01 08:00:00",
                         const QString& resistance = "500");
    // Everyone but the owner leaves the phone, and every measurement goes.
    void wipeHousehold();
    // Waits until the host saw that many saves.
    bool waitForSaves(int count);
    // The frames written since the last call.
    QStringList newFrames(const SimulatedScale* scale);
    // The user-information bytes the link sends for the owner: height 175, age 34, male, unit 1.
    static QString ownerInfo() { return QStringLiteral("AF 22 01 01"); }

    WeighingState state;
    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<ReadingIntake> intake;

private:
    int m_framesSeen = 0;
};
