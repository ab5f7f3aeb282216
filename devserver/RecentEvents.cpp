#include "RecentEvents.h"

#include <QDeadlineTimer>

QList<qint64>& RecentEvents::recent(const QString& sender, qint64 now)
{
    QList<qint64>& times = m_times[sender];
    while (!times.isEmpty() && now - times.first() >= m_windowMs)
        times.removeFirst();
    return times;
}

bool RecentEvents::fits(const QString& sender, int limit)
{
    const qint64 now = QDeadlineTimer::current().deadline();
    const bool fit = recent(sender, now).size() < limit;
    if (m_times.value(sender).isEmpty())
        m_times.remove(sender);
    return fit;
}

bool RecentEvents::record(const QString& sender, int limit)
{
    const qint64 now = QDeadlineTimer::current().deadline();
    QList<qint64>& times = recent(sender, now);
    if (times.size() >= limit)
        return false;
    times.append(now);
    return true;
}
