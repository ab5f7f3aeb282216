#include "platform/ble/BleCharacteristic.h"
#include "platform/ble/BleService.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedBlePeripheral.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/ble/SimulatedScaleFrames.h"

#include "support/QtPrinters.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool waitFor(const std::function<bool()>& predicate)
{
    return QTest::qWaitFor(predicate, 20000);
}

// A central with one scale, connected, its reply characteristics switched on; collects replies.
class ConnectedScale
{
public:
    explicit ConnectedScale(const QString& model)
    {
        scale = new SimulatedScale(*SimulatedScaleModel::named(model));
        peripheral = central.addScale(scale);
        QObject::connect(peripheral, &BlePeripheral::valueUpdated,
                         [this](BleCharacteristic* c, const QByteArray& v, const QString&) {
                             replies << v.toHex(' ').toUpper();
                             channels << c->uuid();
                         });
        EXPECT_TRUE(waitFor([&] { return central.state() == BleCentralState::PoweredOn; }));
        link();
    }

    // Connects, discovers the scale's characteristics and switches its replies on.
    void link()
    {
        central.connectPeripheral(peripheral);
        EXPECT_TRUE(waitFor([&] { return scale->isConnected(); }));
        peripheral->discoverServices({SimulatedScale::serviceUuid()});
        EXPECT_TRUE(waitFor([&] { return !peripheral->services().isEmpty(); }));
        service = peripheral->services().first();
        peripheral->discoverCharacteristics(service, {});
        EXPECT_TRUE(waitFor([&] { return !service->characteristics().isEmpty(); }));
        peripheral->setNotifyValue(true, service->characteristic(SimulatedScale::storedReplyUuid()));
        peripheral->setNotifyValue(true, service->characteristic(SimulatedScale::replyUuid()));
    }

    void write(const char* hex, bool stored = false)
    {
        BleCharacteristic* c = service->characteristic(stored ? SimulatedScale::storedCommandUuid()
                                                              : SimulatedScale::commandUuid());
        peripheral->writeValue(QByteArray::fromHex(hex), c,
                               stored ? BleWriteType::WithResponse : BleWriteType::WithoutResponse);
    }

    bool waitForReplies(int count) { return waitFor([&] { return replies.size() >= count; }); }

    SimulatedBleCentral central;
    SimulatedScale* scale = nullptr;
    SimulatedBlePeripheral* peripheral = nullptr;
    BleService* service = nullptr;
    QStringList replies;
    QList<QBluetoothUuid> channels;
};

} // namespace

TEST(SimulatedBleCentralTest, StartsUndeterminedAndScansOnlyWhenPoweredOn)
{
    SimulatedBleCentral central(nullptr, BleCentralState::PoweredOff);
    QSignalSpy states(&central, &BleCentral::stateChanged);
    EXPECT_EQ(central.state(), BleCentralState::Unknown);
    central.scanForPeripherals({}, true);
    EXPECT_FALSE(central.isScanning());
    ASSERT_TRUE(states.wait(20000));
    EXPECT_EQ(central.state(), BleCentralState::PoweredOff);

    central.setPowerState(BleCentralState::PoweredOn);
    central.scanForPeripherals({}, true);
    EXPECT_TRUE(central.isScanning());
}

TEST(SimulatedBleCentralTest, ReportsEveryAdvertisementOnlyWithDuplicatesAllowed)
{
    SimulatedBleCentral central;
    central.addScale(new SimulatedScale(*SimulatedScaleModel::named("KM86W")));
    ASSERT_TRUE(waitFor([&] { return central.state() == BleCentralState::PoweredOn; }));
    QSignalSpy seen(&central, &BleCentral::peripheralDiscovered);

    central.scanForPeripherals({QBluetoothUuid(quint16(0xFFE0))}, false);
    central.advertiseNow();
    central.advertiseNow();
    EXPECT_EQ(seen.size(), 1);

    central.scanForPeripherals({QBluetoothUuid(quint16(0xFFE0))}, true);
    central.advertiseNow();
    central.advertiseNow();
    EXPECT_EQ(seen.size(), 3);

    central.scanForPeripherals({QBluetoothUuid(quint16(0x180D))}, true);
    central.advertiseNow();
    EXPECT_EQ(seen.size(), 3) << "filtered by service";
}

