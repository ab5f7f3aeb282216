#include "ScaleLinkFixture.h"

#include "platform/ble/BleCharacteristic.h"
#include "platform/ble/SimulatedBlePeripheral.h"
#include "platform/foundation/UserDefaults.h"
#include "scale/rules/QuenvarPeripheral.h"

#include "support/QtPrinters.h"

#include <QElapsedTimer>

namespace {

bool openYourBle()
{
    return UserDefaults::standard().boolForKey(QStringLiteral("Default_OpenYourBLE"));
}

using BLEAPILifecycleTest = ScaleLinkFixture;

} // namespace

// A new central's state is not yet known: the first connect asks for a scan and reports the power
// state, to the stored flag and the bind page too, only once the central has found it; it tells
// nobody Bluetooth is off meanwhile.
TEST_F(BLEAPILifecycleTest, FirstConnectFindsBluetoothUndeterminedThenScansOnceItIsOn)
{
    UserDefaults::standard().setBool(true, QStringLiteral("Default_OpenYourBLE"));
    link->setBleDelegateForBindDevice(listener.get());
    link->setCurrentView(true);
    EXPECT_EQ(link->connectBLE(), 1);
    EXPECT_EQ(listener->calls, QStringList({"GetBLEData -100"}));
    EXPECT_TRUE(openYourBle()) << "the flag keeps what the link last saw";
    EXPECT_EQ(central->scanRequests(), 1);
    EXPECT_FALSE(central->isScanning());

    listener->calls.clear();
    ASSERT_TRUE(waitFor([&] { return central->isScanning(); }));
    EXPECT_EQ(listener->calls, QStringList({"GetBLEData -300", "GetBLEData -100", "GetBLEData -300", "openBLE"}));
    EXPECT_TRUE(openYourBle());
    EXPECT_EQ(link->state(), 1);
    EXPECT_EQ(central->scanFilter(), QList<QBluetoothUuid>{QBluetoothUuid(quint16(0xFFE0))});
    EXPECT_TRUE(central->scanAllowsDuplicates());
}

TEST_F(BLEAPILifecycleTest, FirstConnectReportsBluetoothNotOnOnceTheCentralHasFoundIt)
{
    // Held back, the report is the one a connect makes before the state is known: not on, whatever
    // the central then finds (a machine without an adapter is unsupported).
    for (BleCentralState found : {BleCentralState::PoweredOff, BleCentralState::Unauthorized, BleCentralState::Unsupported}) {
        SCOPED_TRACE(int(found));
        if (central && !central->parent())
            delete central;  // the fixture's, never made the link's
        link.reset();
        central = new SimulatedBleCentral(nullptr, found);
        ScaleLinkServices services;
        services.setUsers(users).setDevices(devices).setAlerts(alerts).setCentralFactory([this](QObject* parent) -> BleCentral* {
            central->setParent(parent);
            return central;
        });
        link = std::make_unique<BLEAPI>(services);
        link->setBleapiDelegate(listener.get());
        link->setBleDelegateForBindDevice(listener.get());
        link->setCurrentView(true);
        UserDefaults::standard().setBool(true, QStringLiteral("Default_OpenYourBLE"));

        listener->calls.clear();
        EXPECT_EQ(link->connectBLE(), 1);
        EXPECT_EQ(listener->calls, QStringList({"GetBLEData -100"}));
        listener->calls.clear();
        ASSERT_TRUE(waitFor([&] { return central->state() == found; }));
        EXPECT_EQ(listener->calls, QStringList({"GetBLEData -200", "closedBLE"}));
        EXPECT_FALSE(openYourBle());

        // Told once: the next state change reports to the measuring screen alone.
        listener->calls.clear();
        central->setPowerState(BleCentralState::PoweredOff);
        EXPECT_EQ(listener->calls, QStringList({"GetBLEData -200"}));
    }
    link.reset();
    central = nullptr;
}

