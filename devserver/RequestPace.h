#pragma once

#include <QtGlobal>

// Whether a request being read arrives at an honest pace: its head whole within one window of
// its first byte, then its body at no less than `minBytesPerSecond` over every window. Two
// windows run side by side: the long one always holds; the short one is asked about only while
// others wait (for a place or for memory), when a request that lags gives way first. Times are
// milliseconds on one monotonic clock.
class RequestPace
{
public:
    struct Rule
    {
        qint64 minBytesPerSecond = 1024;
        qint64 windowMs = 10000;
        qint64 pressedWindowMs = 2000;
    };

    explicit RequestPace(const Rule& rule) : m_rule(rule) {}

    // The first byte of a request came.
    void begin(qint64 now);
    // Its head is whole: the body's windows start.
    void headDone(qint64 now);
    // Body bytes came.
    void arrived(qint64 bytes) { m_long.bytes += bytes; m_short.bytes += bytes; }
    // The server stopped reading the body for reasons of its own and reads on now: the time it
    // held the body back is not the client's.
    void resume(qint64 now);

    // Whether the request fell behind: always by the long window, while `pressed` by the short.
    // `atTheDoor` bytes came but are not read yet: they count for the window that ends now.
    bool behind(qint64 now, bool pressed, qint64 atTheDoor = 0);

private:
    struct Window
    {
        qint64 start = 0;
        qint64 bytes = 0;
        bool fellShort = false;  // over the last window that ended
    };
    // Ends the window when its time is up and starts the next.
    void roll(Window& window, qint64 length, qint64 now, qint64 atTheDoor) const;

    Rule m_rule;
    qint64 m_headStartedAt = 0;
    bool m_headDone = false;
    Window m_long;
    Window m_short;
};
