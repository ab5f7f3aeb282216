// The Bluetooth module's central on its own against the bluetoothd stand-in: what a scale
// advertises reaches the link as the simulated scale's model makes it, and the central keeps the
// promises the simulated central keeps where BlueZ behaves otherwise.
#include "BluezStandIn.h"

#include "platform/ble/BleBackend.h"
#include "platform/ble/BleCentral.h"
#include "platform/ble/BleCharacteristic.h"
#include "platform/ble/BlePeripheral.h"
#include "platform/ble/BleService.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/ble/SimulatedScaleModel.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kCentralScale = QStringLiteral("C8:FD:19:A1:B2:C3");

bool waitForCentral(const std::function<bool()>& condition, int milliseconds = 10000)
{
    return QTest::qWaitFor(condition, milliseconds);
}

} // namespace

class QtCentralOverBluezTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BluezStandIn::available())
            GTEST_SKIP() << "no dbus-daemon on this machine";
        ASSERT_TRUE(bluez.start()) << bluez.report();
        qRegisterMetaType<BlePeripheral*>();
        qRegisterMetaType<BleService*>();
        BleBackend::setFactory(nullptr);
        makeCentral();
    }

    // A new central in place of the last (a new run of the app), powered on.
    void makeCentral()
    {
        central.reset(BleBackend::createCentral(nullptr));
        ASSERT_TRUE(waitForCentral([this] { return central->state() == BleCentralState::PoweredOn; }))
            << "the module's central over the stand-in's adapter";
        QObject::connect(central.get(), &BleCentral::peripheralDiscovered, central.get(),
                [this](BlePeripheral* p, const BleAdvertisement& ad, int) {
                    found = p;
                    advertisements.append(ad);
                    heardFrom.insert(p->identifier(), ad);
                });
    }

    void TearDown() override
    {
        if (central) {
            central->stopScan();
            if (found)
                central->cancelPeripheralConnection(found);
            EXPECT_TRUE(waitForCentral([this] { return !bluez.isDiscovering(); }, 20000));
            central.reset();
        }
        if (HasFailure())
            std::cerr << "bluetoothd stand-in:\n" << bluez.report() << std::endl;
    }

    // Scans for the scale service until the scale has been reported.
    bool discover()
    {
        central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
        return waitForCentral([this] { return found != nullptr; });
    }

    // Connects, discovers the scale service and its characteristics and switches FFE1 on.
    BleCharacteristic* connectAndListen()
    {
        QSignalSpy connected(central.get(), &BleCentral::peripheralConnected);
        central->stopScan();
        central->connectPeripheral(found);
        if (!waitForCentral([&] { return connected.count() == 1; }))
            return nullptr;
        QSignalSpy services(found.data(), &BlePeripheral::servicesDiscovered);
        found->discoverServices({SimulatedScale::serviceUuid()});
        if (!waitForCentral([&] { return services.count() == 1; }) || found->services().size() != 1)
            return nullptr;
        QSignalSpy characteristics(found.data(), &BlePeripheral::characteristicsDiscovered);
        found->discoverCharacteristics(found->services().first(), {});
        if (!waitForCentral([&] { return characteristics.count() == 1; }))
            return nullptr;
        BleCharacteristic* reply = found->services().first()->characteristic(SimulatedScale::replyUuid());
        if (reply)
            found->setNotifyValue(true, reply);
        if (!waitForCentral([this] { return bluez.notifying(kCentralScale).contains(QStringLiteral("ffe1")); }))
            return nullptr;
        return reply;
    }

    BluezStandIn bluez;
    std::unique_ptr<BleCentral> central;
    QPointer<BlePeripheral> found;
    QList<BleAdvertisement> advertisements;
    QHash<QString, BleAdvertisement> heardFrom;  // the last advertisement of each address
};

