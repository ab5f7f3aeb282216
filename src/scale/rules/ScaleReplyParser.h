#pragma once

#include "scale/rules/ScaleBodyComposition.h"
#include "scale/rules/ScaleReply.h"

#include <QByteArray>
#include <QVarLengthArray>

// Turns reply frames into readings and events, by scale family. Frames come as the notified
// bytes, or as one decimal text per byte; both give the same outcome.
//
// Every frame is checked whole before anything is read: at least 5 bytes, a known family,
// its length (byte 1, or exactly 6 bytes for the weight-only families) and the checksum; a
// frame that fails is dropped. A sound frame then sets the scale type (the 0x01 and 0x11
// families announce it with 501 or 511) even when its family's parser finds a layout or state
// it does not read. The parsers test a frame's size before every read.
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
    static bool hasValidLengthAndChecksum(const Bytes& bytes);

    ScaleReplyOutcome parseFrame(const Frame& frame, const QStringList& readingList) const;
    ScaleReplyOutcome parseClassic(const Bytes& b, const QStringList& readingList) const;
    ScaleReplyOutcome parseWeightOnly(const Bytes& b, const QStringList& readingList) const;
    ScaleReplyOutcome parseImpedance(const Frame& frame, const QStringList& readingList) const;
    ScaleReplyOutcome parseImpedanceNew(const Frame& frame, const QStringList& readingList) const;
    // Slots 0 to 13 of an impedance reading, built on the list's slot 0.
    QStringList impedanceReading(const Bytes& b, QStringList list) const;

    const ScaleBodyComposition& m_composition;
};
