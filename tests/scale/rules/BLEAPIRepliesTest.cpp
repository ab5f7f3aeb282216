#include "ScaleLinkFixture.h"

#include "platform/foundation/Clock.h"
#include "scale/rules/QuenvarPeripheral.h"

#include "support/QtPrinters.h"

#include <QTimeZone>

namespace {

const QStringList kUser{"小明", "head.png", "1", "1990-05-01", "175", "1", "1", "3", "80", "95"};

class BLEAPIRepliesTest : public ScaleLinkFixture
{
protected:
    void SetUp() override
    {
        ScaleLinkFixture::SetUp();
        Clock::setFixed(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    }

    // Connects and waits for the greeting the scale sends first (none from weight-only scales).
    SimulatedScale* connectScale(const QString& model)
    {
        SimulatedScale* scale = addScale(model);
        connectTo(scale);
        QTest::qWait(20);
        listener->calls.clear();
        listener->data.clear();
        return scale;
    }

    bool waitForLine(const QString& line)
    {
        return waitFor([&] { return listener->calls.contains(line); });
    }
};

} // namespace

TEST_F(BLEAPIRepliesTest, ClassicWeighingLiveFramesThenTheScalesOwnComposition)
{
    SimulatedScale* scale = connectScale("KM72P");
    listener->onEvent = [&](int event) {
        if (event == 1)
            link->didSendUserInfo(kUser);
    };
    scale->weigh();
    ASSERT_TRUE(waitFor([&] { return listener->lastData(2).has_value(); }));

    EXPECT_EQ(listener->calls.mid(0, 4),
              QStringList({"GetBLEData 501", "GetBLEData 0 []", "GetBLEData 501", "GetBLEData 1 [512]"}));
    const QStringList reading = *listener->lastData(2);
    ASSERT_EQ(reading.size(), 11);
    EXPECT_EQ(reading[0], QStringLiteral("512"));
    EXPECT_EQ(reading[1], QStringLiteral("1"));
    EXPECT_EQ(reading[2], QStringLiteral("65.3"));
    EXPECT_EQ(scale->lastUser(), QList<int>({175, 34, 1}));
    EXPECT_EQ(link->scaleTypet(), 1);
    EXPECT_EQ(link->BLEData(), reading);
}

TEST_F(BLEAPIRepliesTest, Family11BabyStepsAnswerModesAndReportTheStep)
{
    SimulatedScale* scale = connectScale("KM72");
    link->baby1ButtonPressed();
    ASSERT_TRUE(waitFor([&] { return listener->lastData(602).has_value(); }));
    EXPECT_TRUE(listener->calls.contains("GetBLEData 511"));

    listener->onEvent = [&](int event) {
        if (event == 1)
            link->didSendUserInfo(kUser);
    };
    scale->weigh();
    ASSERT_TRUE(waitFor([&] { return listener->lastData(10).has_value(); }));
    const QStringList step = *listener->lastData(10);
    EXPECT_EQ(step.value(3), QStringLiteral("1.0"));
    EXPECT_EQ(step.value(4), QStringLiteral("0.0"));

    link->normalButtonPressed();
    ASSERT_TRUE(waitFor([&] { return listener->lastData(601).has_value(); }));
}

TEST_F(BLEAPIRepliesTest, ClassicStoredRecordsExchange)
{
    SimulatedScale* scale = addScale("KM72P");
    scale->addStoredRecord({61.2f, 0, 0, {}});
    scale->addStoredRecord({70.4f, 0, 0, {}});
    listener->onEvent = [&](int event) {
        if (event == 3)
            link->didSendOverForSavedData();
        if (event == 5 || event == 3)
            link->didSendUserInfoForSavedData(kUser);
        if (event == 4)
            link->didSendOverForSavedData();
    };
    connectTo(scale);
    ASSERT_TRUE(waitFor([&] { return scale->storedRecords().isEmpty(); })) << "records read and cleared";
    ASSERT_TRUE(waitFor([&] { return listener->lastData(4).has_value(); }));

    QStringList events;
    for (const QString& line : listener->calls) {
        const QString event = line.section(u' ', 1, 1);
        if (event == "3" || event == "4" || event == "5")
            events << event;
    }
    EXPECT_EQ(events, QStringList({"5", "3", "3", "4"}));
    EXPECT_EQ(listener->calls.filter("GetBLEData 3 [").value(0).section(u',', 2, 2), QStringLiteral("61.2"));
}

TEST_F(BLEAPIRepliesTest, Family12WeighingComputesTheComposition)
{
    SimulatedScale* scale = connectScale("KM86S");
    scale->weigh();
    ASSERT_TRUE(waitFor([&] { return listener->lastData(1).has_value(); }));
    EXPECT_EQ(listener->calls.first(), QStringLiteral("getBLEData12 0 [50]"));
    const QStringList reading = *listener->lastData(1);
    ASSERT_EQ(reading.size(), 14);
    EXPECT_EQ(reading.mid(0, 3), QStringList({"512.0", "18", "65.3"}));
    EXPECT_EQ(reading[8], QStringLiteral("1"));
    EXPECT_EQ(reading[13], QStringLiteral("486"));
    EXPECT_EQ(link->scaleTypet(), 4);
}

TEST_F(BLEAPIRepliesTest, Family15StoredRecordsAfterClockAndRequest)
{
    SimulatedScale* scale = addScale("KM86W");
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::systemTimeZone());
    scale->addStoredRecord({64.0f, 500, 480, base.addDays(1)});
    listener->onEvent = [&](int event) {
        if (event == 5) {
            link->didSend13ForControllNew(kUser);
            link->didSendDateForSavedDataNew(Clock::now(), base);
        }
        if (event == 6)
            link->didSendUserInfoForSavedDataNew(kUser);
    };
    connectTo(scale);
    ASSERT_TRUE(waitFor([&] { return listener->lastData(3).has_value(); }));
    const QStringList record = *listener->lastData(3);
    ASSERT_EQ(record.size(), 16);
    EXPECT_EQ(record.mid(0, 5), QStringList({"35", "16", "21", "1", "1"}));
    EXPECT_EQ(record.mid(5, 4), QStringList({"128", "81", "1", "0"})) << "86400 s, lowest byte first";
    EXPECT_EQ(link->scaleTypet(), 10);
}