// Each way a model carries its address, through BlueZ's properties and Qt's device info.
TEST_F(QtCentralOverBluezTest, TheAdvertisementReachesTheLinkAsTheScaleSentIt)
{
    for (const char* model : {"KM72", "KM86W", "KM86S", "KM93R", "KM93P"}) {
        SCOPED_TRACE(model);
        const QString address = QStringLiteral("C8:FD:19:00:00:%1").arg(int(heardFrom.size()) + 10);
        ASSERT_TRUE(bluez.addScale(QString::fromLatin1(model), address));
        central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
        ASSERT_TRUE(waitForCentral([&] { return heardFrom.contains(address); }));
        central->stopScan();
        const BleAdvertisement sent = SimulatedScaleModel::named(QString::fromLatin1(model))->advertisement(address);
        const BleAdvertisement heard = heardFrom.value(address);
        EXPECT_EQ(heard.localName, sent.localName);
        EXPECT_EQ(heard.manufacturerData.value_or(QByteArray()).toHex(), sent.manufacturerData.value_or(QByteArray()).toHex());
        EXPECT_EQ(heard.serviceUuids, sent.serviceUuids);
        ASSERT_TRUE(bluez.switchScale(address, false));
    }
}

// The link stops the scan in its discovery handler before it connects, often on a repeated
// advertisement: Qt signals one of those twice (as discovered, then as updated), and the second
// must not reach the link once the scan is stopped, or it connects a second time.
TEST_F(QtCentralOverBluezTest, NothingIsReportedOnceTheScanIsStopped)
{
    // Many advertisements, each reported.
    ASSERT_TRUE(bluez.useQuickTiming());
    qsizetype stoppedAt = -1;
    bool armed = false;
    QObject::connect(central.get(), &BleCentral::peripheralDiscovered, central.get(), [&] {
        if (armed && stoppedAt < 0) {
            stoppedAt = advertisements.size();
            central->stopScan();
        }
    });
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kCentralScale));
    central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
    // Past the first sighting, the scale's advertisements come as RSSI changes.
    ASSERT_TRUE(waitForCentral([this] { return advertisements.size() >= 4; }));
    armed = true;
    ASSERT_TRUE(waitForCentral([&] { return stoppedAt > 0; }));
    EXPECT_FALSE(central->isScanning());
    ASSERT_TRUE(waitForCentral([this] { return !bluez.isDiscovering(); }));
    // What the stand-in sent before its answer above has reached this process by now: the bus
    // keeps the order of one sender's messages.
    TestUi::settle();
    EXPECT_EQ(advertisements.size(), stoppedAt);
}

TEST_F(QtCentralOverBluezTest, ASecondConnectWhileTheFirstRunsIsTheSameAttempt)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kCentralScale));
    ASSERT_TRUE(discover());
    central->stopScan();
    QSignalSpy connected(central.get(), &BleCentral::peripheralConnected);
    QSignalSpy failed(central.get(), &BleCentral::peripheralFailedToConnect);
    QSignalSpy lost(central.get(), &BleCentral::peripheralDisconnected);
    central->connectPeripheral(found);
    central->connectPeripheral(found);
    ASSERT_TRUE(waitForCentral([&] { return connected.count() == 1; })) << "failed: " << failed.count();
    // Connected a second time, the link stays as it is.
    central->connectPeripheral(found);
    EXPECT_TRUE(waitForCentral([this] { return bluez.isConnected(kCentralScale); }));
    // A round trip to the stand-in: a second Connect sent by the call would be in its list now.
    bluez.calls();
    TestUi::settle();
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(lost.count(), 0);
    EXPECT_EQ(bluez.calls().filter(QStringLiteral("Device1.")),
              QStringList{QStringLiteral("Device1.Connect /org/bluez/hci0/dev_C8_FD_19_A1_B2_C3")});
}

TEST_F(QtCentralOverBluezTest, EveryFrameArrivesInOrderEvenWhenItRepeatsTheLast)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kCentralScale));
    ASSERT_TRUE(discover());
    BleCharacteristic* reply = connectAndListen();
    ASSERT_NE(reply, nullptr);
    QList<QByteArray> frames;
    QObject::connect(found.data(), &BlePeripheral::valueUpdated, found.data(),
            [&](BleCharacteristic* c, const QByteArray& value, const QString&) {
                if (c == reply)
                    frames.append(value);
            });
    // Switched on, the reply characteristic first brings the scale's greeting (type 0x12).
    ASSERT_TRUE(waitForCentral([&] { return !frames.isEmpty(); }));
    EXPECT_EQ(quint8(frames.at(0).at(0)), 0x12);
    frames.clear();
    // The 0x15 scale's weighing: a zero frame, then the final one; stepped on twice, the same
    // final frame comes twice and is two readings' worth of frames.
    ASSERT_TRUE(bluez.stepOn(kCentralScale, 60.0, 500));
    ASSERT_TRUE(waitForCentral([&] { return frames.size() >= 2; }));
    ASSERT_TRUE(bluez.stepOn(kCentralScale, 60.0, 500));
    ASSERT_TRUE(waitForCentral([&] { return frames.size() >= 4; }));
    EXPECT_EQ(frames.size(), 4);
    EXPECT_EQ(frames.at(1), frames.at(3));
    EXPECT_EQ(quint8(frames.at(0).at(0)), 0x10);
    EXPECT_NE(frames.at(0), frames.at(1));
}

