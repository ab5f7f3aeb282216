#include "ScaleTestDoubles.h"

#include "body/QuenvarScaleAlgorithm.h"
#include "platform/foundation/Clock.h"
#include "scale/rules/ScaleReplyParser.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Sets the length byte (unless the family keeps its state there) and appends the checksum.
QStringList sealed(QList<int> bytes, bool lengthByte = true)
{
    if (lengthByte)
        bytes[1] = int(bytes.size()) + 1;
    int sum = 0;
    for (int b : bytes)
        sum += b;
    bytes << (sum & 0xFF);
    QStringList texts;
    for (int b : bytes)
        texts << QString::number(b);
    return texts;
}

// 20-byte frame of the 0x01/0x11 families.
QStringList classic(int type, int family, int weightTenths, int state, int bytes6And7)
{
    return sealed({type, 0, family, weightTenths >> 8, weightTenths & 0xFF, state, bytes6And7 >> 8, bytes6And7 & 0xFF,
                   0, 182, 9, 0x02, 0x0C, 0x3A, 0x98, 33, 0x01, 0xF4, 28});
}

QStringList impedance(int type, int family, int weightTenths, int state, int first, int second)
{
    return sealed({type, 0, family, weightTenths >> 8, weightTenths & 0xFF, state, first >> 8, first & 0xFF,
                   second >> 8, second & 0xFF});
}

QStringList weightOnly(int type, int state, int family, int weightTenths)
{
    return sealed({type, state, family, weightTenths >> 8, weightTenths & 0xFF}, false);
}

QString line(const ScaleListenerEvent& e)
{
    const char* calls[] = {"GetBLEData", "GetBLEData20", "getBLEData12", "getBLEData12New"};
    QString text = QString::fromLatin1(calls[int(e.call)]) + u' ' + QString::number(e.event);
    if (e.data)
        text += QStringLiteral(" [") + e.data->join(u',') + u']';
    return text;
}

QStringList lines(const ScaleReplyOutcome& outcome)
{
    QStringList result;
    for (const ScaleListenerEvent& e : outcome.events)
        result << line(e);
    return result;
}

class ScaleReplyParserTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::setFixed(QDateTime(QDate(2024, 6, 1), QTime(9, 0))); }

    ScaleReplyOutcome parse(const QStringList& frame, const QStringList& list = {})
    {
        return parser.parse(frame, list);
    }

    std::shared_ptr<FakeScaleUsers> users = std::make_shared<FakeScaleUsers>();
    ScaleBodyComposition composition{users};
    ScaleReplyParser parser{composition};
};

const QString kFinal0x01 = QStringLiteral("1,65.3,0.0,18.2,9,52.4,1500.0,33,50.0,28");

} // namespace

TEST_F(ScaleReplyParserTest, FamilyByteSetsTheScaleType)
{
    struct Case { int family; QStringList frame; int scaleTypet; };
    const Case cases[] = {
        {0x01, classic(0x10, 0x01, 0, 0, 0), 1},     {0x11, classic(0x10, 0x11, 0, 0, 0), 2},
        {0x20, weightOnly(0x10, 0, 0x20, 0), 3},     {0x12, impedance(0x10, 0x12, 0, 0, 0, 0), 4},
        {0x21, weightOnly(0x10, 0, 0x21, 0), 7},     {0x15, impedance(0x10, 0x15, 0, 0, 0, 0), 10},
        {0x16, impedance(0x10, 0x16, 0, 0, 0, 0), 11},
    };
    for (const Case& c : cases) {
        const ScaleReplyOutcome out = parse(c.frame);
        EXPECT_EQ(out.kind, ScaleReplyOutcome::Kind::Parsed) << c.family;
        EXPECT_EQ(out.scaleTypet, c.scaleTypet) << c.family;
    }
    EXPECT_EQ(parse(sealed({0x10, 0, 0x13, 0})).kind, ScaleReplyOutcome::Kind::Dropped);
    EXPECT_EQ(parse(sealed({0x01, 0, 0x81, 0})).kind, ScaleReplyOutcome::Kind::LowBattery);
}

