#include "platform/kit/VelocityTracker.h"

void VelocityTracker::addSample(const QPointF& position, qint64 timestamp)
{
    // Time that runs backwards belongs to another source of events: start again from here.
    if (!m_samples.isEmpty() && timestamp < m_samples.constLast().time)
        m_samples.clear();
    m_samples.append({position, timestamp});
    while (m_samples.size() > 2 && m_samples.at(1).time <= timestamp - windowMs)
        m_samples.removeFirst();
}

QPointF VelocityTracker::velocity() const
{
    if (m_samples.size() < 2)
        return {};
    const Sample& newest = m_samples.constLast();
    const Sample* from = &m_samples.constFirst();
    for (auto it = m_samples.crbegin() + 1; it != m_samples.crend(); ++it) {
        if (newest.time - it->time >= spanMs) {
            from = &*it;
            break;
        }
    }
    const qint64 span = newest.time - from->time;
    if (span <= 0 || span > windowMs)
        return {};
    return (newest.position - from->position) * (1000.0 / qreal(span));
}
