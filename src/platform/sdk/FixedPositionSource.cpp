#include "platform/sdk/FixedPositionSource.h"

#include "platform/foundation/Clock.h"

#include <QTimer>

FixedPositionSource::FixedPositionSource(const QGeoCoordinate& place, QObject* parent)
    : QGeoPositionInfoSource(parent), m_place(place)
{
}

QGeoPositionInfo FixedPositionSource::lastKnownPosition(bool) const
{
    return m_reported ? QGeoPositionInfo(m_place, Clock::now()) : QGeoPositionInfo();
}

void FixedPositionSource::report()
{
    m_reported = true;
    emit positionUpdated(QGeoPositionInfo(m_place, Clock::now()));
}

void FixedPositionSource::startUpdates()
{
    m_running = true;
    // Never inside the call: callers set up their state after starting.
    QTimer::singleShot(0, this, [this] {
        if (m_running)
            report();
    });
}

void FixedPositionSource::stopUpdates()
{
    m_running = false;
}

void FixedPositionSource::requestUpdate(int)
{
    QTimer::singleShot(0, this, [this] { report(); });
}
