#pragma once

#include <functional>
#include <memory>

class BleCentral;
class BoundScaleStore;
class QObject;
class ScaleAlerts;
class ScaleDeviceService;
class ScaleUserSource;

// What the scale link needs from the rest of the app. Anything left unset takes the app's own:
// the property-list store and the database for bound scales and users, the API client, alert
// views, and the installed Bluetooth backend.
class ScaleLinkServices
{
public:
    using CentralFactory = std::function<BleCentral*(QObject* parent)>;

    ScaleLinkServices& setBoundScales(std::shared_ptr<BoundScaleStore> store);
    ScaleLinkServices& setUsers(std::shared_ptr<ScaleUserSource> users);
    ScaleLinkServices& setDevices(std::shared_ptr<ScaleDeviceService> devices);
    ScaleLinkServices& setAlerts(std::shared_ptr<ScaleAlerts> alerts);
    ScaleLinkServices& setCentralFactory(CentralFactory factory);

    std::shared_ptr<BoundScaleStore> boundScales() const;
    std::shared_ptr<ScaleUserSource> users() const;
    std::shared_ptr<ScaleDeviceService> devices() const;
    std::shared_ptr<ScaleAlerts> alerts() const;
    BleCentral* createCentral(QObject* parent) const;

    // The services of the shared link; set them before its first use.
    static ScaleLinkServices& installed();

private:
    mutable std::shared_ptr<BoundScaleStore> m_boundScales;
    mutable std::shared_ptr<ScaleUserSource> m_users;
    mutable std::shared_ptr<ScaleDeviceService> m_devices;
    mutable std::shared_ptr<ScaleAlerts> m_alerts;
    CentralFactory m_centralFactory;
};
