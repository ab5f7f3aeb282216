#include "scale/rules/ScaleReplyParser.h"

#include "scale/rules/ScaleHex.h"
#include "scale/rules/ScaleNumberTexts.h"

namespace {

constexpr int kStoredRecord = 0x14;
constexpr int kAcknowledge = 0x12;
constexpr int kModeAnswer = 0x16;
constexpr int kMeasurementNew = 0x10;
constexpr int kStoredRecordNew = 0x23;
constexpr int kClockAnswerNew = 0x21;
constexpr int kFinalWeight = 0x11;
constexpr int kLowBattery = 0x81;
// A measurement frame's fields end at byte 9, its checksum follows.
constexpr int kMeasurementSize = 11;
// A stored record of the 0x15/0x16 family carries its fields up to byte 14.
constexpr int kStoredRecordNewSize = 15;

template <typename B>
int word(const B& b, int at)
{
    return (b[at] << 8) | b[at + 1];
}

template <typename B>
QString byteText(const B& b, int at)
{
    return ScaleHex::decimalText(quint8(b[at]));
}

// One event, its data moved in rather than shared.
ScaleReplyOutcome parsed(QStringList list, ScaleListenerEvent event)
{
    ScaleReplyOutcome out;
    out.kind = ScaleReplyOutcome::Kind::Parsed;
    out.readingList = std::move(list);
    out.events.append(std::move(event));
    return out;
}

ScaleReplyOutcome corruptFrame()
{
    ScaleReplyOutcome out;
    out.kind = ScaleReplyOutcome::Kind::Corrupt;
    return out;
}

// The 0x01 and 0x11 families announce themselves before every event of theirs.
ScaleListenerEvent announcement(int family)
{
    return {ScaleListenerCall::GetBLEData, std::nullopt, family == 0x11 ? 511 : 501};
}

// The scale type each family byte sets; 0 for a byte no family uses.
int scaleTypeOf(int family)
{
    switch (family) {
    case 0x01: return 1;
    case 0x11: return 2;
    case 0x20: return 3;
    case 0x12: return 4;
    case 0x21: return 7;
    case 0x15: return 10;
    case 0x16: return 11;
    default: return 0;
    }
}

} // namespace

ScaleReplyParser::ScaleReplyParser(const ScaleBodyComposition& composition) : m_composition(composition)
{
}

QStringList ScaleReplyParser::Frame::asTexts() const
{
    if (texts)
        return *texts;
    QStringList made(bytes.size());
    QString* text = made.data();
    for (int byte : bytes)
        *text++ = ScaleHex::decimalText(quint8(byte));
    return made;
}

bool ScaleReplyParser::readBytes(const QStringList& frame, Bytes& bytes)
{
    bytes.resize(frame.size());
    for (qsizetype i = 0; i < frame.size(); ++i) {
        bool ok = false;
        const int v = frame.at(i).toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return false;
        bytes[i] = v;
    }
    return true;
}

bool ScaleReplyParser::hasValidChecksum(const Bytes& b)
{
    int sum = 0;
    for (qsizetype i = 0; i + 1 < b.size(); ++i)
        sum += b[i];
    return (sum & 0xFF) == b.back();
}

ScaleReplyOutcome ScaleReplyParser::parse(const QByteArray& frame, const QStringList& readingList) const
{
    if (frame.size() < 5)
        return {};
    Frame f;
    f.bytes.resize(frame.size());
    for (qsizetype i = 0; i < frame.size(); ++i)
        f.bytes[i] = quint8(frame[i]);
    return parseFrame(f, readingList);
}

ScaleReplyOutcome ScaleReplyParser::parse(const QStringList& frame, const QStringList& readingList) const
{
    Frame f;
    f.texts = &frame;
    if (frame.size() < 5 || !readBytes(frame, f.bytes))
        return {};
    return parseFrame(f, readingList);
}

