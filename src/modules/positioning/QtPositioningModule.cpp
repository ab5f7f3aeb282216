#include "modules/positioning/QtPositioningModule.h"

#include "modules/positioning/QtPositionSource.h"

#include <QGeoPositionInfoSource>

PositionSource* QtPositioningModule::createDefaultSource(QObject* parent)
{
    QGeoPositionInfoSource* source = QGeoPositionInfoSource::createDefaultSource(nullptr);
    return source ? new QtPositionSource(source, parent) : nullptr;
}
