#include "BluezScaleDevice.h"

#include "BluezObjectTree.h"
#include "BluezTypes.h"

#include "platform/ble/SimulatedScale.h"

#include <QDBusArgument>
#include <QDateTime>
#include <QTimer>
#include <QtEndian>

#include <cstdlib>
#include <utility>

namespace {

const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kService = QStringLiteral("org.bluez.GattService1");
const QString kCharacteristic = QStringLiteral("org.bluez.GattCharacteristic1");
const QString kDescriptor = QStringLiteral("org.bluez.GattDescriptor1");
const QString kFailed = QStringLiteral("org.bluez.Error.Failed");
const QString kNotPermitted = QStringLiteral("org.bluez.Error.NotPermitted");
const QString kNotSupported = QStringLiteral("org.bluez.Error.NotSupported");
const QString kNotConnected = QStringLiteral("org.bluez.Error.NotConnected");

// Between the link coming up and the GATT database being read.
constexpr int kStepMs = 20;
// The change of signal strength BlueZ signals where no discovery filter is in force.
constexpr int kRssiThreshold = 8;

QString longUuid(const QBluetoothUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toLower();
}

QString shortUuid(const QBluetoothUuid& uuid)
{
    bool ok = false;
    const quint16 value = uuid.toUInt16(&ok);
    return ok ? QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')) : longUuid(uuid);
}

QStringList flagsOf(int properties)
{
    QStringList flags;
    if (properties & BleProperty::Read)
        flags << QStringLiteral("read");
    if (properties & BleProperty::WriteWithoutResponse)
        flags << QStringLiteral("write-without-response");
    if (properties & BleProperty::Write)
        flags << QStringLiteral("write");
    if (properties & BleProperty::Notify)
        flags << QStringLiteral("notify");
    return flags;
}

// What a readable characteristic of the scale holds: the hardware revision, a status byte.
QByteArray readableValue(const QBluetoothUuid& uuid)
{
    if (uuid == QBluetoothUuid(quint16(0x2A27)))
        return QByteArrayLiteral("V1.0");
    return QByteArray(1, '\x01');
}

} // namespace

BluezScaleDevice::BluezScaleDevice(SimulatedScale* scale, const QString& adapterPath, BluezObjectTree& tree,
                                   const QDBusConnection& connection, QObject* parent)
    : QObject(parent), m_scale(scale), m_adapterPath(adapterPath), m_tree(tree), m_connection(connection)
{
    scale->setParent(this);
    m_path = adapterPath + QStringLiteral("/dev_") + QString(scale->address()).replace(QLatin1Char(':'), QLatin1Char('_'));
    m_name = scale->advertisement().localName;
    connect(scale, &SimulatedScale::notified, this, &BluezScaleDevice::deliver);
    // Off in the same breath as the reading: nothing the app answers reaches the scale.
    connect(scale, &SimulatedScale::weighingSent, this, [this] {
        if (m_connected && std::exchange(m_offAfterWeighing, false))
            setInRange(false);
    });
    m_connectTimeout.setSingleShot(true);
    connect(&m_connectTimeout, &QTimer::timeout, this, [this] {
        if (m_pendingConnect) {
            refuse(*m_pendingConnect, kFailed, QStringLiteral("le-connection-abort-by-local"));
            m_pendingConnect.reset();
        }
    });
    m_disconnectHold.setSingleShot(true);
    // The hold a test sets is the one kept: a coarse timer would end it up to 5 % early.
    m_disconnectHold.setTimerType(Qt::PreciseTimer);
    connect(&m_disconnectHold, &QTimer::timeout, this, &BluezScaleDevice::endLink);
    // BlueZ drops a device it merely heard once it has not heard it for a while.
    m_temporaryTimeout.setSingleShot(true);
    m_temporaryTimeout.setInterval(30000);
    connect(&m_temporaryTimeout, &QTimer::timeout, this, [this] {
        if (!m_remembered && !m_pendingConnect && !m_connected)
            m_tree.remove(m_path);
    });
}

QString BluezScaleDevice::address() const
{
    return m_scale->address();
}