TEST(SimulatedBleCentralTest, CancellingAPendingConnectionReportsADisconnection)
{
    SimulatedBleCentral central;
    auto* scale = new SimulatedScale(*SimulatedScaleModel::named("KM72P"));
    BlePeripheral* p = central.addScale(scale);
    ASSERT_TRUE(waitFor([&] { return central.state() == BleCentralState::PoweredOn; }));
    QSignalSpy connected(&central, &BleCentral::peripheralConnected);
    QSignalSpy disconnected(&central, &BleCentral::peripheralDisconnected);

    central.connectPeripheral(p);
    central.cancelPeripheralConnection(p);
    ASSERT_TRUE(disconnected.wait(20000));
    QTest::qWait(10);
    EXPECT_TRUE(connected.isEmpty());
    EXPECT_FALSE(scale->isConnected());

    central.cancelPeripheralConnection(p);  // neither connected nor connecting: nothing
    QTest::qWait(10);
    EXPECT_EQ(disconnected.size(), 1);
}

TEST(SimulatedScaleTest, WritesNeedTheCharacteristicsWriteProperty)
{
    ConnectedScale s("KM72P");
    BleCharacteristic* stored = s.service->characteristic(SimulatedScale::storedCommandUuid());
    s.peripheral->writeValue(QByteArray::fromHex("2204153b"), stored, BleWriteType::WithoutResponse);
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.peripheral->refusedWrites() >= 1; }, 20000));
    QTest::qWait(10);
    EXPECT_EQ(s.peripheral->refusedWrites(), 1);
    EXPECT_TRUE(s.scale->writes().isEmpty());
}

TEST(SimulatedScaleTest, ClassicScaleGreetsWeighsAndAnswersTheUser)
{
    ConnectedScale s("KM72P");
    ASSERT_TRUE(s.waitForReplies(1));
    EXPECT_EQ(s.replies.first(), QStringLiteral("12 05 01 00 18"));

    s.scale->weigh();
    ASSERT_TRUE(s.waitForReplies(5));
    EXPECT_EQ(s.replies.at(1).left(17), QStringLiteral("10 14 01 00 00 00"));
    EXPECT_EQ(s.replies.at(4).left(23), QStringLiteral("10 14 01 02 8D 01 02 00"));
    QTest::qWait(20);
    EXPECT_EQ(s.replies.size(), 5) << "the final reading waits for the user";

    s.write("110801af1e0101e9");
    ASSERT_TRUE(s.waitForReplies(6));
    const QByteArray final = QByteArray::fromHex(s.replies.at(5).toLatin1().replace(' ', ""));
    ASSERT_EQ(final.size(), 20);
    EXPECT_EQ(quint8(final.at(5)), 2);
    EXPECT_EQ(quint8(final.back()), SimulatedScaleFrames::checksum(final.left(19)));
}

TEST(SimulatedScaleTest, Family15AnswersClockAndSendsRecordsOnTheStoredChannel)
{
    ConnectedScale s("KM86W");
    s.scale->addStoredRecord({64.0f, 500, 480, QDateTime::currentDateTime()});
    ASSERT_TRUE(s.waitForReplies(1));
    s.write("2008158051010000f", true);  // garbled: the scale ignores it
    s.write("200815805101000f", true);
    ASSERT_TRUE(s.waitForReplies(2));
    EXPECT_EQ(s.replies.at(1), QStringLiteral("21 05 15 00 3B"));
    s.write("2204153b", true);
    ASSERT_TRUE(s.waitForReplies(3));
    EXPECT_TRUE(s.replies.at(2).startsWith("23 10 15 01 01"));
    EXPECT_EQ(s.channels.at(2), SimulatedScale::storedReplyUuid());
}