// Each model's two names reach the link as the scale gives them. Before any link BlueZ knows
// only the advertised name, and so does the link; once a link has read the scale's own name
// (its GAP Device Name), the peripheral goes by it, while its advertisements keep their own.
TEST_F(QtCentralOverBluezTest, ThePeripheralTakesTheScalesOwnNameOnceALinkHasReadIt)
{
    QSignalSpy connected(central.get(), &BleCentral::peripheralConnected);
    QSignalSpy lost(central.get(), &BleCentral::peripheralDisconnected);
    QHash<QString, QString> namesHeard;  // address -> the peripheral's name at the last report
    QObject::connect(central.get(), &BleCentral::peripheralDiscovered, central.get(),
                     [&](BlePeripheral* p, const BleAdvertisement&, int) { namesHeard.insert(p->identifier(), p->name()); });
    int index = 0;
    for (const QString& model : SimulatedScaleModel::modelNames()) {
        SCOPED_TRACE(model.toStdString());
        const QString address = QStringLiteral("C8:FD:19:00:01:%1").arg(++index, 2, 10, QLatin1Char('0'));
        const SimulatedScaleModel kind = *SimulatedScaleModel::named(model);
        const BleAdvertisement sent = kind.advertisement(address);
        ASSERT_TRUE(bluez.addScale(model, address));

        central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
        ASSERT_TRUE(waitForCentral([&] { return heardFrom.contains(address); }));
        central->stopScan();
        EXPECT_EQ(namesHeard.value(address), sent.localName.value_or(QString())) << "no link has read its own name yet";
        EXPECT_EQ(heardFrom.value(address).localName, sent.localName);

        // A link, and the scale's own name read over it.
        ASSERT_TRUE(waitForCentral([this] { return !bluez.isDiscovering(); }));
        const int before = int(connected.count());
        central->connectPeripheral(found);
        ASSERT_TRUE(waitForCentral([&] { return connected.count() == before + 1; }));
        ASSERT_TRUE(waitForCentral([&] { return found->name() == kind.peripheralName(); })) << found->name().toStdString();
        central->cancelPeripheralConnection(found);
        ASSERT_TRUE(waitForCentral([&] { return lost.count() == before + 1; }));

        heardFrom.remove(address);
        central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
        ASSERT_TRUE(waitForCentral([&] { return heardFrom.contains(address); }));
        central->stopScan();
        EXPECT_EQ(namesHeard.value(address), kind.peripheralName());
        EXPECT_EQ(heardFrom.value(address).localName, sent.localName);
        EXPECT_EQ(heardFrom.value(address).manufacturerData.value_or(QByteArray()).toHex(),
                  sent.manufacturerData.value_or(QByteArray()).toHex());
        ASSERT_TRUE(waitForCentral([this] { return !bluez.isDiscovering(); }));
        ASSERT_TRUE(bluez.switchScale(address, false));
    }
}