TEST_F(BLEAPIRepliesTest, WeightOnlyScaleReportsStoredThenLiveWeights)
{
    SimulatedScale* scale = addScale("KM93R");
    scale->addStoredRecord({58.6f, 0, 0, {}});
    connectTo(scale);
    ASSERT_TRUE(waitForLine("GetBLEData20 2 [58.6]"));
    listener->calls.clear();
    scale->weigh();
    ASSERT_TRUE(waitForLine("GetBLEData20 1 [65.3]"));
    EXPECT_EQ(listener->calls, QStringList({"GetBLEData20 0 [58.6]", "GetBLEData20 -1 [58.6]", "GetBLEData20 -1 [58.6]",
                                            "GetBLEData20 1 [65.3]"}));
    EXPECT_EQ(link->scaleTypet(), 3);
}

// Three copies of a final frame of another family, as a scale may send them: one whose checksum
// fails changes neither the reading list nor the family, though the family announces itself as
// it does for every frame; one cut short is no reading but tells the family; one whose length
// byte counts otherwise is the reading.
TEST_F(BLEAPIRepliesTest, ACorruptFrameChangesNothingAndAWrongLengthByteIsRead)
{
    SimulatedScale* scale = connectScale("KM72P");
    link->BLEData() = QStringList{"512"};
    QList<int> familyAtAnnouncement;
    listener->onEvent = [&](int event) {
        if (event == 511)
            familyAtAnnouncement << link->scaleTypet();
    };
    const QByteArray finalOfFamily11 = SimulatedScaleFrames::classic(0x10, 0x11, 653, 2, 0);
    for (SimulatedScale::FrameFault fault :
         {SimulatedScale::FrameFault::BadChecksum, SimulatedScale::FrameFault::Truncated,
          SimulatedScale::FrameFault::WrongLength}) {
        scale->breakNextFrames(fault, 1);
        scale->sendRaw(finalOfFamily11);
    }
    ASSERT_TRUE(waitFor([&] { return listener->lastData(10).has_value(); }));
    EXPECT_EQ(listener->calls.mid(0, 3), QStringList({"GetBLEData 511", "GetBLEData 511", "GetBLEData 511"}));
    EXPECT_EQ(familyAtAnnouncement, QList<int>({1, 2, 2}));
    EXPECT_EQ(listener->lastData(10)->mid(0, 3), QStringList({"512", "17", "65.3"}));
    EXPECT_EQ(link->BLEData(), *listener->lastData(10));

    // A sound frame of a type the 0x15 family does not define tells the family, nothing more.
    listener->calls.clear();
    link->BLEData() = QStringList{"512"};
    EXPECT_EQ(link->didReceiveData({"51", "7", "21", "0", "0", "0", "79"}), -1);
    EXPECT_EQ(link->scaleTypet(), 10);
    EXPECT_EQ(link->BLEData(), QStringList({"512"}));
    EXPECT_TRUE(listener->calls.isEmpty());
}

TEST_F(BLEAPIRepliesTest, LowBatteryShowsOneAlertAtATime)
{
    SimulatedScale* scale = connectScale("KM72P");
    scale->sendLowBattery();
    scale->sendLowBattery();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts->shown.isEmpty(); }, 20000)) << "no alert";
    // And no second one meanwhile.
    QTest::qWait(30);
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown.first(), QStringLiteral("体重秤电量不足，请及时更换电池"));
    EXPECT_TRUE(listener->calls.isEmpty());

    alerts->visible = false;
    scale->sendLowBattery();
    ASSERT_TRUE(waitFor([&] { return alerts->shown.size() == 2; }));
}

TEST_F(BLEAPIRepliesTest, RepliesFromOtherCharacteristicsReachNobody)
{
    connectScale("KM72P");
    QuenvarPeripheral* p = link->currentPeripheral();
    // The wrapper only listens to the two reply characteristics.
    BleService* service = p->uartService();
    ASSERT_TRUE(service);
    BleCharacteristic* other = service->characteristic(QBluetoothUuid(quint16(0xFFE5)));
    ASSERT_TRUE(other);
    emit p->peripheral()->valueUpdated(other, QByteArray::fromHex("1205010018"), QString());
    emit p->peripheral()->valueUpdated(p->rxCharacteristic(), QByteArray::fromHex("1205010018"), QString());
    EXPECT_EQ(listener->calls, QStringList({"GetBLEData 501", "GetBLEData 5 []"}));
}
