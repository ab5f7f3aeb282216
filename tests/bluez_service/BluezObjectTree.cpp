#include "BluezObjectTree.h"

#include <QDBusMessage>

#include <algorithm>

namespace {
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
} // namespace

bool BluezObjectTree::has(const QString& path, const QString& interface) const
{
    return m_objects.value(path).contains(interface);
}

void BluezObjectTree::send(QDBusMessage message)
{
    m_connection.send(message);
}

void BluezObjectTree::add(const QString& path, const BluezInterfaces& interfaces)
{
    m_objects.insert(path, interfaces);
    QDBusMessage added = QDBusMessage::createSignal(QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesAdded"));
    added << QVariant::fromValue(QDBusObjectPath(path)) << QVariant::fromValue(interfaces);
    send(added);
}

void BluezObjectTree::remove(const QString& path)
{
    QStringList doomed;
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it) {
        if (it.key() == path || it.key().startsWith(path + QLatin1Char('/')))
            doomed.append(it.key());
    }
    std::sort(doomed.begin(), doomed.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& p : std::as_const(doomed)) {
        const QStringList interfaces = m_objects.take(p).keys();
        QDBusMessage removed =
            QDBusMessage::createSignal(QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesRemoved"));
        removed << QVariant::fromValue(QDBusObjectPath(p)) << interfaces;
        send(removed);
    }
}

QVariant BluezObjectTree::property(const QString& path, const QString& interface, const QString& name) const
{
    return m_objects.value(path).value(interface).value(name);
}

QVariantMap BluezObjectTree::properties(const QString& path, const QString& interface) const
{
    return m_objects.value(path).value(interface);
}

void BluezObjectTree::setProperty(const QString& path, const QString& interface, const QString& name,
                                  const QVariant& value)
{
    setProperties(path, interface, {{name, value}});
}

void BluezObjectTree::setProperties(const QString& path, const QString& interface, const QVariantMap& values,
                                    const QStringList& alwaysSignalled)
{
    if (!has(path, interface))
        return;
    QVariantMap changed;
    QVariantMap& properties = m_objects[path][interface];
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (properties.contains(it.key()) && properties.value(it.key()) == it.value()
            && !alwaysSignalled.contains(it.key()))
            continue;
        properties.insert(it.key(), it.value());
        changed.insert(it.key(), it.value());
    }
    if (!changed.isEmpty())
        sendChanged(path, interface, changed, {});
}

void BluezObjectTree::announceProperty(const QString& path, const QString& interface, const QString& name,
                                       const QVariant& value)
{
    if (!has(path, interface))
        return;
    m_objects[path][interface].insert(name, value);
    sendChanged(path, interface, {{name, value}}, {});
}

void BluezObjectTree::invalidateProperty(const QString& path, const QString& interface, const QString& name)
{
    if (!has(path, interface) || !m_objects[path][interface].remove(name))
        return;
    sendChanged(path, interface, {}, {name});
}

void BluezObjectTree::sendChanged(const QString& path, const QString& interface, const QVariantMap& changed,
                                  const QStringList& invalidated)
{
    QDBusMessage message = QDBusMessage::createSignal(path, kProperties, QStringLiteral("PropertiesChanged"));
    message << interface << changed << invalidated;
    send(message);
}

BluezManagedObjects BluezObjectTree::managedObjects() const
{
    BluezManagedObjects all;
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it)
        all.insert(QDBusObjectPath(it.key()), it.value());
    return all;
}