TEST_F(BLEAPILifecycleTest, PowerStatesAsReportedByConnect)
{
    link->setBleDelegateForBindDevice(listener.get());
    startScanning();
    struct Case { BleCentralState state; QStringList calls; bool written; bool open; };
    const Case cases[] = {
        {BleCentralState::PoweredOff, {"GetBLEData -100", "GetBLEData -200", "closedBLE"}, true, false},
        {BleCentralState::Unauthorized, {"GetBLEData -100", "GetBLEData -200", "closedBLE"}, true, false},
        {BleCentralState::Resetting, {"GetBLEData -100", "GetBLEData -200", "closedBLE"}, true, false},
        {BleCentralState::Unsupported, {"GetBLEData -100", "unSupported"}, false, false},
        {BleCentralState::PoweredOn, {"GetBLEData -100", "GetBLEData -300", "openBLE"}, true, true},
    };
    for (const Case& c : cases) {
        central->setPowerState(c.state);
        UserDefaults::standard().removeObjectForKey(QStringLiteral("Default_OpenYourBLE"));
        listener->calls.clear();
        EXPECT_EQ(link->connectBLE(), 1);
        EXPECT_EQ(listener->calls, c.calls);
        EXPECT_EQ(UserDefaults::standard().contains(QStringLiteral("Default_OpenYourBLE")), c.written);
        EXPECT_EQ(openYourBle(), c.open);
    }
}

TEST_F(BLEAPILifecycleTest, StateChangesReportPowerAndReconnectOnlyWhileNotConnected)
{
    startScanning();
    listener->calls.clear();
    central->setPowerState(BleCentralState::PoweredOff);
    EXPECT_EQ(listener->calls, QStringList({"GetBLEData -200"}));

    listener->calls.clear();
    central->setPowerState(BleCentralState::PoweredOn);
    EXPECT_EQ(listener->calls, QStringList({"GetBLEData -300", "GetBLEData -100", "GetBLEData -300"}))
        << "connectBLE runs again";
    EXPECT_TRUE(central->isScanning());

    SimulatedScale* scale = addScale("KM72P");
    connectTo(scale);
    listener->calls.clear();
    central->setPowerState(BleCentralState::PoweredOn);
    EXPECT_EQ(listener->calls, QStringList({"GetBLEData -300"}));
}

TEST_F(BLEAPILifecycleTest, ConnectingTheChosenScaleSwitchesOnBothReplies)
{
    SimulatedScale* scale = addScale("KM86W");
    connectTo(scale);
    EXPECT_TRUE(listener->calls.contains("GetBLEData20 -1"));
    QuenvarPeripheral* p = link->currentPeripheral();
    EXPECT_EQ(p->uartService()->uuid(), QBluetoothUuid(quint16(0xFFE0)));
    EXPECT_EQ(p->txCharacteristicForSave()->uuid(), QBluetoothUuid(quint16(0xFFE4)));
    EXPECT_TRUE(scale->isConnected());
}

TEST_F(BLEAPILifecycleTest, ConnectWhileConnectedKeepsTheConnection)
{
    SimulatedScale* scale = addScale("KM72P");
    connectTo(scale);
    const int scans = central->scanRequests();
    EXPECT_EQ(link->connectBLE(), 2);
    EXPECT_EQ(link->state(), 2);
    QTest::qWait(20);
    EXPECT_TRUE(scale->isConnected());
    EXPECT_EQ(central->scanRequests(), scans);
}

TEST_F(BLEAPILifecycleTest, ClosedGateDropsEvenAnUpConnection)
{
    SimulatedScale* scale = addScale("KM72P");
    connectTo(scale);
    link->setCurrentView(false);
    EXPECT_EQ(link->connectBLE(), 0);
    EXPECT_EQ(link->state(), 0);
    ASSERT_TRUE(waitFor([&] { return listener->calls.contains("GetBLEData -101"); }));
    EXPECT_FALSE(scale->isConnected());
    // The reconnection that follows finds the gate closed and stays idle.
    QTest::qWait(80);
    EXPECT_FALSE(central->isScanning());
    EXPECT_EQ(link->state(), 0);
}

TEST_F(BLEAPILifecycleTest, DisconnectWhileIdleStopsTheAnimationTwice)
{
    link->setBleDelegateForBindDevice(listener.get());
    link->disconnectBLE();
    EXPECT_EQ(listener->calls, QStringList({"GetBLEData -100", "GetBLEData -100"}));
}