QStringList BluezScaleDevice::notifying() const
{
    QStringList on;
    for (auto it = m_characteristicPaths.cbegin(); it != m_characteristicPaths.cend(); ++it) {
        if (m_tree.property(it.value(), kCharacteristic, QStringLiteral("Notifying")).toBool())
            on << it.key();
    }
    on.sort();
    return on;
}

QStringList BluezScaleDevice::switchedOnThisLink() const
{
    QStringList on;
    for (auto it = m_switchedOnThisLink.cbegin(); it != m_switchedOnThisLink.cend(); ++it) {
        if (!it.value().isEmpty())
            on << it.key();
    }
    on.sort();
    return on;
}

QVariantMap BluezScaleDevice::deviceProperties() const
{
    QVariantMap device{
        {QStringLiteral("Address"), address()},
        {QStringLiteral("AddressType"), QStringLiteral("public")},
        {QStringLiteral("Alias"), m_name.value_or(QString(address()).replace(QLatin1Char(':'), QLatin1Char('-')))},
        {QStringLiteral("Paired"), false},
        {QStringLiteral("Trusted"), false},
        {QStringLiteral("Blocked"), false},
        {QStringLiteral("LegacyPairing"), false},
        {QStringLiteral("Connected"), false},
        {QStringLiteral("ServicesResolved"), false},
        {QStringLiteral("Adapter"), QVariant::fromValue(QDBusObjectPath(m_adapterPath))},
    };
    if (m_name)
        device.insert(QStringLiteral("Name"), *m_name);
    QStringList uuids;
    for (const QBluetoothUuid& u : m_scale->advertisement().serviceUuids)
        uuids << longUuid(u);
    device.insert(QStringLiteral("UUIDs"), uuids);
    return device;
}

void BluezScaleDevice::setRssi(int rssi)
{
    m_scale->setRssi(rssi);
}

void BluezScaleDevice::advertise(bool everyOneReported, bool everyRssiSignalled)
{
    // An attempt waiting for the scale takes its first advertisement: the link is made on it,
    // and discovery does not report it.
    if (!m_inRange || m_connected || m_pendingConnect || !m_adapterPowered)
        return;
    // A scale standing still is heard a dBm or two apart, often with the same strength twice.
    static const int kWaver[] = {0, 0, -1, -1, 0, 1, 1, 1, 0, -2};
    const int rssi = m_scale->rssi() + kWaver[m_rssiStep++ % 10];
    const BleAdvertisement ad = m_scale->advertisement();
    // The controller's duplicate filter passes a device once a scan window, and again when what
    // it advertises changes.
    const QByteArray data = ad.localName.value_or(QString()).toUtf8() + '\0' + ad.manufacturerData.value_or(QByteArray());
    if (!everyOneReported && m_reportedThisWindow && data == m_reportedData)
        return;
    m_reportedThisWindow = true;
    m_reportedData = data;
    if (!m_remembered && m_temporaryTimeout.interval() > 0)
        m_temporaryTimeout.start();
    // BlueZ keeps the strength it last signalled; without a filter in force it signals another
    // only 8 dBm or more away from it (RSSI_THRESHOLD).
    const QVariant kept = m_tree.contains(m_path) ? m_tree.property(m_path, kDevice, QStringLiteral("RSSI")) : QVariant();
    const bool rssiSignalled = everyRssiSignalled || !kept.isValid() || std::abs(rssi - kept.toInt()) >= kRssiThreshold;
    QVariantMap heard;
    if (rssiSignalled)
        heard.insert(QStringLiteral("RSSI"), QVariant::fromValue(qint16(rssi)));
    // The scale sends its whole local name: BlueZ takes it as the device's name, also over the
    // one the link read from the scale.
    if (ad.localName) {
        m_name = ad.localName;
        heard.insert(QStringLiteral("Name"), *ad.localName);
        heard.insert(QStringLiteral("Alias"), *ad.localName);
    }
    if (ad.manufacturerData && ad.manufacturerData->size() >= 2 && ad.manufacturerData != m_heardManufacturerData) {
        // BlueZ splits the company id off; the payload travels as a variant of bytes.
        const quint16 company = qFromLittleEndian<quint16>(ad.manufacturerData->constData());
        BluezManufacturerData data;
        data.insert(company, QDBusVariant(ad.manufacturerData->mid(2)));
        heard.insert(QStringLiteral("ManufacturerData"), QVariant::fromValue(data));
    }
    m_heardManufacturerData = ad.manufacturerData;
    if (m_tree.contains(m_path)) {
        m_tree.setProperties(m_path, kDevice, heard, rssiSignalled ? QStringList{QStringLiteral("RSSI")} : QStringList());
        return;
    }
    QVariantMap device = deviceProperties();
    device.insert(heard);
    m_tree.add(m_path, {{kDevice, device}, {QStringLiteral("org.freedesktop.DBus.Properties"), {}}});
}

