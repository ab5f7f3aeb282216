#include "RequestPace.h"

void RequestPace::begin(qint64 now)
{
    m_headStartedAt = now;
    m_headDone = false;
    m_long = m_short = Window{now, 0, false};
}

void RequestPace::headDone(qint64 now)
{
    m_headDone = true;
    m_long = m_short = Window{now, 0, false};
}

void RequestPace::resume(qint64 now)
{
    m_long = m_short = Window{now, 0, false};
}

void RequestPace::roll(Window& window, qint64 length, qint64 now, qint64 atTheDoor) const
{
    const qint64 elapsed = now - window.start;
    if (elapsed < length)
        return;
    // Judged over the time that really passed, however late the look.
    window.fellShort = (window.bytes + atTheDoor) * 1000 < m_rule.minBytesPerSecond * elapsed;
    window.start = now;
    window.bytes = 0;
}

bool RequestPace::behind(qint64 now, bool pressed, qint64 atTheDoor)
{
    // Bytes at the door may finish the head: it is judged once they are read.
    if (!m_headDone)
        return atTheDoor == 0 && now - m_headStartedAt > (pressed ? m_rule.pressedWindowMs : m_rule.windowMs);
    roll(m_long, m_rule.windowMs, now, atTheDoor);
    roll(m_short, m_rule.pressedWindowMs, now, atTheDoor);
    return m_long.fellShort || (pressed && m_short.fellShort);
}
