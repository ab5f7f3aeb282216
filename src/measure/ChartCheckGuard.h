#pragma once

#include <QSemaphore>

// Lets one chart-cache check run at a time. A check may end on another thread than the one that
// started it (the reply of its download is handled on the main thread), so this is a single
// permit, not a mutex owned by a thread.
class ChartCheckGuard
{
public:
    void acquire() { m_permit.acquire(); }
    bool tryAcquire() { return m_permit.tryAcquire(); }
    bool tryAcquire(int milliseconds) { return m_permit.tryAcquire(1, milliseconds); }
    void release() { m_permit.release(); }
    bool isFree() const { return m_permit.available() > 0; }

private:
    QSemaphore m_permit{1};
};