void BluezScaleDevice::setInRange(bool inRange)
{
    m_inRange = inRange;
    if (inRange) {
        // BlueZ's attempt waits for the scale: its first advertisement makes the link.
        if (m_pendingConnect)
            QTimer::singleShot(kStepMs, this, &BluezScaleDevice::completeConnect);
        return;
    }
    endLink();
    // A device never connected is forgotten a while after it was last heard, as BlueZ drops a
    // temporary device (at once where the test asked for the quick timing); one connected
    // before stays.
    if (!m_remembered && !m_pendingConnect && m_temporaryTimeout.interval() == 0)
        m_tree.remove(m_path);
}

void BluezScaleDevice::dropLink()
{
    endLink();
}

void BluezScaleDevice::discoveryEnded()
{
    m_tree.invalidateProperty(m_path, kDevice, QStringLiteral("RSSI"));
    m_heardManufacturerData.reset();
    m_reportedThisWindow = false;
}

void BluezScaleDevice::adapterPoweredOff()
{
    cancelPendingConnect(QStringLiteral("le-connection-abort-by-local"));
    endLink();
}

void BluezScaleDevice::removed()
{
    cancelPendingConnect(QStringLiteral("le-connection-abort-by-local"));
    endLink();
    forgetSessions();
    m_tree.remove(m_path);
}

void BluezScaleDevice::forgetSessions()
{
    for (const QString& path : m_notifyClients.keys())
        m_tree.setProperty(path, kCharacteristic, QStringLiteral("Notifying"), false);
    m_notifyClients.clear();
}

void BluezScaleDevice::adapterRemoved()
{
    cancelPendingConnect(QStringLiteral("le-connection-abort-by-local"));
    if (m_connected) {
        m_connected = false;
        m_scale->didDisconnect();
    }
    m_disconnectHold.stop();
    answerDisconnects();
    m_heardManufacturerData.reset();
    m_tree.remove(m_path);
    m_notifyClients.clear();
    m_servicePaths.clear();
    m_characteristicPaths.clear();
    m_characteristicProperties.clear();
}

void BluezScaleDevice::daemonStopped()
{
    // The bus answers a caller still waiting; a reply from the next daemon would be refused.
    m_pendingConnect.reset();
    m_connectTimeout.stop();
    m_disconnects.clear();
    m_disconnectHold.stop();
    if (m_connected) {
        m_connected = false;
        m_scale->didDisconnect();
    }
    m_heardManufacturerData.reset();
    m_notifyClients.clear();
    m_servicePaths.clear();
    m_characteristicPaths.clear();
    m_characteristicProperties.clear();
}

void BluezScaleDevice::restore()
{
    if (m_remembered && !m_tree.contains(m_path))
        m_tree.add(m_path, {{kDevice, deviceProperties()}, {QStringLiteral("org.freedesktop.DBus.Properties"), {}}});
}

void BluezScaleDevice::endLink()
{
    m_disconnectHold.stop();
    if (m_connected) {
        m_connected = false;
        // The GATT objects stay (BlueZ's cache of the scale's database), and so do the clients'
        // notification sessions, to be switched on again at the next link.
        m_tree.setProperty(m_path, kDevice, QStringLiteral("ServicesResolved"), false);
        m_tree.setProperty(m_path, kDevice, QStringLiteral("Connected"), false);
        m_scale->didDisconnect();
    }
    answerDisconnects();
}

void BluezScaleDevice::answerDisconnects()
{
    for (const QDBusMessage& call : std::exchange(m_disconnects, {})) {
        reply(call);
        m_lastDisconnectAnswered = QDateTime::currentMSecsSinceEpoch();
    }
}