TEST_F(ScaleReplyParserTest, ClassicLiveFramesKeepTheImpedanceForTheFinalReading)
{
    ScaleReplyOutcome live = parse(classic(0x10, 0x01, 320, 1, 500));
    EXPECT_EQ(lines(live), QStringList({"GetBLEData 501", "GetBLEData 1 [500]"}));
    live = parse(classic(0x10, 0x01, 653, 1, 512), live.readingList);
    EXPECT_EQ(lines(live), QStringList({"GetBLEData 501", "GetBLEData 1 [512]"}));

    const ScaleReplyOutcome final = parse(classic(0x10, 0x01, 653, 2, 0), live.readingList);
    EXPECT_EQ(lines(final), QStringList({"GetBLEData 501", "GetBLEData 2 [512," + kFinal0x01 + "]"}));
    ASSERT_EQ(final.readingList.size(), 11);
    EXPECT_EQ(final.result, 2);

    // A live frame after a reading changes only slot 0.
    const ScaleReplyOutcome again = parse(classic(0x10, 0x01, 653, 1, 498), final.readingList);
    EXPECT_EQ(again.readingList.mid(1), final.readingList.mid(1));
    EXPECT_EQ(again.readingList.first(), QStringLiteral("498"));
}

// One parser reads a household's weighings one after another: each reading carries its own
// weight, also where one weight's text takes the place another's had.
TEST_F(ScaleReplyParserTest, ReadingsOneAfterAnotherCarryTheirOwnValues)
{
    struct Case {
        QStringList frame;
        QString weight;
    };
    const Case cases[] = {
        {classic(0x10, 0x01, 653, 2, 0), "65.3"},     {classic(0x10, 0x11, 909, 2, 0), "90.9"},
        {classic(0x10, 0x01, 653, 2, 0), "65.3"},     {weightOnly(0x11, 1, 0x20, 909), "90.9"},
        {classic(0x10, 0x01, 1165, 2, 0), "116.5"},   {weightOnly(0x11, 1, 0x20, 653), "65.3"},
        {impedance(0x10, 0x15, 909, 2, 512, 486), "90.9"},
    };
    for (const Case& c : cases) {
        const ScaleReplyOutcome out = parse(c.frame);
        ASSERT_EQ(out.kind, ScaleReplyOutcome::Kind::Parsed) << c.weight.toStdString();
        const int slot = out.readingList.size() == 1 ? 0 : 2;
        EXPECT_EQ(out.readingList.value(slot), c.weight);
    }
}

TEST_F(ScaleReplyParserTest, Family11DeliversTheFinalReadingAsEvent10)
{
    const ScaleReplyOutcome live = parse(classic(0x10, 0x11, 653, 1, 512));
    const ScaleReplyOutcome final = parse(classic(0x10, 0x11, 653, 2, 0), live.readingList);
    ASSERT_EQ(final.events.size(), 2);
    EXPECT_EQ(line(final.events[0]), QStringLiteral("GetBLEData 511"));
    EXPECT_EQ(final.events[1].event, 10);
    EXPECT_EQ(final.events[1].data->value(1), QStringLiteral("17"));
}

TEST_F(ScaleReplyParserTest, ClassicStateAndStoredRecordEvents)
{
    const QStringList earlier{"512", "x", "x"};
    struct Case { const char* what; QStringList frame; int event; QString slot0; int slotCount; };
    const Case cases[] = {
        {"0x01 nothing on the scale", classic(0x10, 0x01, 0, 0, 0), 0, QString(), 0},
        {"0x11 nothing on the scale", classic(0x10, 0x11, 0, 0, 0), 0, "500", 1},
        {"0x01 stored record, state 2", classic(0x14, 0x01, 653, 2, 182), 3, "512", 11},
        {"0x01 stored record, state 0", classic(0x14, 0x01, 0, 0, 0), 4, "512", 11},
        {"0x01 stored record, state 1 is a live frame", classic(0x14, 0x01, 653, 1, 499), 1, "499", 3},
        {"0x11 stored record, state 1", classic(0x14, 0x11, 653, 1, 182), 3, "500", 11},
        {"0x11 stored record, state 0", classic(0x14, 0x11, 0, 0, 0), 4, "512", 11},
    };
    for (const Case& c : cases) {
        const ScaleReplyOutcome out = parse(c.frame, earlier);
        ASSERT_EQ(out.events.size(), 2) << c.what;
        EXPECT_EQ(out.events[1].event, c.event) << c.what;
        EXPECT_EQ(out.readingList.size(), c.slotCount) << c.what;
        EXPECT_EQ(out.readingList.value(0), c.slot0) << c.what;
    }
}

