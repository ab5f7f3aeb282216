#pragma once

#include "platform/sdk/PositionSource.h"

class QGeoPositionInfo;
class QGeoPositionInfoSource;

// A Qt Positioning source as the app's position source.
class QtPositionSource : public PositionSource
{
    Q_OBJECT
public:
    // Takes `source` over.
    QtPositionSource(QGeoPositionInfoSource* source, QObject* parent = nullptr);

    void startUpdates() override;
    void stopUpdates() override;

    static GeoPosition positionOf(const QGeoPositionInfo& info);

private:
    QGeoPositionInfoSource* m_source;
};