ScaleReplyOutcome ScaleReplyParser::parseFrame(const Frame& frame, const QStringList& readingList) const
{
    const Bytes& b = frame.bytes;
    const int family = b[2];
    ScaleReplyOutcome out;
    if (family == kLowBattery) {
        out.kind = ScaleReplyOutcome::Kind::LowBattery;
        return out;
    }
    const int scaleTypet = scaleTypeOf(family);
    if (scaleTypet == 0)
        return out;

    switch (family) {
    case 0x01:
    case 0x11:
        out = parseClassic(b, readingList);
        break;
    case 0x20:
    case 0x21:
        out = parseWeightOnly(b, readingList);
        break;
    case 0x12:
        out = parseImpedance(frame, readingList);
        break;
    default:
        out = parseImpedanceNew(frame, readingList);
        break;
    }
    switch (out.kind) {
    case ScaleReplyOutcome::Kind::Dropped:
        // Not a frame its parser reads, yet it tells the scale's family.
        out.kind = ScaleReplyOutcome::Kind::Unread;
        out.readingList = readingList;
        out.scaleTypet = scaleTypet;
        break;
    case ScaleReplyOutcome::Kind::Corrupt:
        out.readingList = readingList;
        break;
    default:
        out.scaleTypet = scaleTypet;
        break;
    }
    if (family == 0x01 || family == 0x11)
        out.events.prepend(announcement(family));
    return out;
}

ScaleReplyOutcome ScaleReplyParser::parseClassic(const Bytes& b, const QStringList& readingList) const
{
    const bool family11 = b[2] == 0x11;

    if (b.size() != 20) {
        int event = 0;
        if (b[0] == kAcknowledge)
            event = 5;
        else if (family11 && b[0] == kModeAnswer && b[3] >= 1 && b[3] <= 3)
            event = 600 + b[3];
        else
            return {};
        return parsed(readingList, {ScaleListenerCall::GetBLEData, readingList, event});
    }
    if (!hasValidChecksum(b))
        return corruptFrame();

    const int state = b[5];
    int event = state;
    // A stored record of the 0x11 family starts its reading anew, without the live impedance.
    bool startsAnew = false;
    if (b[0] == kStoredRecord) {
        if (family11) {
            event = state > 0 ? 3 : 4;
            startsAnew = state > 0;
        } else if (state == 2) {
            event = 3;
        } else if (state == 0) {
            event = 4;
        } else if (state != 1) {
            return {};  // a state this family does not define
        }
    } else if (state > 2) {
        return {};
    }

    // Built without a passing copy of the old list: every copy and release of a shared list is
    // an atomic count, and those were most of a frame's cost.
    QStringList list;
    if (event == 1) {
        const QString impedance = ScaleNumberTexts::integer(word(b, 6));
        list = readingList;
        if (list.isEmpty())
            list << impedance;
        else
            list[0] = impedance;
    } else if (event == 0) {
        if (family11)
            list << QStringLiteral("500");
    } else {
        // Slot 0 keeps the impedance of the live frames; a reading without one gets "500", so
        // every other value stays in its slot.
        list = QStringList(11);
        QString* slot = list.data();
        slot[0] = startsAnew || readingList.isEmpty() ? QStringLiteral("500") : readingList.constFirst();
        slot[1] = byteText(b, 2);
        slot[2] = ScaleNumberTexts::tenths(word(b, 3));
        slot[3] = ScaleNumberTexts::tenths(word(b, 6));
        slot[4] = ScaleNumberTexts::tenths(word(b, 8));
        slot[5] = byteText(b, 10);
        slot[6] = ScaleNumberTexts::tenths(word(b, 11));
        slot[7] = ScaleNumberTexts::tenths(word(b, 13));
        slot[8] = byteText(b, 15);
        slot[9] = ScaleNumberTexts::tenths(word(b, 16));
        slot[10] = byteText(b, 18);
    }

    const int delivered = family11 && event == 2 ? 10 : event;
    ScaleListenerEvent reading{ScaleListenerCall::GetBLEData, list, delivered};
    ScaleReplyOutcome out = parsed(std::move(list), std::move(reading));
    out.result = delivered;
    return out;
}