// BlueZ keeps the name a link read across its own restarts, but only until the scale advertises
// again: the complete name it advertises replaces it. The central keeps it for the next run
// itself, so a scale whose advertised name is not its own is known by its own name from its
// first report on, before any link.
TEST_F(QtCentralOverBluezTest, TheScalesOwnNameIsKnownInTheNextRunFromItsFirstReport)
{
    const SimulatedScaleModel km72 = *SimulatedScaleModel::named(QStringLiteral("KM72"));
    const QString advertised = km72.advertisement(kCentralScale).localName.value_or(QString());
    ASSERT_NE(advertised, km72.peripheralName());
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM72"), kCentralScale));
    ASSERT_TRUE(discover());
    ASSERT_NE(connectAndListen(), nullptr);
    ASSERT_TRUE(waitForCentral([&] { return found->name() == km72.peripheralName(); }));
    ASSERT_TRUE(bluez.switchScale(kCentralScale, false));
    ASSERT_TRUE(waitForCentral([this] { return !bluez.isConnected(kCentralScale); }));

    ASSERT_TRUE(bluez.crashDaemon(300));
    ASSERT_TRUE(bluez.waitForDaemon());
    ASSERT_TRUE(waitForCentral([this] { return central->state() == BleCentralState::PoweredOn; }));
    EXPECT_EQ(bluez.deviceName(kCentralScale), km72.peripheralName()) << "bluetoothd keeps the name a link read";

    // The run ends; the next one makes its central anew.
    central.reset(BleBackend::createCentral(nullptr));
    ASSERT_TRUE(waitForCentral([this] { return central->state() == BleCentralState::PoweredOn; }));
    QList<QPair<QString, BleAdvertisement>> reports;  // the peripheral's name, the advertisement
    QObject::connect(central.get(), &BleCentral::peripheralDiscovered, central.get(),
                     [&](BlePeripheral* p, const BleAdvertisement& ad, int) {
                         found = p;
                         reports.append({p->name(), ad});
                     });
    central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
    ASSERT_TRUE(bluez.switchScale(kCentralScale, true));
    ASSERT_TRUE(waitForCentral([&] { return !reports.isEmpty(); }));
    central->stopScan();
    EXPECT_EQ(bluez.deviceName(kCentralScale), advertised) << "its advertisement renamed it in bluetoothd";
    EXPECT_EQ(reports.first().first, km72.peripheralName());
    EXPECT_EQ(reports.first().second.localName, advertised);
}

// BlueZ keeps a scale it has connected to, and Qt reports every such device when a discovery
// starts, with the signal strength BlueZ last heard it with while any program discovered (none
// once every discovery has ended): that is no sighting. The scale is reported once it is heard.
class KeptScaleOverBluezTest : public QtCentralOverBluezTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(KeptScaleOverBluezTest, IsReportedOnlyOnceItIsHeard)
{
    const bool anotherProgramDiscovers = GetParam();
    const QString other = QStringLiteral("C8:FD:19:0D:0E:0F");
    // A scale heard in the other program's scan window is reported to the central at the next
    // one only, up to 10.24 s later: the case wants the reports, not the wait.
    ASSERT_TRUE(bluez.useQuickTiming());
    ASSERT_TRUE(bluez.otherProgramDiscovers(anotherProgramDiscovers));
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kCentralScale));
    ASSERT_TRUE(discover());
    ASSERT_NE(connectAndListen(), nullptr);
    QSignalSpy lost(central.get(), &BleCentral::peripheralDisconnected);
    ASSERT_TRUE(bluez.switchScale(kCentralScale, false));
    ASSERT_TRUE(waitForCentral([&] { return lost.count() == 1; }));
    ASSERT_TRUE(bluez.isRemembered(kCentralScale));

    // A scan: the kept scale comes first in Qt's reports, the other one only when heard.
    heardFrom.clear();
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86V"), other));
    central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
    ASSERT_TRUE(waitForCentral([&] { return heardFrom.contains(other); }));
    EXPECT_FALSE(heardFrom.contains(kCentralScale));

    ASSERT_TRUE(bluez.switchScale(kCentralScale, true));
    ASSERT_TRUE(waitForCentral([&] { return heardFrom.contains(kCentralScale); }));
    EXPECT_FALSE(heardFrom.value(kCentralScale).connected);
    ASSERT_TRUE(bluez.otherProgramDiscovers(false));
}

INSTANTIATE_TEST_SUITE_P(Others, KeptScaleOverBluezTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AnotherProgramDiscovers" : "NobodyElseDiscovers");
                         });

