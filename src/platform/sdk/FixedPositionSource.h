#pragma once

#include <QGeoPositionInfoSource>

// A position source that is always at one place: it reports that place once per request and on
// every start of updates.
class FixedPositionSource : public QGeoPositionInfoSource
{
    Q_OBJECT
public:
    FixedPositionSource(const QGeoCoordinate& place, QObject* parent = nullptr);

    QGeoPositionInfo lastKnownPosition(bool fromSatellitePositioningMethodsOnly = false) const override;
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 1000; }
    Error error() const override { return NoError; }

public slots:
    void startUpdates() override;
    void stopUpdates() override;
    void requestUpdate(int timeout = 0) override;

private:
    void report();

    QGeoCoordinate m_place;
    bool m_running = false;
    bool m_reported = false;
};
