#pragma once

#include "platform/sdk/GeoPosition.h"

#include <QObject>

// Where a location manager's fixes come from: the simulated place, or the system's source in the
// positioning module (loaded at the first request, so Qt Positioning stays out of start-up).
class PositionSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void startUpdates() = 0;
    virtual void stopUpdates() = 0;

signals:
    void positionUpdated(const GeoPosition& position);
    // The source's own error number.
    void errorOccurred(int error);
};