// Another program's discovery, without a filter, heard the scale before the central scanned and
// rests between its windows. The scale is reported as the scan starts, with what it advertised:
// from the report the central saw BlueZ make a moment ago, or at its next advertisement, as the
// central's filter joining the discovery makes BlueZ start its scan again.
TEST_F(QtCentralOverBluezTest, AScaleAnotherProgramHeardIsReportedAsTheScanStarts)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kCentralScale));
    ASSERT_TRUE(bluez.otherProgramDiscovers(true));
    ASSERT_TRUE(waitForCentral([this] { return bluez.scanPhase() == QLatin1String("resting"); }, 40000));

    central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
    ASSERT_TRUE(waitForCentral([&] { return heardFrom.contains(kCentralScale); }, 20000));
    const BleAdvertisement sent = SimulatedScaleModel::named(QStringLiteral("KM86W"))->advertisement(kCentralScale);
    EXPECT_EQ(heardFrom.value(kCentralScale).manufacturerData.value_or(QByteArray()).toHex(),
              sent.manufacturerData.value_or(QByteArray()).toHex());
    EXPECT_FALSE(heardFrom.value(kCentralScale).connected);
    ASSERT_TRUE(bluez.otherProgramDiscovers(false));
}

// BlueZ's properties do not say when a device was last heard: it keeps the signal strength for
// as long as any discovery runs, whenever it heard the device. A scale heard before this central
// was there (the app started while another program discovered) waits for its next report.
TEST_F(QtCentralOverBluezTest, AScaleHeardBeforeTheCentralWasThereWaitsForItsNextReport)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kCentralScale));
    central.reset();
    ASSERT_TRUE(bluez.otherProgramDiscovers(true));
    ASSERT_TRUE(waitForCentral([this] { return bluez.scanPhase() == QLatin1String("resting"); }, 40000));
    makeCentral();
    if (HasFatalFailure())
        return;

    central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
    ASSERT_TRUE(waitForCentral([&] { return heardFrom.contains(kCentralScale); }, 20000));
    EXPECT_EQ(bluez.scanPhase(), QStringLiteral("scanning")) << "reported before BlueZ heard it again";
    ASSERT_TRUE(bluez.otherProgramDiscovers(false));
}

// The power state holds across an adapter unplugged and plugged in again, and one plugged in
// only after the central was made; a scan then finds the scales again.
TEST_F(QtCentralOverBluezTest, ThePowerStateFollowsTheAdapterOutAndInAgain)
{
    QList<BleCentralState> states;
    QObject::connect(central.get(), &BleCentral::stateChanged, central.get(),
                     [&](BleCentralState s) { states.append(s); });
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kCentralScale));
    central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
    ASSERT_TRUE(bluez.removeAdapter());
    ASSERT_TRUE(waitForCentral([this] { return central->state() == BleCentralState::Unsupported; }));
    EXPECT_FALSE(central->isScanning());
    ASSERT_TRUE(bluez.addAdapter());
    ASSERT_TRUE(waitForCentral([this] { return central->state() == BleCentralState::PoweredOn; }));
    EXPECT_TRUE(discover()) << "a scan on the adapter plugged in again";
    central->stopScan();
    // Powered off and on again, it is followed as before.
    ASSERT_TRUE(bluez.setPowered(false));
    ASSERT_TRUE(waitForCentral([this] { return central->state() == BleCentralState::PoweredOff; }));
    ASSERT_TRUE(bluez.setPowered(true));
    ASSERT_TRUE(waitForCentral([this] { return central->state() == BleCentralState::PoweredOn; }));
    EXPECT_EQ(states, QList<BleCentralState>({BleCentralState::Unsupported, BleCentralState::PoweredOn,
                                              BleCentralState::PoweredOff, BleCentralState::PoweredOn}));

    // A central made while no adapter is there waits for one.
    ASSERT_TRUE(bluez.removeAdapter());
    std::unique_ptr<BleCentral> later(BleBackend::createCentral(nullptr));
    ASSERT_TRUE(waitForCentral([&] { return later->state() == BleCentralState::Unsupported; }));
    ASSERT_TRUE(bluez.addAdapter());
    ASSERT_TRUE(waitForCentral([&] { return later->state() == BleCentralState::PoweredOn; }));
}

