#include "modules/bluetooth/BluezWatch.h"

#include "modules/bluetooth/BluezDiscoverySession.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QTimer>

#include <utility>

namespace {

const QString kBluez = QStringLiteral("org.bluez");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kDevice = QStringLiteral("org.bluez.Device1");

// An object's interfaces with their properties (a{sa{sv}}), from where the argument stands.
QMap<QString, QVariantMap> readInterfaces(const QDBusArgument& argument)
{
    QMap<QString, QVariantMap> interfaces;
    argument.beginMap();
    while (!argument.atEnd()) {
        QString name;
        QVariantMap properties;
        argument.beginMapEntry();
        argument >> name >> properties;
        argument.endMapEntry();
        interfaces.insert(name, properties);
    }
    argument.endMap();
    return interfaces;
}

bool isMap(const QVariant& value)
{
    return value.canConvert<QDBusArgument>() && value.value<QDBusArgument>().currentType() == QDBusArgument::MapType;
}

} // namespace

BluezWatch::BluezWatch(QObject* parent) : QObject(parent), m_discovery(new BluezDiscoverySession(this))
{
    QDBusConnection bus = QDBusConnection::systemBus();
    m_onBus = bus.isConnected();
    if (!m_onBus) {
        // Like the phone's central: the state comes a moment later, not inside the constructor.
        QTimer::singleShot(0, this, &BluezWatch::updateState);
        return;
    }
    m_owner = new QDBusServiceWatcher(kBluez, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) { ownerChanged(oldOwner, newOwner); });
    bus.connect(kBluez, QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesAdded"), this,
                SLOT(interfacesAdded(QDBusMessage)));
    bus.connect(kBluez, QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesRemoved"), this,
                SLOT(interfacesRemoved(QDBusMessage)));
    // Every object's changes, of the two interfaces only: a connected scale's notifications are
    // property changes too, one for every frame.
    for (const QString& interface : {kAdapter, kDevice}) {
        bus.connect(kBluez, QString(), kProperties, QStringLiteral("PropertiesChanged"), {interface}, QString(), this,
                    SLOT(propertiesChanged(QDBusMessage)));
    }
    askForObjects();
}

void BluezWatch::ownerChanged(const QString& oldOwner, const QString& newOwner)
{
    m_answered = true;
    ++m_generation;  // an answer of the daemon that went is no longer the truth
    m_asking = false;
    if (!oldOwner.isEmpty()) {
        m_discovery->forget();
        const bool held = m_daemonKnown;
        m_daemonKnown = false;
        m_adapters.clear();
        m_devices.clear();
        if (held || m_daemonSeen)
            emit daemonLost();
    }
    if (!newOwner.isEmpty())
        askForObjects();
    updateState();
}

void BluezWatch::askForObjects()
{
    const int generation = ++m_generation;
    m_asking = true;
    m_changedWhileAsking = false;
    m_devicesChangedWhileAsking.clear();
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kBluez, QStringLiteral("/"), kObjectManager, QStringLiteral("GetManagedObjects"));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        objectsAnswered(watcher->reply(), generation);
    });
}

void BluezWatch::objectsAnswered(const QDBusMessage& reply, int generation)
{
    if (generation != m_generation)
        return;
    // Qt's D-Bus hands a signal over before an earlier reply at times (a daemon that has just
    // started announces its adapter right after answering): such an answer is older than what
    // the signals told of the adapters, so the objects are asked for again rather than the
    // answer undoing them.
    if (m_changedWhileAsking) {
        askForObjects();
        return;
    }
    m_asking = false;
    m_answered = true;
    m_adapters.clear();
    // The same daemon asked again (its adapters changed meanwhile) heard its devices when it did.
    const QHash<QString, Device> before = std::exchange(m_devices, {});
    m_daemonKnown = reply.type() == QDBusMessage::ReplyMessage && isMap(reply.arguments().value(0));
    if (m_daemonKnown) {
        m_daemonSeen = true;
        const QDBusArgument objects = reply.arguments().value(0).value<QDBusArgument>();
        objects.beginMap();
        while (!objects.atEnd()) {
            QDBusObjectPath path;
            objects.beginMapEntry();
            objects >> path;
            const QMap<QString, QVariantMap> interfaces = readInterfaces(objects);
            objects.endMapEntry();
            addObject(path.path(), interfaces, false);
            const auto kept = before.constFind(path.path());
            const auto listed = m_devices.find(path.path());
            if (kept != before.cend() && listed != m_devices.end() && kept->address == listed->address
                && kept->connected == listed->connected)
                listed->heard = kept->heard;
        }
        objects.endMap();
    }
    for (auto it = m_devicesChangedWhileAsking.cbegin(); it != m_devicesChangedWhileAsking.cend(); ++it)
        setDevice(it.key(), it.value());
    m_devicesChangedWhileAsking.clear();
    updateState();
}

void BluezWatch::setDevice(const QString& path, const std::optional<Device>& device)
{
    if (device)
        m_devices.insert(path, *device);
    else
        m_devices.remove(path);
    if (m_asking)
        m_devicesChangedWhileAsking.insert(path, device);
}

