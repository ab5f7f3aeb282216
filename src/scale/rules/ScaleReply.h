#pragma once

#include <QList>
#include <QStringList>

#include <optional>

// Which listener operation a reading event goes to.
enum class ScaleListenerCall {
    GetBLEData,       // 0x01 and 0x11 families, and the link's own events
    GetBLEData20,     // 0x20 and 0x21 families
    getBLEData12,     // 0x12 family
    getBLEData12New,  // 0x15 and 0x16 families
};

struct ScaleListenerEvent
{
    ScaleListenerCall call;
    std::optional<QStringList> data;
    int event;
};

// What one reply frame does to the link: the new reading list and scale type, and the events
// to send, in order. A dropped frame changes nothing and sends nothing; an unread one (sound as
// a whole, but not a frame its family's parser reads) sets the scale type and sends only the
// family's announcement, if it has one.
struct ScaleReplyOutcome
{
    enum class Kind { Dropped, LowBattery, Unread, Parsed };

    Kind kind = Kind::Dropped;
    int scaleTypet = 0;
    QStringList readingList;
    QList<ScaleListenerEvent> events;
    // The event of a measurement frame, else -1.
    int result = -1;
};