// bluetoothd stops and starts again: the link it held is told lost at once and the scan ends,
// the state is Resetting while no daemon runs, and with the new one the central starts again
// from its power state, finding and connecting the scale it keeps.
TEST_F(QtCentralOverBluezTest, ADaemonThatRestartsEndsTheLinkAndIsUsedOnceBack)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kCentralScale));
    ASSERT_TRUE(discover());
    ASSERT_NE(connectAndListen(), nullptr);
    QList<BleCentralState> states;
    QObject::connect(central.get(), &BleCentral::stateChanged, central.get(),
                     [&](BleCentralState s) { states.append(s); });
    QSignalSpy lost(central.get(), &BleCentral::peripheralDisconnected);
    QSignalSpy failed(central.get(), &BleCentral::peripheralFailedToConnect);

    ASSERT_TRUE(bluez.crashDaemon(300));
    ASSERT_TRUE(waitForCentral([this] { return central->state() == BleCentralState::Resetting; }));
    EXPECT_EQ(lost.count(), 1) << "told at once, with no daemon to tell it";
    ASSERT_TRUE(bluez.waitForDaemon());
    ASSERT_TRUE(waitForCentral([this] { return central->state() == BleCentralState::PoweredOn; }));
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(states, QList<BleCentralState>({BleCentralState::Resetting, BleCentralState::PoweredOn}));
    EXPECT_TRUE(bluez.isRemembered(kCentralScale));

    found = nullptr;
    ASSERT_TRUE(discover()) << "a scan on the new daemon";
    EXPECT_NE(connectAndListen(), nullptr) << "a link through the new daemon";
}

// A Connect to a scale BlueZ keeps but that does not advertise waits, as BlueZ's does, and is
// made when the scale appears meanwhile; a second Connect meanwhile is refused and changes nothing.
TEST_F(QtCentralOverBluezTest, AConnectionAttemptWaitsForTheScaleToAppear)
{
    ASSERT_TRUE(bluez.setConnectTimeout(60000));
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kCentralScale));
    ASSERT_TRUE(discover());
    ASSERT_NE(connectAndListen(), nullptr);
    QSignalSpy connected(central.get(), &BleCentral::peripheralConnected);
    QSignalSpy failed(central.get(), &BleCentral::peripheralFailedToConnect);
    QSignalSpy lost(central.get(), &BleCentral::peripheralDisconnected);
    ASSERT_TRUE(bluez.switchScale(kCentralScale, false));
    ASSERT_TRUE(waitForCentral([&] { return lost.count() == 1; }));
    central->connectPeripheral(found);
    ASSERT_TRUE(waitForCentral([this] { return bluez.calls().filter(QStringLiteral("Device1.Connect")).size() == 2; }));

    // Another Connect on the bus is refused as BlueZ refuses it.
    QDBusMessage second = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"),
                                                         QStringLiteral("/org/bluez/hci0/dev_C8_FD_19_A1_B2_C3"),
                                                         QStringLiteral("org.bluez.Device1"), QStringLiteral("Connect"));
    const QDBusMessage refused = QDBusConnection::systemBus().call(second, QDBus::Block, 5000);
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.bluez.Error.Failed"));
    EXPECT_EQ(refused.errorMessage(), QStringLiteral("Operation already in progress"));

    ASSERT_TRUE(bluez.switchScale(kCentralScale, true));
    ASSERT_TRUE(waitForCentral([&] { return connected.count() == 1; }));
    EXPECT_EQ(failed.count(), 0);
}

// The central's own discovery ends when it stops scanning, also when Qt found another program
// discovering as it started and started one of its own once that program stopped.
TEST_F(QtCentralOverBluezTest, StoppingTheScanEndsItsDiscoveryWhateverOtherProgramsDid)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kCentralScale));
    ASSERT_TRUE(bluez.otherProgramDiscovers(true));
    ASSERT_TRUE(discover());
    ASSERT_TRUE(bluez.otherProgramDiscovers(false));
    EXPECT_TRUE(bluez.isDiscovering()) << "the central still scans";
    central->stopScan();
    EXPECT_TRUE(waitForCentral([this] { return !bluez.isDiscovering(); }, 20000));
}

// The link stops its scan and starts it again at once (a screen shown anew, Bluetooth on again).
// BlueZ answers a StopDiscovery once the controller has stopped and refuses the client's
// StartDiscovery meanwhile; the new scan runs all the same, finds the scale, and ends when
// stopped.
TEST_F(QtCentralOverBluezTest, AScanStartedAgainAtOnceAfterAStopFindsTheScale)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kCentralScale));
    ASSERT_TRUE(discover());
    for (int restart = 0; restart < 3; ++restart) {
        SCOPED_TRACE(restart);
        found = nullptr;
        central->stopScan();
        central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
        EXPECT_TRUE(waitForCentral([this] { return found != nullptr; }, 20000));
        EXPECT_TRUE(central->isScanning());
        EXPECT_TRUE(bluez.isDiscovering());
    }
    central->stopScan();
    EXPECT_TRUE(waitForCentral([this] { return !bluez.isDiscovering(); }, 20000));
}