TEST(SimulatedScaleTest, BreaksExactlyTheFramesItIsToldTo)
{
    ConnectedScale s("KM93R");
    const QByteArray frame = SimulatedScaleFrames::weightOnly(0x10, 0x20, 1, 653);
    s.scale->breakNextFrames(SimulatedScale::FrameFault::BadChecksum, 1);
    s.scale->sendRaw(frame);
    s.scale->breakNextFrames(SimulatedScale::FrameFault::WrongLength, 1);
    s.scale->sendRaw(frame);
    s.scale->breakNextFrames(SimulatedScale::FrameFault::Truncated, 1);
    s.scale->sendRaw(frame);
    s.scale->sendRaw(frame);
    ASSERT_TRUE(s.waitForReplies(4));
    EXPECT_EQ(s.replies.at(0), QStringLiteral("10 01 20 02 8D C1"));
    EXPECT_EQ(s.replies.at(1), QStringLiteral("10 01 20 02 8D 00 C0"));
    EXPECT_EQ(s.replies.at(2), QStringLiteral("10 01 20"));
    EXPECT_EQ(s.replies.at(3), QStringLiteral("10 01 20 02 8D C0"));
}

// Like a real scale, the simulated one switches itself off once nobody has stood on it for a
// while: it drops its link and no longer advertises. Before its first link it stays on, as if
// just stepped on; a step wakes it, and it weighs as soon as the next link is up.
TEST(SimulatedScaleTest, SleepsWhenNobodyStandsOnItAndWakesWhenSteppedOn)
{
    SimulatedBleCentral central;
    central.setAdvertisingInterval(20);
    auto* scale = new SimulatedScale(*SimulatedScaleModel::named("KM86S"));
    scale->setSleepDelay(60);
    SimulatedBlePeripheral* peripheral = central.addScale(scale);
    ASSERT_TRUE(waitFor([&] { return central.state() == BleCentralState::PoweredOn; }));
    QSignalSpy seen(&central, &BleCentral::peripheralDiscovered);
    QSignalSpy lost(&central, &BleCentral::peripheralDisconnected);
    central.scanForPeripherals({}, true);
    ASSERT_TRUE(waitFor([&] { return seen.size() >= 6; })) << "on for longer than it sleeps after, never linked";
    EXPECT_TRUE(scale->isAwake());

    // Linked once, then nobody on it: it goes off and takes its link with it.
    central.stopScan();
    central.connectPeripheral(peripheral);
    ASSERT_TRUE(waitFor([&] { return scale->isConnected(); }));
    ASSERT_TRUE(waitFor([&] { return lost.size() == 1 && !scale->isAwake(); }));
    seen.clear();
    central.scanForPeripherals({}, true);
    central.advertiseNow();
    EXPECT_TRUE(seen.isEmpty()) << "asleep, it does not advertise";

    // A step wakes it: it is heard, linked, and weighs once it has answered the request for
    // its stored readings.
    QList<QByteArray> replies;
    QObject::connect(peripheral, &BlePeripheral::valueUpdated,
                     [&](BleCharacteristic*, const QByteArray& value, const QString&) { replies << value; });
    scale->stepOn();
    ASSERT_TRUE(waitFor([&] { return !seen.isEmpty(); }));
    central.stopScan();
    central.connectPeripheral(peripheral);
    ASSERT_TRUE(waitFor([&] { return scale->isConnected(); }));
    peripheral->discoverServices({SimulatedScale::serviceUuid()});
    ASSERT_TRUE(waitFor([&] { return !peripheral->services().isEmpty(); }));
    BleService* service = peripheral->services().first();
    peripheral->discoverCharacteristics(service, {});
    ASSERT_TRUE(waitFor([&] { return !service->characteristics().isEmpty(); }));
    peripheral->setNotifyValue(true, service->characteristic(SimulatedScale::replyUuid()));
    ASSERT_TRUE(waitFor([&] { return !replies.isEmpty(); })) << "the greeting";
    peripheral->writeValue(QByteArray::fromHex("130512012b"), service->characteristic(SimulatedScale::commandUuid()),
                           BleWriteType::WithoutResponse);
    ASSERT_TRUE(waitFor([&] {
        return std::any_of(replies.cbegin(), replies.cend(),
                           [](const QByteArray& r) { return r.size() == 11 && quint8(r.at(5)) == 1; });
    })) << "the weighing of the step";
}

