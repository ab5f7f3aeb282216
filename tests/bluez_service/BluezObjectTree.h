#pragma once

#include "BluezTypes.h"

#include <QDBusConnection>
#include <QStringList>

// The objects the service shows under its object manager at "/", with their interfaces and
// properties; every change goes out as the signal BlueZ sends for it (InterfacesAdded,
// InterfacesRemoved, PropertiesChanged) on the service's connection of the moment.
class BluezObjectTree
{
public:
    explicit BluezObjectTree(const QDBusConnection& connection) : m_connection(connection) {}

    bool contains(const QString& path) const { return m_objects.contains(path); }
    bool has(const QString& path, const QString& interface) const;
    void add(const QString& path, const BluezInterfaces& interfaces);
    // Removes the object and every object below it, deepest first.
    void remove(const QString& path);
    // Forgets every object without a word: the daemon that showed them is gone.
    void clear() { m_objects.clear(); }
    QVariant property(const QString& path, const QString& interface, const QString& name) const;
    QVariantMap properties(const QString& path, const QString& interface) const;
    // Sends PropertiesChanged only when the value changes.
    void setProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value);
    // Those of the values that change go out together in one PropertiesChanged, as BlueZ
    // gathers the changes one event makes; those named in `alwaysSignalled` go out also unchanged.
    void setProperties(const QString& path, const QString& interface, const QVariantMap& values,
                       const QStringList& alwaysSignalled = {});
    // Sends PropertiesChanged even when the value is the same (a notification repeating a value).
    void announceProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value);
    // The property goes, named among the invalidated ones (BlueZ's RSSI once discovery ends).
    void invalidateProperty(const QString& path, const QString& interface, const QString& name);
    BluezManagedObjects managedObjects() const;

private:
    void send(QDBusMessage message);
    void sendChanged(const QString& path, const QString& interface, const QVariantMap& changed,
                     const QStringList& invalidated);

    const QDBusConnection& m_connection;
    QMap<QString, BluezInterfaces> m_objects;
};