TEST_F(BLEAPILifecycleTest, DisconnectStopsTheScanOrTheConnection)
{
    startScanning();
    listener->calls.clear();
    link->disconnectBLE();
    EXPECT_EQ(listener->calls, QStringList({"GetBLEData -100", "GetBLEData -300", "GetBLEData -100"}));
    EXPECT_FALSE(central->isScanning());
    EXPECT_EQ(link->state(), 0);

    SimulatedScale* scale = addScale("KM72P");
    connectTo(scale);
    listener->calls.clear();
    link->disconnectBLE();
    link->setCurrentView(false);
    EXPECT_EQ(listener->calls, QStringList({"GetBLEData -100", "GetBLEData -300"}));
    ASSERT_TRUE(waitFor([&] { return !scale->isConnected(); }));
    EXPECT_EQ(link->state(), 0);
}

TEST_F(BLEAPILifecycleTest, LosingTheChosenScaleReconnectsAfterTheDelay)
{
    EXPECT_EQ(BLEAPI().reconnectDelay(), 3000);
    // Long enough that a busy machine looks at the lost link before the timer has run.
    link->setReconnectDelay(1000);
    SimulatedScale* scale = addScale("KM72P");
    connectTo(scale);

    listener->calls.clear();
    QElapsedTimer clock;
    clock.start();
    central->dropConnection(scale);
    ASSERT_TRUE(waitFor([&] { return listener->calls.contains("GetBLEData -101"); }));
    EXPECT_EQ(link->state(), 0);
    ASSERT_TRUE(link->myTimer());
    EXPECT_EQ(link->myTimer()->interval(), 1000);
    EXPECT_FALSE(central->isScanning());

    ASSERT_TRUE(waitFor([&] { return central->isScanning(); }));
    EXPECT_GE(clock.elapsed(), 950);
    central->advertiseNow();
    ASSERT_TRUE(waitFor([&] { return link->state() == 2; }));
    EXPECT_TRUE(scale->isConnected());
}

// A phone's app is held still in the background; this process runs on. A scale lost while the
// app is hidden is not connected again, by the reconnection timer or by Bluetooth coming on,
// until the app is back.
TEST_F(BLEAPILifecycleTest, InTheBackgroundALostScaleWaitsForTheAppToComeBack)
{
    link->setReconnectDelay(1000);
    SimulatedScale* scale = addScale("KM72P");
    connectTo(scale);
    const int connects = central->connectRequests();

    link->setInBackground(true);
    central->dropConnection(scale);
    ASSERT_TRUE(waitFor([&] { return listener->calls.contains("GetBLEData -101"); }));
    ASSERT_TRUE(link->myTimer());
    ASSERT_TRUE(waitFor([&] { return !link->myTimer(); })) << "the reconnection timer has run";
    central->setPowerState(BleCentralState::PoweredOff);
    central->setPowerState(BleCentralState::PoweredOn);
    central->advertiseNow();
    EXPECT_FALSE(central->isScanning());
    EXPECT_EQ(central->connectRequests(), connects);
    EXPECT_EQ(link->state(), 0);
    EXPECT_FALSE(scale->isConnected());

    // Back on the screen, becoming active connects.
    link->setInBackground(false);
    EXPECT_EQ(link->connectBLE(), 1);
    central->advertiseNow();
    ASSERT_TRUE(waitFor([&] { return link->state() == 2; }));
    EXPECT_TRUE(scale->isConnected());
}

TEST_F(BLEAPILifecycleTest, ReconnectsThreeSecondsAfterLosingTheScale)
{
    link->setReconnectDelay(BLEAPI().reconnectDelay());
    SimulatedScale* scale = addScale("KM72P");
    connectTo(scale);
    QElapsedTimer sinceDrop;
    sinceDrop.start();
    central->dropConnection(scale);
    ASSERT_TRUE(waitFor([&] { return link->state() == 0; }));
    ASSERT_TRUE(link->myTimer());
    EXPECT_EQ(link->myTimer()->interval(), 3000);
    // A busy machine only makes the scan come later than it is due, never sooner.
    ASSERT_TRUE(QTest::qWaitFor([&] { return central->isScanning(); }, 20000));
    EXPECT_GE(sinceDrop.elapsed(), 2700);
}