TEST_F(ScaleReplyParserTest, FinalReadingWithoutLiveFrameKeepsEverySlotInPlace)
{
    const ScaleReplyOutcome out = parse(classic(0x10, 0x01, 653, 2, 0));
    EXPECT_EQ(out.readingList.join(u','), "500," + kFinal0x01);
    EXPECT_EQ(out.readingList.value(2), QStringLiteral("65.3"));
}

TEST_F(ScaleReplyParserTest, SoundFramesNoParserReadsOnlySetTheFamily)
{
    // Each frame has a correct length byte and checksum, but a state, size or type its family's
    // parser does not read: it sets the scale type, the 0x01/0x11 families announce themselves,
    // and nothing else is delivered or changed.
    const QStringList before{"512"};
    struct Case { const char* what; QStringList frame; int scaleTypet; QStringList events; };
    const Case cases[] = {
        {"0x01 state 3", classic(0x10, 0x01, 653, 3, 0), 1, {"GetBLEData 501"}},
        {"0x11 state 10", classic(0x10, 0x11, 653, 10, 0), 2, {"GetBLEData 511"}},
        {"0x11 state 5", classic(0x10, 0x11, 653, 5, 0), 2, {"GetBLEData 511"}},
        {"0x01 stored record, state 4", classic(0x14, 0x01, 653, 4, 0), 1, {"GetBLEData 501"}},
        {"0x01 eight bytes", sealed({0x10, 0, 0x01, 0x02, 0x8D, 1, 0x01}), 1, {"GetBLEData 501"}},
        {"0x01 mode answer", sealed({0x16, 0, 0x01, 1}), 1, {"GetBLEData 501"}},
        {"0x11 mode answer 4", sealed({0x16, 0, 0x11, 4}), 2, {"GetBLEData 511"}},
        {"0x12 state 3", impedance(0x10, 0x12, 653, 3, 512, 480), 4, {}},
        {"0x12 short, not an acknowledgement", sealed({0x13, 0, 0x12, 0, 0, 0, 0, 0, 0, 0, 0}), 4, {}},
        {"0x15 state 6", impedance(0x10, 0x15, 653, 6, 512, 480), 10, {}},
        {"0x15 unknown type", sealed({0x33, 0, 0x15, 0, 0, 0}), 10, {}},
        {"0x15 measurement of five bytes", {"16", "5", "21", "0", "42"}, 10, {}},
        {"0x15 measurement of eight bytes", sealed({0x10, 0, 0x15, 0x02, 0x8D, 1, 0x02}), 10, {}},
        {"0x16 record too short for its fields", sealed({0x23, 0, 0x16, 1, 1, 0x80, 0x51}), 11, {}},
    };
    for (const Case& c : cases) {
        const ScaleReplyOutcome out = parse(c.frame, before);
        EXPECT_EQ(out.kind, ScaleReplyOutcome::Kind::Unread) << c.what;
        EXPECT_EQ(out.scaleTypet, c.scaleTypet) << c.what;
        EXPECT_EQ(lines(out), c.events) << c.what;
        EXPECT_EQ(out.readingList, before) << c.what;
        EXPECT_EQ(out.result, -1) << c.what;
    }
}

TEST_F(ScaleReplyParserTest, ShortClassicFramesByType)
{
    const QStringList list{"512"};
    EXPECT_EQ(lines(parse(sealed({0x12, 0, 0x01, 0}), list)), QStringList({"GetBLEData 501", "GetBLEData 5 [512]"}));
    EXPECT_EQ(lines(parse(sealed({0x16, 0, 0x11, 1}), list)), QStringList({"GetBLEData 511", "GetBLEData 601 [512]"}));
    EXPECT_EQ(lines(parse(sealed({0x16, 0, 0x11, 3}), list)), QStringList({"GetBLEData 511", "GetBLEData 603 [512]"}));
}