ScaleReplyOutcome ScaleReplyParser::parseWeightOnly(const Bytes& b, const QStringList& readingList) const
{
    // Byte 1 is the state here, not a length: the size alone tells the layout.
    if (b.size() != 6)
        return {};
    const int state = b[1];
    QStringList list = readingList;
    int event = -1;
    if (state == 0) {
        event = 0;  // the last weight is handed on again
    } else if (state == 1) {
        if (!hasValidChecksum(b))
            return corruptFrame();
        event = b[0] == kFinalWeight ? 2 : 1;
        list = QStringList{ScaleNumberTexts::tenths(word(b, 3))};
    }
    ScaleReplyOutcome out = parsed(list, {ScaleListenerCall::GetBLEData20, list, event});
    out.result = event;
    return out;
}

QStringList ScaleReplyParser::impedanceReading(const Bytes& b, QStringList list) const
{
    if (list.size() > 1)
        list = QStringList{list.constFirst()};
    if (list.isEmpty())
        list << QStringLiteral("50");
    list << byteText(b, 2) << ScaleNumberTexts::tenths(word(b, 3));
    list[0] = ScaleNumberTexts::tenths(word(b, 6) * 10);
    // The weight as its text reads back: the division rounds as reading "65.3" does.
    list << m_composition.slotsFor(float(word(b, 3) / 10.0), word(b, 6), word(b, 8));
    return list;
}

ScaleReplyOutcome ScaleReplyParser::parseImpedance(const Frame& frame, const QStringList& readingList) const
{
    const Bytes& b = frame.bytes;
    if (b.size() != kMeasurementSize) {
        if (b[0] != kAcknowledge)
            return {};
        ScaleReplyOutcome out = parsed(readingList, {ScaleListenerCall::getBLEData12, frame.asTexts(), 5});
        return out;
    }
    if (!hasValidChecksum(b))
        return corruptFrame();

    QStringList list = readingList;
    const int state = b[5];
    int event = state;
    if (b[0] == kStoredRecord) {
        event = state > 0 ? 3 : 4;
        if (state > 0)
            list.clear();
        if (list.isEmpty())
            list << QStringLiteral("50");
    } else if (state > 2) {
        return {};
    }

    if (event == 0)
        list = QStringList{QStringLiteral("50")};
    else
        list = impedanceReading(b, list);

    ScaleReplyOutcome out = parsed(list, {ScaleListenerCall::getBLEData12, list, event});
    out.result = event;
    return out;
}

ScaleReplyOutcome ScaleReplyParser::parseImpedanceNew(const Frame& frame, const QStringList& readingList) const
{
    const Bytes& b = frame.bytes;
    if (b[0] == kMeasurementNew) {
        // Its length is the scale's own: a longer frame is read as far as its fields go.
        if (b.size() < kMeasurementSize)
            return {};
        if (!hasValidChecksum(b))
            return corruptFrame();
        const int state = b[5];
        if (state > 2)
            return {};
        const QStringList list = state == 0 ? QStringList{QStringLiteral("50")} : impedanceReading(b, readingList);
        ScaleReplyOutcome out = parsed(list, {ScaleListenerCall::getBLEData12New, list, state});
        out.result = state;
        return out;
    }

    int event = 0;
    if (b[0] == kAcknowledge)
        event = 5;
    else if (b[0] == kClockAnswerNew)
        event = 6;
    else if (b[0] == kStoredRecordNew && b[3] == 0)
        event = 4;
    else if (b[0] == kStoredRecordNew && b.size() >= kStoredRecordNewSize)
        event = 3;
    else
        return {};
    ScaleReplyOutcome out = parsed(readingList, {ScaleListenerCall::getBLEData12New, frame.asTexts(), event});
    return out;
}