TEST_F(BLEAPILifecycleTest, FailedConnectionAlertsReturnsToIdleAndRetries)
{
    SimulatedScale* scale = addScale("KM72P");
    bind(scale->address(), "1");
    choose(scale->address());
    central->failNextConnections(1);
    startScanning();
    central->advertiseNow();
    ASSERT_TRUE(waitFor([&] { return !alerts->shown.isEmpty(); }));
    EXPECT_EQ(alerts->shown.first(), QStringLiteral("设备连接失败!如果出现“蓝牙配对请求”，请直接点击“配对”哦!"));
    EXPECT_EQ(link->state(), 0);
    EXPECT_FALSE(central->isScanning());

    ASSERT_TRUE(waitFor([&] { return central->isScanning(); })) << "tried again after the delay";
    central->advertiseNow();
    ASSERT_TRUE(waitFor([&] { return link->state() == 2; }));
}

TEST_F(BLEAPILifecycleTest, OneAlertPerRunOfFailedConnections)
{
    SimulatedScale* scale = addScale("KM72P");
    bind(scale->address(), "1");
    choose(scale->address());
    // Each failed attempt sends the link back to scanning after the delay.
    auto failTimes = [&](int count) {
        central->failNextConnections(count);
        for (int i = 0; i < count; ++i) {
            if (!waitFor([&] { return central->isScanning(); }))
                return false;
            const int requests = central->connectRequests();
            central->advertiseNow();
            if (!waitFor([&] { return central->connectRequests() > requests && central->isScanning(); }))
                return false;
        }
        return true;
    };

    startScanning();
    ASSERT_TRUE(failTimes(4));
    EXPECT_EQ(alerts->shown.size(), 1) << "the retries go on quietly";

    ASSERT_TRUE(waitFor([&] { return central->isScanning(); }));
    central->advertiseNow();
    ASSERT_TRUE(waitFor([&] { return link->state() == 2; }));
    central->dropConnection(scale);
    ASSERT_TRUE(failTimes(2));
    EXPECT_EQ(alerts->shown.size(), 2) << "a connection ended the run; a new failure is told";

    // Leaving the screen ends the run too.
    link->setCurrentView(false);
    link->disconnectBLE();
    QTest::qWait(80);  // the retry already scheduled finds no screen and stops
    EXPECT_FALSE(central->isScanning());
    startScanning();
    ASSERT_TRUE(failTimes(1));
    EXPECT_EQ(alerts->shown.size(), 3);
}

TEST_F(BLEAPILifecycleTest, AnotherPeripheralsConnectionOnlyMovesTheState)
{
    SimulatedScale* chosen = addScale("KM72P");
    SimulatedScale* other = addScale("KM72P", "11:22:33:44:55:66");
    connectTo(chosen);
    QTest::qWait(20);  // the chosen scale's greeting
    link->BLEData() = QStringList{"512", "1"};
    listener->calls.clear();

    central->connectPeripheral(central->peripheralFor(other));
    ASSERT_TRUE(waitFor([&] { return other->isConnected(); }));
    EXPECT_EQ(link->state(), 2);
    EXPECT_TRUE(link->BLEData().isEmpty());
    EXPECT_TRUE(listener->calls.isEmpty()) << "no -1 for a scale that was not chosen";
    EXPECT_TRUE(central->peripheralFor(other)->services().isEmpty()) << "no discovery either";

    central->dropConnection(other);
    ASSERT_TRUE(waitFor([&] { return link->state() == 0; }));
    QTest::qWait(80);
    EXPECT_TRUE(listener->calls.isEmpty()) << "no -101 and no reconnection: " << listener->calls.join(u';').toStdString();
    EXPECT_FALSE(central->isScanning());
}

TEST_F(BLEAPILifecycleTest, ReleasedListenerIsNeverCalled)
{
    link->setBleDelegateForBindDevice(listener.get());
    startScanning();
    listener.reset();
    EXPECT_EQ(link->bleapiDelegate(), nullptr);
    EXPECT_EQ(link->bleDelegateForBindDevice(), nullptr);
    link->connectBLE();
    link->disconnectBLE();
}
