#pragma once

#include "platform/sdk/LocationManager.h"

#include <QList>
#include <QStringList>

#include <functional>

// Keeps the first place of every update and every error a location manager reports.
class RecordingLocationDelegate : public LocationManagerDelegate
{
public:
    QList<GeoCoordinate> places;
    QStringList errors;
    std::function<void(LocationManager*)> onUpdate;
    void didUpdateLocations(LocationManager* manager, const QList<GeoPosition>& locations) override
    {
        places << locations.first().coordinate;
        if (onUpdate)
            onUpdate(manager);
    }
    void didFailWithError(LocationManager*, const QString& error) override { errors << error; }
};
