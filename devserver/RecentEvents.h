#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Counts what each sender did within a sliding window of seconds, in memory: a rate limit that
// a restart forgets.
class RecentEvents
{
public:
    explicit RecentEvents(int windowSeconds) : m_windowMs(qint64(windowSeconds) * 1000) {}

    // Counts one more for `sender` when fewer than `limit` lie within the window; false, and
    // nothing counted, when the limit is reached.
    bool record(const QString& sender, int limit);
    // Whether one more for `sender` would be within `limit`; counts nothing.
    bool fits(const QString& sender, int limit);

private:
    QList<qint64>& recent(const QString& sender, qint64 now);

    qint64 m_windowMs;
    QHash<QString, QList<qint64>> m_times;  // monotonic milliseconds, oldest first
};
