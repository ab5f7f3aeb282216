#pragma once

#include <QList>
#include <QPointF>

// How fast a finger moves, from its recent positions over time: the move over the last
// moments, so a finger that turned goes the new way and one held still before lifting has no
// velocity however fast it moved before. Times are the input events' timestamps in milliseconds,
// never a clock read on arrival: a busy machine delivers events late but keeps their times.
class VelocityTracker
{
public:
    // The velocity is the move since the newest sample at least spanMs older than the last one;
    // when that sample is older than windowMs the finger had rested, and the velocity is zero.
    static constexpr qint64 spanMs = 20;
    static constexpr qint64 windowMs = 100;

    void reset() { m_samples.clear(); }
    void addSample(const QPointF& position, qint64 timestamp);
    // Points per second at the time of the newest sample.
    QPointF velocity() const;

private:
    struct Sample {
        QPointF position;
        qint64 time;
    };
    QList<Sample> m_samples;
};
