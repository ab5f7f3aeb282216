#include "diary/WeatherLookup.h"

#include "diary/rules/WeatherTable.h"
#include "platform/sdk/WeatherService.h"

WeatherLookup::WeatherLookup(QObject* parent) : QObject(parent)
{
}

WeatherLookup::~WeatherLookup()
{
    if (m_locationManager) {
        m_locationManager->setDelegate(nullptr);
        m_locationManager->stopUpdatingLocation();
    }
}

void WeatherLookup::start(std::function<void(int)> found)
{
    m_found = std::move(found);
    m_locationManager = new LocationManager(this);
    m_locationManager->setDelegate(this);
    m_locationManager->startUpdatingLocation();
}

void WeatherLookup::didUpdateLocations(LocationManager* manager, const QList<GeoPosition>& locations)
{
    manager->stopUpdatingLocation();
    if (m_asked)
        return;
    if (locations.isEmpty() || !locations.first().coordinate.isValid()) {
        m_done = true;
        return;
    }
    m_asked = true;
    m_weatherService = new WeatherService(nullptr, this);
    QPointer<WeatherLookup> self(this);
    m_weatherService->weatherAtLocation(locations.first().coordinate, [self](const QString& text, const QString& error) {
        if (!self)
            return;
        self->m_done = true;
        if (!error.isEmpty())
            return;
        if (const std::optional<int> weather = WeatherTable::weatherTypeForText(text); weather && self->m_found)
            self->m_found(*weather);
    });
}

void WeatherLookup::didFailWithError(LocationManager* manager, const QString&)
{
    manager->stopUpdatingLocation();
    if (!m_asked)
        m_done = true;
}
