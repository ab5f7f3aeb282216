#pragma once

#include "platform/sdk/PositionSource.h"

// A position source that is always at one place: it reports that place on every start of updates.
class FixedPositionSource : public PositionSource
{
    Q_OBJECT
public:
    FixedPositionSource(const GeoCoordinate& place, QObject* parent = nullptr);

    void startUpdates() override;
    void stopUpdates() override;

private:
    GeoCoordinate m_place;
    bool m_running = false;
};
