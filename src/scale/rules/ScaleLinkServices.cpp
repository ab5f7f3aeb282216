#include "scale/rules/ScaleLinkServices.h"

#include "platform/ble/BleBackend.h"
#include "scale/rules/ClientScaleDeviceService.h"
#include "scale/rules/ScaleAlerts.h"
#include "scale/rules/ScaleLog.h"
#include "scale/rules/StoreBoundScaleStore.h"
#include "scale/rules/StoreScaleUserSource.h"

namespace {

struct ScaleLinkPresentation {
    ScaleLinkServices::AlertsFactory alerts;
    ScaleLinkServices::TextLookup texts;
};

ScaleLinkPresentation& installedPresentation()
{
    static ScaleLinkPresentation presentation;
    return presentation;
}

class LoggedScaleAlerts : public ScaleAlerts
{
public:
    int showAlert(const QString& title, const QString& message, const QString&) override
    {
        qCWarning(lcScale).noquote() << "scale link alert, no alert views installed:" << title << message;
        return ++m_next;
    }
    bool isVisible(int) const override { return false; }

private:
    int m_next = 0;
};

} // namespace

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
    if (!m_alerts) {
        const AlertsFactory& installed = installedPresentation().alerts;
        m_alerts = installed ? installed() : std::make_shared<LoggedScaleAlerts>();
    }
    return m_alerts;
}

BleCentral* ScaleLinkServices::createCentral(QObject* parent) const
{
    return m_centralFactory ? m_centralFactory(parent) : BleBackend::createCentral(parent);
}

QString ScaleLinkServices::text(const QString& key) const
{
    const TextLookup& texts = installedPresentation().texts;
    return texts ? texts(key) : key;
}

void ScaleLinkServices::installPresentation(AlertsFactory alerts, TextLookup texts)
{
    installedPresentation() = {std::move(alerts), std::move(texts)};
}

ScaleLinkServices& ScaleLinkServices::installed()
{
    static ScaleLinkServices services;
    return services;
}