// The link stops a scan as soon as the scan's start reports the scale it connects to. BlueZ
// refuses a StopDiscovery while the client's StartDiscovery waits for the controller; the
// discovery ends all the same once the start is done.
TEST_F(QtCentralOverBluezTest, AScanStoppedAsItStartsEndsItsDiscovery)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kCentralScale));
    for (int scan = 0; scan < 3; ++scan) {
        SCOPED_TRACE(scan);
        central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
        central->stopScan();
        EXPECT_TRUE(waitForCentral([this] { return bluez.discoveryCallsWaiting() == 0 && !bluez.isDiscovering(); }, 20000));
    }
}

// A link BlueZ holds for no link of the central's (an earlier run's) is reported as connected
// when a scan starts, and connecting to it takes it at once.
TEST_F(QtCentralOverBluezTest, ALinkBlueZHoldsIsReportedConnectedAndTaken)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM72"), kCentralScale));
    ASSERT_TRUE(discover());
    central->stopScan();
    const QDBusMessage connect = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), QStringLiteral("/org/bluez/hci0/dev_C8_FD_19_A1_B2_C3"),
        QStringLiteral("org.bluez.Device1"), QStringLiteral("Connect"));
    ASSERT_EQ(QDBusConnection::systemBus().call(connect, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitForCentral([this] { return bluez.isConnected(kCentralScale); }));

    heardFrom.clear();
    central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
    ASSERT_TRUE(waitForCentral([&] { return heardFrom.contains(kCentralScale); }));
    EXPECT_TRUE(heardFrom.value(kCentralScale).connected);

    QSignalSpy connected(central.get(), &BleCentral::peripheralConnected);
    central->stopScan();
    central->connectPeripheral(found);
    EXPECT_TRUE(waitForCentral([&] { return connected.count() == 1; }));
}

// A link BlueZ makes during a scan for an attempt nobody waits for any more is reported as soon
// as it is up.
TEST_F(QtCentralOverBluezTest, ALinkBlueZMakesForALeftAttemptIsReportedWhenItComesUp)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kCentralScale));
    ASSERT_TRUE(discover());
    central->stopScan();
    ASSERT_TRUE(bluez.setConnectTimeout(20000));
    ASSERT_TRUE(bluez.switchOffAtNextConnect(kCentralScale));
    const QDBusMessage connect = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), QStringLiteral("/org/bluez/hci0/dev_C8_FD_19_A1_B2_C3"),
        QStringLiteral("org.bluez.Device1"), QStringLiteral("Connect"));
    QDBusConnection::systemBus().asyncCall(connect);
    ASSERT_TRUE(waitForCentral([this] { return bluez.hasPendingConnect(kCentralScale); }));

    heardFrom.clear();
    central->scanForPeripherals({SimulatedScale::serviceUuid()}, true);
    ASSERT_TRUE(waitForCentral([this] { return bluez.isDiscovering(); }));
    EXPECT_FALSE(heardFrom.contains(kCentralScale)) << "asleep, and BlueZ holds no link yet";
    ASSERT_TRUE(bluez.switchScale(kCentralScale, true));
    ASSERT_TRUE(waitForCentral([&] { return heardFrom.value(kCentralScale).connected; }));
}

// Where others scan, devices come and go while the central asks bluetoothd for its objects: the
// answer is taken all the same, and the power state known.
TEST(CrowdedRoomOverBluezTest, ThePowerStateIsKnownWhileDevicesComeAndGo)
{
    if (!BluezStandIn::available())
        GTEST_SKIP() << "no dbus-daemon on this machine";
    BluezStandIn bluez;
    ASSERT_TRUE(bluez.start()) << bluez.report();
    ASSERT_TRUE(bluez.setPassersBy(true));
    BleBackend::setFactory(nullptr);
    std::unique_ptr<BleCentral> central(BleBackend::createCentral(nullptr));
    EXPECT_TRUE(waitForCentral([&] { return central->state() == BleCentralState::PoweredOn; }))
        << bluez.report();
}
