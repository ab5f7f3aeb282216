#include "ReadingIntakeFixture.h"

#include "platform/ble/BleCharacteristic.h"
#include "platform/foundation/Clock.h"
#include "scale/rules/QuenvarPeripheral.h"
#include "store/DBData.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarUserDefault.h"
#include "store/SqliteDatabase.h"

QVariantMap RecordingHost::getCurrentUserInfo()
{
    return QuenvarUserDefault::IsVistorInfo() ? QuenvarUserDefault::GetVistorUser()
                                              : QuenvarUserDefault::GetCurrentUser();
}

void ReadingIntakeFixture::SetUp()
{
    Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    MeasureFixture::SetUp();
    WeighingState::finalReadingCount() = 0;
    m_framesSeen = 0;
    // Tables of cases start each case afresh on the same fixture.
    state._allSavedData.clear();
    state._allUsersCloseWeight.clear();
    state._measurementForAutoSelect.clear();
    state._selectedMeasurementDataIndexPaths.clear();
    state._hasGetAllUsersMeasurement = false;
    state._numberOfAllUsersForSavedData = 0;
    state._isGettingSvedData = false;
    state._decimalDigitFlag = 0;
    state._babyWeight = 0;
    state._newbabyWeight = 0;
    state._user_mode = QStringLiteral("0");
    state.resetOnLoad();
    state._ble = link.get();
    host = std::make_unique<RecordingHost>(state);
    intake = std::make_unique<ReadingIntake>(state, *host);
    link->setBleapiDelegate(intake.get());
}

void ReadingIntakeFixture::TearDown()
{
    link->setBleapiDelegate(nullptr);
    state.stopModeTimers();
    MeasureFixture::TearDown();
    Clock::reset();
}

SimulatedScale* ReadingIntakeFixture::connectScale(const QString& model, const std::function<void(SimulatedScale*)>& prepare)
{
    SimulatedScale* scale = addScale(model);
    if (prepare)
        prepare(scale);
    link->setCurrentView(true);
    link->connectBLE();
    EXPECT_TRUE(waitFor([&] { return central->isScanning(); }));
    central->advertiseNow();
    EXPECT_TRUE(waitFor([&] {
        QuenvarPeripheral* p = link->currentPeripheral();
        return scale->isConnected() && p && p->rxCharacteristic() && p->rxCharacteristic()->isNotifying()
               && p->rxCharacteristicForSave() && p->rxCharacteristicForSave()->isNotifying();
    }));
    // Let the scale's greeting and the app's answers settle.
    QTest::qWait(100);
    return scale;
}

void ReadingIntakeFixture::measured(const QVariantMap& member, const QString& weight, const QString& date,
                             const QString& resistance)
{
    const QString id = member.value(QStringLiteral("id")).toString();
    DBData().saveUserData({{"date", date}, {"weight", weight}, {"resistance", resistance}, {"userid", id}}, id);
}

void ReadingIntakeFixture::wipeHousehold()
{
    SqliteDatabase& db = *QuenvarDBManager::defaultDBManager()->dataBase();
    db.executeUpdate(QStringLiteral("DELETE FROM Data"));
    db.executeUpdate(QStringLiteral("DELETE FROM User WHERE id <> 1"));
}

bool ReadingIntakeFixture::waitForSaves(int count)
{
    return waitFor([&] { return host->saves.size() >= count; });
}

QStringList ReadingIntakeFixture::newFrames(const SimulatedScale* scale)
{
    const QStringList all = writtenFrames(scale);
    const QStringList fresh = all.mid(m_framesSeen);
    m_framesSeen = int(all.size());
    return fresh;
}
