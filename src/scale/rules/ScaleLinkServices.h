#pragma once

#include <QString>

#include <functional>
#include <memory>

class BleCentral;
class BoundScaleStore;
class QObject;
class ScaleAlerts;
class ScaleDeviceService;
class ScaleUserSource;

// What the scale link needs from the rest of the app. Anything left unset takes the app's own:
// the property-list store and the database for bound scales and users, the API client, the
// installed alerts and texts (the app's alert views and text table), and the installed
// Bluetooth backend.
class ScaleLinkServices
{
public:
    using CentralFactory = std::function<BleCentral*(QObject* parent)>;
    using AlertsFactory = std::function<std::shared_ptr<ScaleAlerts>()>;
    using TextLookup = std::function<QString(const QString& key)>;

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
    QString text(const QString& key) const;

    // The services of the shared link; set them before its first use.
    static ScaleLinkServices& installed();

    // The link holds no widgets: the program and the tests install the app's alert views and
    // text table at start, and every link without its own takes them. Without them a link's
    // alerts only go to the log and a text is its key.
    static void installPresentation(AlertsFactory alerts, TextLookup texts);

private:
    mutable std::shared_ptr<BoundScaleStore> m_boundScales;
    mutable std::shared_ptr<ScaleUserSource> m_users;
    mutable std::shared_ptr<ScaleDeviceService> m_devices;
    mutable std::shared_ptr<ScaleAlerts> m_alerts;
    CentralFactory m_centralFactory;
};
