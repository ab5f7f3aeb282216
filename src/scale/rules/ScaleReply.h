#pragma once

#include <QList>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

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

// The events of one reply frame, at most two, held in place: a frame is read in a few hundred
// nanoseconds, and a list of their own was an allocation and a release for every frame.
class ScaleListenerEvents
{
public:
    void append(ScaleListenerEvent event)
    {
        Q_ASSERT(m_size < kMost);
        if (m_size < kMost)
            m_events[size_t(m_size++)] = std::move(event);
    }
    // Puts the event before the others, moving them rather than sharing their data anew.
    void prepend(ScaleListenerEvent event)
    {
        Q_ASSERT(m_size < kMost);
        if (m_size == kMost)
            return;
        for (int i = m_size; i > 0; --i)
            m_events[size_t(i)] = std::move(m_events[size_t(i - 1)]);
        m_events[0] = std::move(event);
        ++m_size;
    }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const ScaleListenerEvent& operator[](qsizetype i) const { return m_events[size_t(i)]; }
    const ScaleListenerEvent& first() const { return m_events[0]; }
    const ScaleListenerEvent* begin() const { return m_events.data(); }
    const ScaleListenerEvent* end() const { return m_events.data() + m_size; }

private:
    static constexpr int kMost = 2;  // a family's announcement and its reading
    std::array<ScaleListenerEvent, kMost> m_events{};
    int m_size = 0;
};

// What one reply frame does to the link: the new reading list and scale type, and the events
// to send, in order. A dropped frame changes nothing and sends nothing; a corrupt one (a frame
// whose checksum is tested and fails) changes nothing either and sends only its family's
// announcement, if it has one; an unread one (not a frame its family's parser reads) sets the
// scale type and sends only that announcement.
struct ScaleReplyOutcome
{
    enum class Kind { Dropped, Corrupt, LowBattery, Unread, Parsed };

    Kind kind = Kind::Dropped;
    int scaleTypet = 0;
    QStringList readingList;
    ScaleListenerEvents events;
    // The event of a measurement frame, else -1.
    int result = -1;
};
