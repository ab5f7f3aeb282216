#include "platform/sdk/LocationManager.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/sdk/FixedPositionSource.h"

#include <QGeoPositionInfoSource>
#include <QTimer>

namespace {
LocationManager::SourceFactory& factory()
{
    static LocationManager::SourceFactory f;
    return f;
}

QStringList& calls()
{
    static QStringList list;
    static const bool reset = [] {
        AppHome::addResetHandler([] { list.clear(); });
        return true;
    }();
    Q_UNUSED(reset);
    return list;
}
} // namespace

LocationManager::LocationManager(QObject* parent) : QObject(parent) {}

LocationManager::~LocationManager()
{
    if (m_source && m_updating)
        m_source->stopUpdates();
}

QGeoCoordinate LocationManager::simulatedLocation()
{
    const QString text = AppSettings::value(QStringLiteral("sim-location"), QStringLiteral("QUENVAR_SIM_LOCATION"));
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return QGeoCoordinate();
    bool latitudeOk = false;
    bool longitudeOk = false;
    const QGeoCoordinate place(parts.at(0).trimmed().toDouble(&latitudeOk), parts.at(1).trimmed().toDouble(&longitudeOk));
    return latitudeOk && longitudeOk && place.isValid() ? place : QGeoCoordinate();
}

void LocationManager::setSourceFactory(SourceFactory f)
{
    factory() = std::move(f);
}

QStringList LocationManager::recordedCalls()
{
    return calls();
}

QGeoPositionInfoSource* LocationManager::source()
{
    if (m_sourceMade)
        return m_source;
    m_sourceMade = true;
    if (factory())
        m_source = factory()(this);
    else if (const QGeoCoordinate place = simulatedLocation(); place.isValid())
        m_source = new FixedPositionSource(place, this);
    else
        m_source = QGeoPositionInfoSource::createDefaultSource(this);
    if (m_source) {
        connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, &LocationManager::positionArrived);
        connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
                [this](QGeoPositionInfoSource::Error error) {
                    failed(QStringLiteral("position source error %1").arg(int(error)));
                });
    }
    return m_source;
}

void LocationManager::startUpdatingLocation()
{
    calls().append(QStringLiteral("start"));
    QGeoPositionInfoSource* s = source();
    if (!s) {
        // The answer comes later, as a real source's would.
        QTimer::singleShot(0, this, [this] { failed(QStringLiteral("no location source")); });
        return;
    }
    m_updating = true;
    s->startUpdates();
}

void LocationManager::stopUpdatingLocation()
{
    calls().append(QStringLiteral("stop"));
    m_updating = false;
    if (m_source)
        m_source->stopUpdates();
}

void LocationManager::positionArrived(const QGeoPositionInfo& info)
{
    if (!m_updating || !info.isValid())
        return;
    if (m_delegate)
        m_delegate->didUpdateLocations(this, {info});
}

void LocationManager::failed(const QString& error)
{
    if (m_delegate)
        m_delegate->didFailWithError(this, error);
}
