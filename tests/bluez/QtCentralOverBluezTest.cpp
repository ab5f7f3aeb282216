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
            EXPECT_TRUE(waitForCentral([this] { return !bluez.isDiscovering(); }, 5000));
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
