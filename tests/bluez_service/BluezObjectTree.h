#pragma once

#include "BluezTypes.h"

#include <QDBusConnection>
#include <QStringList>

// The objects the service shows under its object manager at "/", with their interfaces and
// properties; every change goes out as the signal BlueZ sends for it (InterfacesAdded,
// InterfacesRemoved, PropertiesChanged).
class BluezObjectTree
{
public:
    explicit BluezObjectTree(const QDBusConnection& connection) : m_connection(connection) {}

    bool contains(const QString& path) const { return m_objects.contains(path); }
    bool has(const QString& path, const QString& interface) const;
    void add(const QString& path, const BluezInterfaces& interfaces);
    // Removes the object and every object below it, deepest first.
    void remove(const QString& path);
    QVariant property(const QString& path, const QString& interface, const QString& name) const;
    QVariantMap properties(const QString& path, const QString& interface) const;
    // Sends PropertiesChanged only when the value changes.
    void setProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value);
    // Sends PropertiesChanged even when the value is the same (a notification repeating a value).
    void announceProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value);
    BluezManagedObjects managedObjects() const;

private:
    void send(QDBusMessage message);

    QDBusConnection m_connection;
    QMap<QString, BluezInterfaces> m_objects;
};
