#pragma once

#include "platform/sdk/LocationManager.h"

#include <QObject>
#include <QPointer>

#include <functional>

class WeatherService;

// One lookup of the weather where the phone is: a single location fix, then a single request
// to the weather service. Only a weather the service's text names is reported; no location, a
// failed request or a reply without a text report nothing.
class WeatherLookup : public QObject, private LocationManagerDelegate
{
    Q_OBJECT
public:
    explicit WeatherLookup(QObject* parent = nullptr);
    ~WeatherLookup() override;

    void start(std::function<void(int weatherType)> found);
    // The fix failed, or the service answered (whatever it said).
    bool isDone() const { return m_done; }

private:
    void didUpdateLocations(LocationManager* manager, const QList<GeoPosition>& locations) override;
    void didFailWithError(LocationManager* manager, const QString& error) override;

    LocationManager* m_locationManager = nullptr;
    WeatherService* m_weatherService = nullptr;
    std::function<void(int)> m_found;
    bool m_asked = false;
    bool m_done = false;
};