bool BluezWatch::isConnected(const QString& address) const
{
    for (const Device& device : m_devices) {
        if (device.connected && device.address.compare(address, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<qint64> BluezWatch::msSinceHeard(const QString& address) const
{
    for (const Device& device : m_devices) {
        if (device.address.compare(address, Qt::CaseInsensitive) == 0) {
            if (device.connected || !device.heard.isValid())
                return std::nullopt;
            return device.heard.elapsed();
        }
    }
    return std::nullopt;
}

void BluezWatch::startOwnDiscovery()
{
    if (m_onBus && !m_adapters.isEmpty())
        m_discovery->start(m_adapters.firstKey());
}

void BluezWatch::stopOwnDiscovery()
{
    if (m_onBus && !m_adapters.isEmpty())
        m_discovery->stop(m_adapters.firstKey());
}

void BluezWatch::callOffConnect(const QString& address)
{
    if (!m_onBus)
        return;
    for (auto it = m_devices.cbegin(); it != m_devices.cend(); ++it) {
        if (it.value().address.compare(address, Qt::CaseInsensitive) == 0) {
            // Nothing waits for the answer: a device without an attempt has nothing to call off.
            QDBusConnection::systemBus().send(
                QDBusMessage::createMethodCall(kBluez, it.key(), kDevice, QStringLiteral("Disconnect")));
            return;
        }
    }
}

void BluezWatch::noteChange()
{
    if (m_asking)
        m_changedWhileAsking = true;
}

void BluezWatch::interfacesAdded(const QDBusMessage& signal)
{
    const QList<QVariant> arguments = signal.arguments();
    if (arguments.size() < 2 || !isMap(arguments.at(1)))
        return;
    const QMap<QString, QVariantMap> interfaces = readInterfaces(arguments.at(1).value<QDBusArgument>());
    if (interfaces.contains(kAdapter))
        noteChange();
    const QString path = qvariant_cast<QDBusObjectPath>(arguments.at(0)).path();
    addObject(path, interfaces, true);
    if (m_devices.value(path).connected)
        emit deviceConnected(m_devices.value(path).address);
    updateState();
}

void BluezWatch::interfacesRemoved(const QDBusMessage& signal)
{
    noteChange();
    const QList<QVariant> arguments = signal.arguments();
    const QString path = qvariant_cast<QDBusObjectPath>(arguments.value(0)).path();
    const QStringList interfaces = arguments.value(1).toStringList();
    if (interfaces.contains(kAdapter)) {
        noteChange();
        m_adapters.remove(path);
    }
    if (interfaces.contains(kDevice))
        setDevice(path, std::nullopt);
    updateState();
}

void BluezWatch::propertiesChanged(const QDBusMessage& signal)
{
    const QList<QVariant> arguments = signal.arguments();
    const QString interface = arguments.value(0).toString();
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments.value(1));
    if (interface == kAdapter) {
        if (changed.contains(QStringLiteral("Discovering")))
            m_discovery->discoveringChanged();
        if (changed.contains(QStringLiteral("Powered"))) {
            noteChange();
            if (m_adapters.contains(signal.path())) {
                m_adapters.insert(signal.path(), changed.value(QStringLiteral("Powered")).toBool());
                updateState();
            }
        }
    } else if (interface == kDevice) {
        deviceChanged(signal.path(), changed);
    }
}

void BluezWatch::addObject(const QString& path, const QMap<QString, QVariantMap>& interfaces, bool announced)
{
    if (interfaces.contains(kAdapter))
        m_adapters.insert(path, interfaces.value(kAdapter).value(QStringLiteral("Powered")).toBool());
    if (interfaces.contains(kDevice)) {
        const QVariantMap properties = interfaces.value(kDevice);
        Device device{properties.value(QStringLiteral("Address")).toString(),
                      properties.value(QStringLiteral("Connected")).toBool(), {}};
        // A device BlueZ has just found carries the signal strength it was heard with; one it
        // brings back from its store (an adapter plugged in, the daemon started) carries none.
        if (announced && !device.connected && properties.contains(QStringLiteral("RSSI")))
            device.heard.start();
        setDevice(path, device);
    }
}

void BluezWatch::deviceChanged(const QString& path, const QVariantMap& changed)
{
    if (!m_devices.contains(path))
        return;
    Device device = m_devices.value(path);
    if (changed.contains(QStringLiteral("Connected"))) {
        const bool connected = changed.value(QStringLiteral("Connected")).toBool();
        const bool made = connected && !device.connected;
        device.connected = connected;
        // Whether the scale still advertises once the link ends is not known until it is heard.
        if (made)
            device.heard.invalidate();
        setDevice(path, device);
        if (made)
            emit deviceConnected(device.address);
    }
    // An advertisement heard: BlueZ signals the signal strength at every report of a filtered
    // discovery (the one it forgets is listed as invalidated, not here), and manufacturer data
    // that changed. A device connected advertises nothing.
    if (!device.connected
        && (changed.contains(QStringLiteral("RSSI")) || changed.contains(QStringLiteral("ManufacturerData")))) {
        device.heard.start();
        setDevice(path, device);
    }
    // A scale does not advertise while its link is up: a name given then is the one BlueZ read
    // from the scale's GAP service.
    if (device.connected && changed.contains(QStringLiteral("Name")))
        emit linkNameRead(device.address, changed.value(QStringLiteral("Name")).toString());
}

void BluezWatch::updateState()
{
    if (!m_onBus)
        setState(BleCentralState::Unsupported);
    else if (m_daemonKnown && m_adapters.isEmpty())
        setState(BleCentralState::Unsupported);
    else if (m_daemonKnown)
        setState(m_adapters.first() ? BleCentralState::PoweredOn : BleCentralState::PoweredOff);
    else if (m_daemonSeen)
        setState(BleCentralState::Resetting);
    else if (m_answered)
        setState(BleCentralState::Unsupported);
}

void BluezWatch::setState(BleCentralState state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}
