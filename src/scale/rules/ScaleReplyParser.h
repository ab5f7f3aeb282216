#pragma once

#include "scale/rules/ScaleBodyComposition.h"
#include "scale/rules/ScaleReply.h"

#include <QByteArray>
#include <QVarLengthArray>

// Turns reply frames into readings and events, by scale family. Frames come as the notified
// bytes, or as one decimal text per byte; both give the same outcome.
//
// A frame of at least 5 bytes with a known family byte reaches its family's parser; the 0x01 and
// 0x11 families announce themselves (501, 511) for every such frame, before any test. The length
// byte is the scale's own and never tested: a family's layouts are told apart by the frame's size
// and type. Readings (the measurement frames, and the weight-only families' weights) are
// checksum-tested before anything is changed, so a corrupt one changes neither the reading list
// nor the scale type; the short answer frames are handed on as they came. A frame too short for
// its layout, or a state the families do not define, is not read: it only sets the scale type.
class ScaleReplyParser
{
public:
    explicit ScaleReplyParser(const ScaleBodyComposition& composition);

    ScaleReplyOutcome parse(const QByteArray& frame, const QStringList& readingList) const;
    ScaleReplyOutcome parse(const QStringList& frame, const QStringList& readingList) const;

private:
    using Bytes = QVarLengthArray<int, 24>;
    // A frame's bytes, and the texts it came as, if it came as texts. Events that hand the frame
    // on carry its texts; only those events make them from the bytes.
    struct Frame
    {
        Bytes bytes;
        const QStringList* texts = nullptr;
        QStringList asTexts() const;
    };

    static bool readBytes(const QStringList& frame, Bytes& bytes);
    static bool hasValidChecksum(const Bytes& bytes);

    ScaleReplyOutcome parseFrame(const Frame& frame, const QStringList& readingList) const;
    ScaleReplyOutcome parseClassic(const Bytes& b, const QStringList& readingList) const;
    ScaleReplyOutcome parseWeightOnly(const Bytes& b, const QStringList& readingList) const;
    ScaleReplyOutcome parseImpedance(const Frame& frame, const QStringList& readingList) const;
    ScaleReplyOutcome parseImpedanceNew(const Frame& frame, const QStringList& readingList) const;
    // Slots 0 to 13 of an impedance reading, built on the list's slot 0.
    QStringList impedanceReading(const Bytes& b, QStringList list) const;

    const ScaleBodyComposition& m_composition;
};
