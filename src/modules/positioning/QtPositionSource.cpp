#include "modules/positioning/QtPositionSource.h"

#include <QGeoPositionInfoSource>

QtPositionSource::QtPositionSource(QGeoPositionInfoSource* source, QObject* parent)
    : PositionSource(parent), m_source(source)
{
    m_source->setParent(this);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo& info) { emit positionUpdated(positionOf(info)); });
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error error) { emit errorOccurred(int(error)); });
}

void QtPositionSource::startUpdates()
{
    m_source->startUpdates();
}

void QtPositionSource::stopUpdates()
{
    m_source->stopUpdates();
}

GeoPosition QtPositionSource::positionOf(const QGeoPositionInfo& info)
{
    const QGeoCoordinate place = info.coordinate();
    // An invalid place stays invalid, whatever degrees it still holds.
    const GeoCoordinate coordinate = place.isValid() ? GeoCoordinate(place.latitude(), place.longitude()) : GeoCoordinate();
    return GeoPosition{coordinate, info.timestamp()};
}