void BluezScaleDevice::disconnectLink(const QDBusMessage& call)
{
    call.setDelayedReply(true);
    cancelPendingConnect(QStringLiteral("br-connection-canceled"));
    if (!m_connected) {
        reply(call);
        m_lastDisconnectAnswered = QDateTime::currentMSecsSinceEpoch();
        return;
    }
    m_disconnects.append(call);
    if (m_disconnectHoldMs == 0)
        endLink();
    else if (!m_disconnectHold.isActive())
        m_disconnectHold.start(m_disconnectHoldMs);
}

void BluezScaleDevice::connectLink(const QDBusMessage& call)
{
    call.setDelayedReply(true);
    // Still up, also while a Disconnect holds it: BlueZ answers at once.
    if (m_connected) {
        reply(call);
        return;
    }
    if (m_pendingConnect) {
        refuse(call, kFailed, QStringLiteral("Operation already in progress"));
        return;
    }
    if (!m_adapterPowered) {
        refuse(call, kFailed, QStringLiteral("Host is down"));
        return;
    }
    // BlueZ keeps a device from the moment a client asks to connect it, made or not.
    m_remembered = true;
    if (std::exchange(m_offAtNextConnect, false))
        setInRange(false);
    m_pendingConnect = call;
    m_connectTimeout.start(m_connectTimeoutMs);
    if (m_inRange)
        QTimer::singleShot(kStepMs, this, &BluezScaleDevice::completeConnect);
}

void BluezScaleDevice::completeConnect()
{
    if (!m_pendingConnect || !m_inRange || !m_adapterPowered || m_connected)
        return;  // cancelled, or the scale went before it was reached
    const QDBusMessage call = *m_pendingConnect;
    m_pendingConnect.reset();
    m_connectTimeout.stop();
    m_connected = true;
    m_switchedOnThisLink.clear();
    m_scale->didConnect();
    if (!m_tree.contains(m_path))
        m_tree.add(m_path, {{kDevice, deviceProperties()}, {QStringLiteral("org.freedesktop.DBus.Properties"), {}}});
    m_tree.setProperty(m_path, kDevice, QStringLiteral("Connected"), true);
    reply(call);
    // BlueZ reads the GATT database after the link is up, then says the services are resolved;
    // its GAP service then reads the scale's Device Name, which becomes the device's name.
    QTimer::singleShot(kStepMs, this, [this] {
        if (!m_connected)
            return;
        if (m_servicePaths.isEmpty())
            addGattObjects();
        m_tree.setProperty(m_path, kDevice, QStringLiteral("ServicesResolved"), true);
        // The sessions the clients kept across the last link, or opened while it was down, are
        // registered with the scale.
        for (auto it = m_notifyClients.cbegin(); it != m_notifyClients.cend(); ++it) {
            if (it.value().isEmpty())
                continue;
            m_tree.setProperty(it.key(), kCharacteristic, QStringLiteral("Notifying"), true);
            m_scale->notificationsChanged(
                QBluetoothUuid(m_tree.property(it.key(), kCharacteristic, QStringLiteral("UUID")).toString()), true);
        }
        QTimer::singleShot(kStepMs, this, [this] {
            if (!m_connected)
                return;
            m_name = m_scale->peripheralName();
            m_tree.setProperties(m_path, kDevice, {{QStringLiteral("Name"), *m_name}, {QStringLiteral("Alias"), *m_name}});
        });
    });
}

void BluezScaleDevice::cancelPendingConnect(const QString& reason)
{
    m_connectTimeout.stop();
    if (!m_pendingConnect)
        return;
    refuse(*m_pendingConnect, kFailed, reason);
    m_pendingConnect.reset();
}