TEST_F(ScaleReplyParserTest, WeightOnlyFrames)
{
    const QStringList last{"64.8"};
    EXPECT_EQ(lines(parse(weightOnly(0x10, 0, 0x20, 0), last)), QStringList({"GetBLEData20 0 [64.8]"}));
    EXPECT_EQ(lines(parse(weightOnly(0x10, 2, 0x20, 300), last)), QStringList({"GetBLEData20 -1 [64.8]"}));
    EXPECT_EQ(lines(parse(weightOnly(0x10, 1, 0x21, 653), last)), QStringList({"GetBLEData20 1 [65.3]"}));
    EXPECT_EQ(lines(parse(weightOnly(0x11, 1, 0x20, 653), last)), QStringList({"GetBLEData20 2 [65.3]"}));
    QStringList seven = weightOnly(0x10, 1, 0x20, 653);
    seven.insert(5, QStringLiteral("0"));
    EXPECT_EQ(parse(seven, last).kind, ScaleReplyOutcome::Kind::Unread);
    EXPECT_TRUE(parse(seven, last).events.isEmpty());
}

TEST_F(ScaleReplyParserTest, ImpedanceReadingCarriesTheComputedComposition)
{
    const QVariantMap expected = QuenvarScaleAlgorithm().getMeasurementDataWithWeight(
        65.3f, 512, 512, {{"height", "175"}, {"sex", "1"}, {"age", "34"}, {"waistline", "80"}, {"hip", "95"}});
    for (int family : {0x12, 0x15, 0x16}) {
        const ScaleReplyOutcome out = parse(impedance(0x10, family, 653, 1, 512, 480));
        ASSERT_EQ(out.readingList.size(), 14) << family;
        const QStringList& r = out.readingList;
        EXPECT_EQ(r.mid(0, 3), QStringList({"512.0", QString::number(family), "65.3"}));
        EXPECT_EQ(r[3], expected["bodyFat"].toString());
        EXPECT_EQ(r[4], expected["subfat"].toString());
        EXPECT_EQ(r[6], expected["water"].toString());
        EXPECT_EQ(r[7], expected["bmr"].toString());
        EXPECT_EQ(r[8], QStringLiteral("1"));
        EXPECT_EQ(r[9], expected["skeletalMuscle"].toString());
        EXPECT_EQ(r[10], expected["bone"].toString());
        EXPECT_EQ(r[11], expected["protein"].toString());
        EXPECT_EQ(r[12], expected["lbm"].toString());
        EXPECT_EQ(r[13], QStringLiteral("480"));
        EXPECT_EQ(out.events.first().call,
                  family == 0x12 ? ScaleListenerCall::getBLEData12 : ScaleListenerCall::getBLEData12New);
        EXPECT_EQ(out.events.first().event, 1);
    }
}

TEST_F(ScaleReplyParserTest, CompositionGate)
{
    struct Case { const char* what; int weightTenths; const char* birthday; int impedance; const char* usertype; bool computed; };
    const Case cases[] = {
        {"all at their lowest", 250, "2013-01-01", 100, "0", true},
        {"impedance at its highest", 653, "1990-01-01", 1000, "1", true},
        {"weight under 25 kg", 249, "1990-01-01", 512, "0", false},
        {"aged 10", 653, "2014-12-31", 512, "0", false},
        {"impedance 99", 653, "1990-01-01", 99, "0", false},
        {"impedance 1001", 653, "1990-01-01", 1001, "0", false},
        {"no birthday", 653, "", 512, "0", false},
    };
    for (const Case& c : cases) {
        users->current = FakeScaleUsers::adult(QString::fromLatin1(c.birthday));
        users->current->insert("usertype", QString::fromLatin1(c.usertype));
        const QStringList r = parse(impedance(0x10, 0x12, c.weightTenths, 1, c.impedance, 480)).readingList;
        ASSERT_EQ(r.size(), 14) << c.what;
        EXPECT_EQ(r[13], QStringLiteral("480")) << c.what;
        // Slot 8 is "1" in a computed reading, "0" among the ten zeros otherwise.
        EXPECT_EQ(r[8], c.computed ? QStringLiteral("1") : QStringLiteral("0")) << c.what;
        if (!c.computed) {
            EXPECT_EQ(r.mid(3, 10), QStringList(10, "0")) << c.what;
        }
    }

    users->current->insert("usertype", "3");
    const QStringList baby = parse(impedance(0x10, 0x12, 653, 1, 512, 480)).readingList;
    EXPECT_EQ(baby.mid(3), QStringList(11, "0"));
}

