#pragma once

#include "platform/sdk/GeoCoordinate.h"

#include <QList>
#include <QString>

#include <functional>

// One place a geocoder found: its name (a street address or landmark) and where it lies.
struct Placemark
{
    QString name;
    GeoCoordinate coordinate;
};

// Stands in for the phone's reverse geocoder: there is no geocoding service here. It names a
// place from the "sim-placemark" setting; without it, it finds nothing (the screens' "geocoding
// failed" path). The answer comes on the main thread after the call returns. Tests script the
// answers and read the calls.
class ReverseGeocoder
{
public:
    using Completion = std::function<void(const QList<Placemark>& placemarks, const QString& error)>;

    static void reverseGeocodeLocation(const GeoCoordinate& location, Completion completion);

    // The next answers, in order: a name, or an empty name for "nothing found" (for tests).
    static void scriptAnswers(const QStringList& names);
    static QList<GeoCoordinate> recordedCalls();
};