void BluezScaleDevice::addGattObjects()
{
    int handle = 0x0010;
    for (const SimulatedScale::GattService& service : SimulatedScale::gatt()) {
        const QString servicePath = m_path + QStringLiteral("/service%1").arg(handle, 4, 16, QLatin1Char('0'));
        m_servicePaths.append(servicePath);
        m_tree.add(servicePath, {{kService,
                                  {{QStringLiteral("UUID"), longUuid(service.uuid)},
                                   {QStringLiteral("Primary"), true},
                                   {QStringLiteral("Device"), QVariant::fromValue(QDBusObjectPath(m_path))}}}});
        ++handle;
        for (const SimulatedScale::GattCharacteristic& c : service.characteristics) {
            const QString path = servicePath + QStringLiteral("/char%1").arg(handle, 4, 16, QLatin1Char('0'));
            handle += 2;  // declaration and value
            QVariantMap properties{{QStringLiteral("UUID"), longUuid(c.uuid)},
                                   {QStringLiteral("Service"), QVariant::fromValue(QDBusObjectPath(servicePath))},
                                   {QStringLiteral("Value"), QByteArray()},
                                   {QStringLiteral("Flags"), flagsOf(c.properties)},
                                   {QStringLiteral("MTU"), QVariant::fromValue(quint16(23))}};
            if (c.properties & BleProperty::Notify)
                properties.insert(QStringLiteral("Notifying"), false);
            m_tree.add(path, {{kCharacteristic, properties}});
            m_characteristicPaths.insert(shortUuid(c.uuid), path);
            m_characteristicProperties.insert(path, c.properties);
            if (c.properties & BleProperty::Notify) {
                const QString descriptor = path + QStringLiteral("/desc%1").arg(handle++, 4, 16, QLatin1Char('0'));
                m_tree.add(descriptor,
                           {{kDescriptor,
                             {{QStringLiteral("UUID"), longUuid(QBluetoothUuid(quint16(0x2902)))},
                              {QStringLiteral("Characteristic"), QVariant::fromValue(QDBusObjectPath(path))},
                              {QStringLiteral("Value"), QByteArray(2, '\0')},
                              {QStringLiteral("Flags"), QStringList{QStringLiteral("read"), QStringLiteral("write")}}}}});
            }
        }
        handle = (handle + 0x10) & ~0x0F;
    }
}

void BluezScaleDevice::reply(const QDBusMessage& call, const QList<QVariant>& arguments)
{
    m_connection.send(call.createReply(arguments));
}

void BluezScaleDevice::refuse(const QDBusMessage& call, const QString& error, const QString& text)
{
    m_connection.send(call.createErrorReply(error, text));
}

