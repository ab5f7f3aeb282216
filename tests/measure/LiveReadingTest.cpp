#include "ReadingIntakeFixture.h"

#include "platform/ble/SimulatedScaleFrames.h"
#include "platform/foundation/Clock.h"
#include "scale/rules/ScaleBodyComposition.h"
#include "scale/rules/StoreScaleUserSource.h"

#include <QTimeZone>

namespace {

// The clock frame of a 0x15/0x16 scale for the fixture's now: seconds since 2000-01-01 local.
QString clockFrame()
{
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::systemTimeZone());
    const quint32 seconds = quint32(base.secsTo(Clock::now()));
    QByteArray frame = QByteArray::fromHex("200815");
    for (int i = 0; i < 4; ++i)
        frame.append(char((seconds >> (8 * i)) & 0xFF));
    frame.append(char(SimulatedScaleFrames::checksum(frame)));
    return QString::fromLatin1(frame.toHex(' ').toUpper());
}

struct LiveCase
{
    const char* model;
    QStringList onConnect;  // what the app writes when the scale announces itself
    QStringList onWeighing; // what it writes during one weighing
    int slotCount;             // of the saved reading
    QString kind;           // the scale kind afterwards
    QByteArray finalFrame;  // the scale's final frame, sent again
};

} // namespace

// One weighing on each scale family: what the app writes to the scale, byte for byte, and one
// measurement of the person on the screen, saved with the result voice; the same final frame
// sent again saves nothing more.
TEST_F(ReadingIntakeFixture, OneWeighingPerFamilyWritesItsFramesAndSavesOnce)
{
    const QString info = ownerInfo();
    const std::vector<LiveCase> cases{
        {"KM86R",
         {"13 08 01 " + info + " EF", "1F 05 01 14 39"},
         {"11 08 01 " + info + " ED", "11 08 01 " + info + " ED", "11 08 01 " + info + " ED", "1F 05 01 10 35"},
         11, "0",
         SimulatedScaleFrames::classic(0x10, 0x01, 653, 2, 200, {200, 170, 8, 550, 15000, 34, 400, 3})},
        {"KM86S", {"13 05 12 01 2B", "1F 05 12 14 4A"}, {"1F 05 12 10 46"}, 14, "4",
         SimulatedScaleFrames::impedance(0x10, 0x12, 653, 1, 512, 486)},
        {"KM86W", {"13 09 15 01 10 00 00 00 42", clockFrame(), "22 04 15 3B"}, {"1F 05 15 10 49"}, 14, "10",
         SimulatedScaleFrames::impedance(0x10, 0x15, 653, 1, 512, 486)},
        {"KM93R", {}, {}, 11, "3", SimulatedScaleFrames::weightOnly(0x10, 0x20, 1, 653)},
        {"KM93P", {}, {}, 11, "7", SimulatedScaleFrames::weightOnly(0x10, 0x21, 1, 653)},
    };
    for (const LiveCase& c : cases) {
        SCOPED_TRACE(c.model);
        TearDown();
        SetUp();
        SimulatedScale* scale = connectScale(QString::fromLatin1(c.model));
        EXPECT_EQ(newFrames(scale), c.onConnect);

        scale->weigh();
        ASSERT_TRUE(waitForSaves(1));
        QTest::qWait(50);
        EXPECT_EQ(newFrames(scale), c.onWeighing);
        const RecordingHost::Save save = host->saves.first();
        EXPECT_EQ(save.values.size(), c.slotCount);
        EXPECT_EQ(save.values.value(2), QStringLiteral("65.3"));
        EXPECT_EQ(save.user.value("id"), owner.value("id"));
        EXPECT_TRUE(save.voice);
        EXPECT_FALSE(save.date.has_value());
        EXPECT_EQ(state._scale_type, c.kind);
        EXPECT_TRUE(link->BLEData().isEmpty()) << "the next frame starts a fresh reading";

        scale->sendRaw(c.finalFrame);
        QTest::qWait(100);
        EXPECT_EQ(host->saves.size(), 1);
    }
}

// Codes a scale does not define never send the previous reading down the road again.
TEST_F(ReadingIntakeFixture, UnknownEventCodesAreIgnored)
{
    SimulatedScale* scale = connectScale(QStringLiteral("KM86S"));
    scale->weigh();
    ASSERT_TRUE(waitForSaves(1));
    const QStringList reading = host->saves.first().values;
    QTest::qWait(50);
    const int before = int(writtenFrames(scale).size());

    WeighingState::finalReadingCount() = 0;  // as after a new weighing began
    for (int code : {7, 8, 11, 99}) {
        intake->getBLEData12(reading, code);
        intake->getBLEData12New(reading, code);
        intake->GetBLEData(reading, code);
        intake->GetBLEData20(QStringList{"65.3"}, code);
    }
    TestUi::settle();
    EXPECT_EQ(host->saves.size(), 1);
    EXPECT_EQ(writtenFrames(scale).size(), before);
}

// With the decimal flag the weight counts hundredths: it is divided first and the composition is
// computed from the divided weight, not from the ten times heavier one the link assumed.
TEST_F(ReadingIntakeFixture, DecimalFlagDividesTheWeightBeforeTheComposition)
{
    SimulatedScale* scale = connectScale(QStringLiteral("KM86W"), [](SimulatedScale* s) {
        s->setTwoDecimals(true);
        s->setWeight(65.23f);
    });
    ASSERT_TRUE(waitFor([&] { return state._decimalDigitFlag == 1; }));
    scale->weigh();
    ASSERT_TRUE(waitForSaves(1));
    const QStringList values = host->saves.first().values;
    EXPECT_EQ(values.value(2), QStringLiteral("65.229996"));

    // What the link computes for the person on the screen, at the true weight and at the weight
    // it took from the frame.
    const ScaleBodyComposition composition(std::make_shared<StoreScaleUserSource>());
    EXPECT_EQ(values.mid(3, 10), composition.slotsFor(65.23f, 512, 486).mid(0, 10));
    EXPECT_NE(values.mid(3, 10), composition.slotsFor(652.3f, 512, 486).mid(0, 10));
    EXPECT_NE(values.value(3), QStringLiteral("0"));
}
