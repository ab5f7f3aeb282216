#include "scale/ScaleLinkServices.h"

#include "platform/ble/BleBackend.h"
#include "scale/AlertViewScaleAlerts.h"
#include "scale/ClientScaleDeviceService.h"
#include "scale/StoreBoundScaleStore.h"
#include "scale/StoreScaleUserSource.h"

ScaleLinkServices& ScaleLinkServices::setBoundScales(std::shared_ptr<BoundScaleStore> store)
{
    m_boundScales = std::move(store);
    return *this;
}

ScaleLinkServices& ScaleLinkServices::setUsers(std::shared_ptr<ScaleUserSource> users)
{
    m_users = std::move(users);
    return *this;
}

ScaleLinkServices& ScaleLinkServices::setDevices(std::shared_ptr<ScaleDeviceService> devices)
{
    m_devices = std::move(devices);
    return *this;
}

ScaleLinkServices& ScaleLinkServices::setAlerts(std::shared_ptr<ScaleAlerts> alerts)
{
    m_alerts = std::move(alerts);
    return *this;
}

ScaleLinkServices& ScaleLinkServices::setCentralFactory(CentralFactory factory)
{
    m_centralFactory = std::move(factory);
    return *this;
}

std::shared_ptr<BoundScaleStore> ScaleLinkServices::boundScales() const
{
    if (!m_boundScales)
        m_boundScales = std::make_shared<StoreBoundScaleStore>();
    return m_boundScales;
}

std::shared_ptr<ScaleUserSource> ScaleLinkServices::users() const
{
    if (!m_users)
        m_users = std::make_shared<StoreScaleUserSource>();
    return m_users;
}

std::shared_ptr<ScaleDeviceService> ScaleLinkServices::devices() const
{
    if (!m_devices)
        m_devices = std::make_shared<ClientScaleDeviceService>();
    return m_devices;
}

std::shared_ptr<ScaleAlerts> ScaleLinkServices::alerts() const
{
    if (!m_alerts)
        m_alerts = std::make_shared<AlertViewScaleAlerts>();
    return m_alerts;
}

BleCentral* ScaleLinkServices::createCentral(QObject* parent) const
{
    return m_centralFactory ? m_centralFactory(parent) : BleBackend::createCentral(parent);
}

ScaleLinkServices& ScaleLinkServices::installed()
{
    static ScaleLinkServices services;
    return services;
}