bool BluezScaleDevice::handle(const QDBusMessage& call)
{
    const QString path = call.path();
    const QString interface = call.interface();
    const QString member = call.member();
    if (path == m_path && interface == kDevice) {
        if (member == QLatin1String("Connect")) {
            connectLink(call);
        } else if (member == QLatin1String("Disconnect")) {
            disconnectLink(call);
        } else {
            refuse(call, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
        }
        return true;
    }
    if (!path.startsWith(m_path + QLatin1Char('/')))
        return false;
    if (!m_tree.contains(path)) {
        refuse(call, kFailed, QStringLiteral("Not connected"));
        return true;
    }
    // Sessions are the daemon's own: they are opened and ended while the link is down as well.
    const bool session = interface == kCharacteristic
                         && (member == QLatin1String("StartNotify") || member == QLatin1String("StopNotify"));
    if (!m_connected && !session) {
        refuse(call, kFailed, QStringLiteral("Not connected"));
        return true;
    }
    if (interface == kDescriptor) {
        if (member == QLatin1String("ReadValue"))
            reply(call, {m_tree.property(path, kDescriptor, QStringLiteral("Value"))});
        else  // BlueZ keeps the configuration descriptor to itself: StartNotify sets it.
            refuse(call, kNotPermitted, QStringLiteral("Write not permitted"));
        return true;
    }
    if (interface != kCharacteristic)
        return false;
    const QBluetoothUuid uuid(m_tree.property(path, kCharacteristic, QStringLiteral("UUID")).toString());
    const int properties = propertiesAt(path);
    if (member == QLatin1String("ReadValue")) {
        if (!(properties & BleProperty::Read)) {
            refuse(call, kNotPermitted, QStringLiteral("Read not permitted"));
            return true;
        }
        const QByteArray value = readableValue(uuid);
        m_tree.setProperty(path, kCharacteristic, QStringLiteral("Value"), value);
        reply(call, {value});
    } else if (member == QLatin1String("WriteValue")) {
        const QList<QVariant> arguments = call.arguments();
        const QByteArray value = arguments.value(0).toByteArray();
        const QVariantMap options = qdbus_cast<QVariantMap>(arguments.value(1));
        // Without a type BlueZ writes with a request when the characteristic allows it.
        QString type = options.value(QStringLiteral("type")).toString();
        if (type.isEmpty())
            type = (properties & BleProperty::Write) ? QStringLiteral("request") : QStringLiteral("command");
        const int needed = type == QLatin1String("command") ? BleProperty::WriteWithoutResponse : BleProperty::Write;
        if (!(properties & needed)) {
            refuse(call, kNotSupported, QStringLiteral("Operation is not supported"));
            return true;
        }
        m_writes.append({shortUuidAt(path), type, value});
        m_scale->receiveWrite(uuid, value, type == QLatin1String("command") ? BleWriteType::WithoutResponse
                                                                             : BleWriteType::WithResponse);
        reply(call);
    } else if (member == QLatin1String("StartNotify") || member == QLatin1String("StopNotify")) {
        if (!(properties & BleProperty::Notify)) {
            refuse(call, kNotSupported, QStringLiteral("Operation is not supported"));
            return true;
        }
        if (member == QLatin1String("StartNotify"))
            startNotify(call, path, uuid);
        else
            stopNotify(call, path, uuid);
    } else {
        refuse(call, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
    }
    return true;
}

void BluezScaleDevice::startNotify(const QDBusMessage& call, const QString& path, const QBluetoothUuid& uuid)
{
    if (m_disconnectHold.isActive()) {
        refuse(call, kNotConnected, QStringLiteral("Not Connected"));
        return;
    }
    QStringList& clients = m_notifyClients[path];
    const bool first = clients.isEmpty();
    if (!clients.contains(call.service()))
        clients.append(call.service());
    if (!m_switchedOnThisLink[shortUuidAt(path)].contains(call.service()))
        m_switchedOnThisLink[shortUuidAt(path)].append(call.service());
    reply(call);
    // While the link is down the session waits: it is registered at the next link.
    if (first && m_connected) {
        m_tree.setProperty(path, kCharacteristic, QStringLiteral("Notifying"), true);
        m_scale->notificationsChanged(uuid, true);
    }
}

void BluezScaleDevice::stopNotify(const QDBusMessage& call, const QString& path, const QBluetoothUuid&)
{
    QStringList& clients = m_notifyClients[path];
    if (!clients.removeOne(call.service())) {
        refuse(call, kFailed, QStringLiteral("No notify session started"));
        return;
    }
    m_switchedOnThisLink[shortUuidAt(path)].removeOne(call.service());
    reply(call);
    if (clients.isEmpty())
        notificationsEnded(path);
}

void BluezScaleDevice::notificationsEnded(const QString& path)
{
    m_notifyClients.remove(path);
    m_tree.setProperty(path, kCharacteristic, QStringLiteral("Notifying"), false);
    if (m_connected)
        m_scale->notificationsChanged(
            QBluetoothUuid(m_tree.property(path, kCharacteristic, QStringLiteral("UUID")).toString()), false);
}

void BluezScaleDevice::clientLeft(const QString& client)
{
    for (QStringList& clients : m_switchedOnThisLink)
        clients.removeOne(client);
    for (const QString& path : m_notifyClients.keys()) {
        QStringList& clients = m_notifyClients[path];
        if (clients.removeOne(client) && clients.isEmpty())
            notificationsEnded(path);
    }
}

void BluezScaleDevice::deliver(const QUuid& characteristic, const QByteArray& value)
{
    const QString path = characteristicPath(shortUuid(QBluetoothUuid(characteristic)));
    if (!m_connected || path.isEmpty()
        || !m_tree.property(path, kCharacteristic, QStringLiteral("Notifying")).toBool())
        return;
    // A notification is a change of the characteristic's Value, even when the bytes repeat.
    m_tree.announceProperty(path, kCharacteristic, QStringLiteral("Value"), value);
    if (m_framesBeforeOff > 0 && --m_framesBeforeOff == 0)
        QTimer::singleShot(0, this, [this] { setInRange(false); });
}