// Nobody steps off a scale in the middle of its reading: however slowly its frames go out, a
// weighing is sent whole, and the time to switch off runs from its last frame.
TEST(SimulatedScaleTest, SendsAWholeWeighingBeforeItsTimeToSwitchOffRuns)
{
    ConnectedScale s("KM86S");
    ASSERT_TRUE(s.waitForReplies(1)) << "the greeting";
    QSignalSpy lost(&s.central, &BleCentral::peripheralDisconnected);
    QSignalSpy weighed(s.scale, &SimulatedScale::weighingSent);
    s.scale->setFrameInterval(60);
    s.scale->setSleepDelay(20);
    s.scale->weigh();
    ASSERT_TRUE(waitFor([&] { return !s.scale->isAwake(); }));
    ASSERT_EQ(s.replies.size(), 3) << "the greeting, the zero frame and the reading";
    const QByteArray reading = QByteArray::fromHex(s.replies.last().toLatin1().replace(' ', ""));
    EXPECT_EQ(quint8(reading.at(5)), 1);
    EXPECT_EQ(weighed.size(), 1);
    EXPECT_TRUE(waitFor([&] { return lost.size() == 1; })) << "asleep, it drops its link";
}

// A step no link takes before the scale switches itself off again is measured all the same, as
// a reading taken while no phone was near: the next link hands it over when the app asks for the
// stored readings, and a step waiting meanwhile is weighed once they are taken off the scale.
TEST(SimulatedScaleTest, AStepNoLinkTookComesWithTheStoredReadingsOfTheNextLink)
{
    ConnectedScale s("KM86S");
    ASSERT_TRUE(s.waitForReplies(1)) << "the greeting";
    s.scale->setSleepDelay(20);
    ASSERT_TRUE(waitFor([&] { return !s.scale->isAwake(); }));
    s.scale->setWeight(63.4f);
    const QDateTime stepped = QDateTime::currentDateTime().addSecs(-90);
    s.scale->stepOn(stepped);
    EXPECT_TRUE(s.scale->isAwake());
    ASSERT_TRUE(waitFor([&] { return !s.scale->isAwake(); })) << "no link took the step";
    ASSERT_EQ(s.scale->storedRecords().size(), 1);
    EXPECT_FLOAT_EQ(s.scale->storedRecords().first().weight, 63.4f);
    EXPECT_EQ(s.scale->storedRecords().first().time, stepped) << "dated when stepped on, not when it fell asleep";

    // Stepped on again, and stays on it until the app has found the scale.
    s.scale->setSleepDelay(-1);
    s.scale->setWeight(64.1f);
    s.scale->stepOn();
    s.replies.clear();
    s.link();
    ASSERT_TRUE(s.waitForReplies(1)) << "the greeting";
    s.write("130512012b");
    ASSERT_TRUE(s.waitForReplies(2));
    EXPECT_TRUE(s.replies.at(1).startsWith(QStringLiteral("14 0B 12 02 7A 01"))) << "the first step, stored";
    s.write("1f0512144a");
    ASSERT_TRUE(s.waitForReplies(4));
    EXPECT_TRUE(s.replies.at(3).startsWith(QStringLiteral("10 0B 12 02 81 01"))) << "the second step, weighed";
    EXPECT_TRUE(s.scale->storedRecords().isEmpty());
}
