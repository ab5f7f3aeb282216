#include "platform/sdk/LocationManager.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/LoadableModule.h"
#include "platform/sdk/FixedPositionSource.h"
#include "platform/sdk/PositionSourceMaker.h"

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

PositionSourceMaker* systemSources()
{
    static PositionSourceMaker* const loaded =
        LoadableModule::loadOrSay<PositionSourceMaker>(QStringLiteral("quenvar_positioning.so"), "positioning");
    return loaded;
}
} // namespace

LocationManager::LocationManager(QObject* parent) : QObject(parent) {}

LocationManager::~LocationManager()
{
    if (m_source && m_updating)
        m_source->stopUpdates();
}

GeoCoordinate LocationManager::simulatedLocation()
{
    const QString text = AppSettings::value(QStringLiteral("sim-location"), QStringLiteral("QUENVAR_SIM_LOCATION"));
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return GeoCoordinate();
    bool latitudeOk = false;
    bool longitudeOk = false;
    const GeoCoordinate place(parts.at(0).trimmed().toDouble(&latitudeOk), parts.at(1).trimmed().toDouble(&longitudeOk));
    return latitudeOk && longitudeOk && place.isValid() ? place : GeoCoordinate();
}

void LocationManager::setSourceFactory(SourceFactory f)
{
    factory() = std::move(f);
}

QStringList LocationManager::recordedCalls()
{
    return calls();
}

PositionSource* LocationManager::source()
{
    if (m_sourceMade)
        return m_source;
    m_sourceMade = true;
    if (factory())
        m_source = factory()(this);
    else if (const GeoCoordinate place = simulatedLocation(); place.isValid())
        m_source = new FixedPositionSource(place, this);
    else if (PositionSourceMaker* maker = systemSources())
        m_source = maker->createDefaultSource(this);
    if (m_source) {
        connect(m_source, &PositionSource::positionUpdated, this, &LocationManager::positionArrived);
        connect(m_source, &PositionSource::errorOccurred, this,
                [this](int error) { failed(QStringLiteral("position source error %1").arg(error)); });
    }
    return m_source;
}

void LocationManager::startUpdatingLocation()
{
    calls().append(QStringLiteral("start"));
    PositionSource* s = source();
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

void LocationManager::positionArrived(const GeoPosition& position)
{
    if (!m_updating || !position.isValid())
        return;
    if (m_delegate)
        m_delegate->didUpdateLocations(this, {position});
}

void LocationManager::failed(const QString& error)
{
    if (m_delegate)
        m_delegate->didFailWithError(this, error);
}
