#include "RecentEvents.h"

#include <QDeadlineTimer>

bool RecentEvents::record(const QString& sender, int limit)
{
    const qint64 now = QDeadlineTimer::current().deadline();
    QList<qint64>& times = m_times[sender];
    while (!times.isEmpty() && now - times.first() >= m_windowMs)
        times.removeFirst();
    if (times.size() >= limit)
        return false;
    times.append(now);
    return true;
}