TEST_F(ScaleReplyParserTest, CompositionIsForTheVisitorWhileOneIsStored)
{
    users->visitor = FakeScaleUsers::adult(QStringLiteral("2016-01-01"));  // aged 8: not computed
    EXPECT_EQ(parse(impedance(0x10, 0x12, 653, 1, 512, 480)).readingList.value(8), QStringLiteral("0"));
    users->visitor.reset();
    EXPECT_EQ(parse(impedance(0x10, 0x12, 653, 1, 512, 480)).readingList.value(8), QStringLiteral("1"));
}

TEST_F(ScaleReplyParserTest, LowVisceralFatIsRaisedToOne)
{
    users->current = FakeScaleUsers::adult(QStringLiteral("1994-01-01"), 172);
    const QVariantMap direct = QuenvarScaleAlgorithm().getMeasurementDataWithWeight(
        50.0f, 500, 500, {{"height", "172"}, {"sex", "1"}, {"age", "30"}, {"waistline", "80"}, {"hip", "95"}});
    const float visfat = direct["visfat"].toString().toFloat();
    ASSERT_GT(visfat, 0.0f);
    ASSERT_LT(visfat, 1.0f) << "inputs no longer give a visceral fat under 1";
    EXPECT_EQ(parse(impedance(0x10, 0x12, 500, 1, 500, 480)).readingList.value(5), QStringLiteral("1.0"));
}

