#include "platform/sdk/FixedPositionSource.h"

#include "platform/foundation/Clock.h"

#include <QTimer>

FixedPositionSource::FixedPositionSource(const GeoCoordinate& place, QObject* parent)
    : PositionSource(parent), m_place(place)
{
}

void FixedPositionSource::startUpdates()
{
    m_running = true;
    // Never inside the call: callers set up their state after starting.
    QTimer::singleShot(0, this, [this] {
        if (m_running)
            emit positionUpdated(GeoPosition{m_place, Clock::now()});
    });
}

void FixedPositionSource::stopUpdates()
{
    m_running = false;
}
