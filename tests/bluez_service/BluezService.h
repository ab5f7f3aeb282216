#pragma once

#include "BluezObjectTree.h"

#include <QDBusVirtualObject>
#include <QList>
#include <QTimer>

class BluezScaleDevice;

// What a test needs of bluetoothd, on the bus it is given: the object manager at "/", one
// adapter (org.bluez.Adapter1 at /org/bluez/hci0) and the scales near it, with their GATT
// objects while connected. A test steers it through org.quenvar.test.Bluez at /test: scales
// come into range, are stepped on, switched off, lose their link; the adapter is powered off
// and on. Every call the service answers is printed on its standard error stream.
class BluezService : public QDBusVirtualObject
{
    Q_OBJECT
public:
    static constexpr const char* adapterPath = "/org/bluez/hci0";
    static constexpr const char* controlPath = "/test";
    static constexpr const char* controlInterface = "org.quenvar.test.Bluez";

    explicit BluezService(const QDBusConnection& connection, QObject* parent = nullptr);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    bool handleProperties(const QDBusMessage& call);
    bool handleAdapter(const QDBusMessage& call);
    bool handleControl(const QDBusMessage& call);
    void setPowered(bool powered);
    void setDiscovering(bool discovering);
    void advertiseAll();
    BluezScaleDevice* device(const QString& address) const;
    void reply(const QDBusMessage& call, const QList<QVariant>& arguments = {});
    void refuse(const QDBusMessage& call, const QString& error, const QString& text);

    QDBusConnection m_connection;
    BluezObjectTree m_tree;
    QList<BluezScaleDevice*> m_devices;
    QTimer m_advertising;
    QStringList m_calls;
};