TEST_F(ScaleReplyParserTest, Family12StoredRecordsAndShortFrames)
{
    const QStringList earlier{"512.0", "18", "60.0"};
    ScaleReplyOutcome record = parse(impedance(0x14, 0x12, 640, 1, 530, 500), earlier);
    EXPECT_EQ(record.events.first().event, 3);
    EXPECT_EQ(record.readingList.mid(0, 3), QStringList({"530.0", "18", "64.0"}));

    ScaleReplyOutcome none = parse(impedance(0x14, 0x12, 0, 0, 0, 0), QStringList{"512.0"});
    EXPECT_EQ(none.events.first().event, 4);
    EXPECT_EQ(none.readingList.size(), 14);

    EXPECT_EQ(lines(parse(impedance(0x10, 0x12, 0, 0, 0, 0), earlier)), QStringList({"getBLEData12 0 [50]"}));

    QStringList ack = sealed({0x12, 0, 0x12, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(lines(parse(ack, earlier)), QStringList({"getBLEData12 5 [" + ack.join(u',') + "]"}));
}

TEST_F(ScaleReplyParserTest, Family15FramesAreHandedOnAsTheyCame)
{
    const QStringList none = sealed({0x23, 0, 0x15, 0, 0});
    const QStringList record = sealed({0x23, 0, 0x16, 1, 2, 0x80, 0x51, 0x01, 0, 0x02, 0x8D, 0x02, 0x00, 0x01, 0xE0});
    const QStringList clock = sealed({0x21, 0, 0x15, 0});
    const QStringList ack = sealed({0x12, 0, 0x15, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(lines(parse(none)), QStringList({"getBLEData12New 4 [" + none.join(u',') + "]"}));
    EXPECT_EQ(lines(parse(record)), QStringList({"getBLEData12New 3 [" + record.join(u',') + "]"}));
    EXPECT_EQ(lines(parse(clock)), QStringList({"getBLEData12New 6 [" + clock.join(u',') + "]"}));
    EXPECT_EQ(lines(parse(ack)), QStringList({"getBLEData12New 5 [" + ack.join(u',') + "]"}));
    EXPECT_EQ(parse(record).scaleTypet, 11);
}

// A reading whose checksum fails changes nothing: not the reading list, not the scale type; the
// 0x01 and 0x11 families still announce themselves, as they do for every frame.
TEST_F(ScaleReplyParserTest, CorruptReadingsChangeNothing)
{
    auto broken = [](QStringList frame) {
        frame.last() = QString::number((frame.last().toInt() + 1) & 0xFF);
        return frame;
    };
    // Twelve bytes before its checksum: two more than its fields.
    const QStringList longNew = sealed({0x10, 0, 0x16, 0x02, 0x8D, 1, 0x02, 0x00, 0x01, 0xE0, 7, 9});
    struct Case { const char* what; QStringList frame; QStringList events; };
    const Case cases[] = {
        {"0x01 final reading", broken(classic(0x10, 0x01, 653, 2, 0)), {"GetBLEData 501"}},
        {"0x11 live reading", broken(classic(0x10, 0x11, 653, 1, 500)), {"GetBLEData 511"}},
        {"0x11 stored record", broken(classic(0x14, 0x11, 653, 1, 182)), {"GetBLEData 511"}},
        {"0x20 final weight", broken(weightOnly(0x11, 1, 0x20, 653)), {}},
        {"0x12 reading", broken(impedance(0x10, 0x12, 653, 1, 512, 480)), {}},
        {"0x15 reading", broken(impedance(0x10, 0x15, 653, 2, 512, 480)), {}},
        {"0x16 reading longer than its fields", broken(longNew), {}},
    };
    const QStringList before{"512", "18", "60.1"};
    for (const Case& c : cases) {
        const ScaleReplyOutcome out = parse(c.frame, before);
        EXPECT_EQ(out.kind, ScaleReplyOutcome::Kind::Corrupt) << c.what;
        EXPECT_EQ(out.readingList, before) << c.what;
        EXPECT_EQ(lines(out), c.events) << c.what;
        EXPECT_EQ(out.result, -1) << c.what;
    }

    // Texts that are no bytes, and frames under five bytes, are nothing at all.
    QStringList notAByte = classic(0x10, 0x01, 653, 2, 0);
    notAByte[3] = QStringLiteral("256");
    QStringList notANumber = classic(0x10, 0x01, 653, 2, 0);
    notANumber[4] = QStringLiteral("x");
    for (const QStringList& frame : {notAByte, notANumber, sealed({0x10, 0, 0x01}), sealed({0x01, 0, 0x81})}) {
        const ScaleReplyOutcome out = parse(frame, before);
        EXPECT_EQ(out.kind, ScaleReplyOutcome::Kind::Dropped) << frame.join(u' ').toStdString();
        EXPECT_TRUE(out.events.isEmpty()) << frame.join(u' ').toStdString();
    }
}

// Byte 1 is what the scale says its length is; nothing here trusts it. Each frame's layout is
// told by its size and type, so a scale that counts its frames otherwise weighs all the same.
TEST_F(ScaleReplyParserTest, TheLengthByteIsNeverTested)
{
    const QStringList before{"512"};
    const QList<QStringList> frames{
        classic(0x10, 0x01, 653, 1, 498),        classic(0x10, 0x11, 653, 2, 0),
        classic(0x14, 0x11, 640, 1, 182),        sealed({0x12, 0, 0x01, 0}),
        sealed({0x16, 0, 0x11, 2}),              impedance(0x10, 0x12, 653, 1, 512, 480),
        impedance(0x14, 0x12, 640, 1, 530, 500), sealed({0x12, 0, 0x12, 0, 0, 0, 0, 0, 0, 0, 0}),
        impedance(0x10, 0x15, 653, 2, 512, 480), impedance(0x10, 0x16, 0, 0, 0, 0),
        sealed({0x21, 0, 0x15, 0}),              sealed({0x23, 0, 0x15, 1, 1, 0x80, 0x51, 0x01, 0, 0x02, 0x8D, 0x02, 0, 0x01, 0xE0}),
    };
    for (const QStringList& frame : frames) {
        const ScaleReplyOutcome sound = parse(frame, before);
        ASSERT_EQ(sound.kind, ScaleReplyOutcome::Kind::Parsed) << frame.join(u' ').toStdString();
        for (int length : {0, int(frame.size()) - 1, int(frame.size()) + 1, 255}) {
            QList<int> bytes;
            for (const QString& b : frame.mid(0, frame.size() - 1))
                bytes << b.toInt();
            bytes[1] = length;
            const QStringList counted = sealed(bytes, false);
            const ScaleReplyOutcome out = parse(counted, before);
            const std::string what = counted.join(u' ').toStdString();
            EXPECT_EQ(out.kind, ScaleReplyOutcome::Kind::Parsed) << what;
            EXPECT_EQ(out.readingList, sound.readingList) << what;
            EXPECT_EQ(out.scaleTypet, sound.scaleTypet) << what;
            ASSERT_EQ(out.events.size(), sound.events.size()) << what;
            for (qsizetype i = 0; i < out.events.size(); ++i)
                EXPECT_EQ(out.events[i].event, sound.events[i].event) << what;
        }
    }
}

// The answer frames are handed on as they came, without a checksum test; so are the weight-only
// families' frames that carry no new weight.
TEST_F(ScaleReplyParserTest, AnswerFramesAreNotChecksumTested)
{
    auto unsealed = [](QList<int> bytes) {
        bytes << 0xEE;  // no checksum of anything here
        QStringList texts;
        for (int b : bytes)
            texts << QString::number(b);
        return texts;
    };
    const QStringList list{"64.8"};
    struct Case { const char* what; QStringList frame; int event; };
    const Case cases[] = {
        {"0x01 acknowledgement", unsealed({0x12, 5, 0x01, 0}), 5},
        {"0x11 mode answer", unsealed({0x16, 5, 0x11, 3}), 603},
        {"0x12 acknowledgement", unsealed({0x12, 12, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 5},
        {"0x15 acknowledgement", unsealed({0x12, 12, 0x15, 0, 0, 0, 0, 0, 0, 0, 1}), 5},
        {"0x15 clock answer", unsealed({0x21, 5, 0x15, 0}), 6},
        {"0x16 no stored record", unsealed({0x23, 6, 0x16, 0, 0}), 4},
        {"0x16 stored record", unsealed({0x23, 16, 0x16, 1, 1, 0x80, 0x51, 0x01, 0, 0x02, 0x8D, 0x02, 0, 0x01}), 3},
        {"0x20 nothing on the scale", unsealed({0x10, 0, 0x20, 0, 0}), 0},
        {"0x21 a state it does not define", unsealed({0x10, 2, 0x21, 0, 0}), -1},
    };
    for (const Case& c : cases) {
        const ScaleReplyOutcome out = parse(c.frame, list);
        ASSERT_EQ(out.kind, ScaleReplyOutcome::Kind::Parsed) << c.what;
        EXPECT_EQ(out.events[out.events.size() - 1].event, c.event) << c.what;
        EXPECT_EQ(out.readingList, list) << c.what;
    }
    // A stored record ends at byte 14; one frame shorter is not read.
    const ScaleReplyOutcome cut = parse(unsealed({0x23, 15, 0x16, 1, 1, 0x80, 0x51, 0x01, 0, 0x02, 0x8D, 0x02, 0, 0x01}).mid(0, 14), list);
    EXPECT_EQ(cut.kind, ScaleReplyOutcome::Kind::Unread);
    EXPECT_TRUE(cut.events.isEmpty());
}

// The scale's low-battery notice is read from its family byte alone.
TEST_F(ScaleReplyParserTest, AnyFrameOfTheLowBatteryFamilyIsTheNotice)
{
    for (const QStringList& frame : {QStringList{"1", "0", "129", "0", "0"}, QStringList{"1", "6", "129", "0", "0", "136"},
                                     QStringList{"255", "255", "129", "255", "255", "255", "255", "7"}}) {
        EXPECT_EQ(parse(frame).kind, ScaleReplyOutcome::Kind::LowBattery) << frame.join(u' ').toStdString();
        EXPECT_TRUE(parse(frame).events.isEmpty());
    }
    EXPECT_EQ(parse(QStringList{"1", "0", "129", "0"}).kind, ScaleReplyOutcome::Kind::Dropped);
}

TEST_F(ScaleReplyParserTest, ChecksumIsTheLowByteOfTheSum)
{
    const QStringList frame = classic(0x10, 0x01, 0xFFFF, 1, 0xFFFF);
    int sum = 0;
    for (const QString& b : frame.mid(0, 19))
        sum += b.toInt();
    ASSERT_GT(sum, 0x1FF);
    EXPECT_EQ(frame.last().toInt(), sum & 0xFF);
    EXPECT_EQ(parse(frame).kind, ScaleReplyOutcome::Kind::Parsed);
}

namespace {

QByteArray bytesOf(const QStringList& frame)
{
    QByteArray bytes;
    for (const QString& b : frame)
        bytes.append(char(b.toInt()));
    return bytes;
}

// The notified bytes and their decimal texts are the same frame: every part of the outcome agrees.
void expectSameOutcome(const ScaleReplyOutcome& fromBytes, const ScaleReplyOutcome& fromTexts, const std::string& what)
{
    EXPECT_EQ(fromBytes.kind, fromTexts.kind) << what;
    EXPECT_EQ(fromBytes.scaleTypet, fromTexts.scaleTypet) << what;
    EXPECT_EQ(fromBytes.readingList, fromTexts.readingList) << what;
    EXPECT_EQ(lines(fromBytes), lines(fromTexts)) << what;
    EXPECT_EQ(fromBytes.result, fromTexts.result) << what;
}

} // namespace

// Random frames of every family, any length byte, each sealed with a correct checksum and each
// also broken at its checksum. A parser that reads past a frame's end trips the bounds checks of
// the sanitizer build (scripts/test.sh --sanitize); here every outcome must also keep the rules:
// a sound frame always sets its family, a broken one makes no reading, and the frame read from
// its bytes gives what its texts give.
TEST_F(ScaleReplyParserTest, RandomFramesOfEveryFamilyAreReadWithinTheirBoundsFromBytesAndTexts)
{
    std::mt19937 random(20240601);
    auto byte = [&random] { return int(random() % 256); };
    const int families[] = {0x01, 0x11, 0x12, 0x15, 0x16, 0x20, 0x21, 0x81};
    const int types[] = {0x10, 0x11, 0x12, 0x14, 0x16, 0x21, 0x23};
    const QStringList earlier{"512", "18", "65.3"};
    int delivered = 0;
    for (int family : families) {
        const bool weightOnly = family == 0x20 || family == 0x21;
        for (int size = 5; size <= 24; ++size) {
            if (weightOnly && size != 6)
                continue;
            for (int round = 0; round < 40; ++round) {
                QList<int> bytes;
                bytes << (round < 35 ? types[round % 7] : byte()) << byte() << family;
                while (bytes.size() < size - 1)
                    bytes << (round % 2 ? byte() : byte() % 4);  // small values reach the states
                const QStringList frame = sealed(bytes, false);  // byte 1 as random as the rest
                const std::string what = frame.join(u' ').toStdString();

                const ScaleReplyOutcome out = parse(frame, earlier);
                ASSERT_NE(out.kind, ScaleReplyOutcome::Kind::Dropped) << what;
                expectSameOutcome(parser.parse(bytesOf(frame), earlier), out, what);
                if (family == 0x81)
                    continue;
                EXPECT_GT(out.scaleTypet, 0) << what;
                const bool announces = family == 0x01 || family == 0x11;
                ASSERT_EQ(!out.events.isEmpty() && out.events.first().event == (family == 0x11 ? 511 : 501), announces)
                    << what;
                if (out.kind == ScaleReplyOutcome::Kind::Unread)
                    EXPECT_EQ(out.readingList, earlier) << what;
                else
                    delivered += 1;

                // Whatever a frame whose checksum fails is read as, it makes no reading.
                QStringList broken = frame;
                broken.last() = QString::number((broken.last().toInt() + 1) & 0xFF);
                const ScaleReplyOutcome fromBroken = parse(broken, earlier);
                EXPECT_NE(fromBroken.kind, ScaleReplyOutcome::Kind::Dropped) << what;
                EXPECT_EQ(fromBroken.readingList, earlier) << what;
                if (fromBroken.kind == ScaleReplyOutcome::Kind::Corrupt)
                    EXPECT_EQ(fromBroken.events.size(), announces ? 1 : 0) << what;
                expectSameOutcome(parser.parse(bytesOf(broken), earlier), fromBroken, what);
            }
        }
    }
    EXPECT_GT(delivered, 100) << "the frames no longer reach the parsers' reading paths";
}
