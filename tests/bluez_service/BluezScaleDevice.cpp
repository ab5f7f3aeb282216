#include "BluezScaleDevice.h"

#include "BluezObjectTree.h"
#include "BluezTypes.h"

#include "platform/ble/SimulatedScale.h"

#include <QDBusArgument>
#include <QTimer>
#include <QtEndian>

namespace {

const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kService = QStringLiteral("org.bluez.GattService1");
const QString kCharacteristic = QStringLiteral("org.bluez.GattCharacteristic1");
const QString kDescriptor = QStringLiteral("org.bluez.GattDescriptor1");
const QString kFailed = QStringLiteral("org.bluez.Error.Failed");
const QString kNotPermitted = QStringLiteral("org.bluez.Error.NotPermitted");
const QString kNotSupported = QStringLiteral("org.bluez.Error.NotSupported");

// How long a connection attempt to a scale out of range takes to give up; real adapters try for
// seconds, the tests need only the order of events.
constexpr int kConnectTimeoutMs = 400;
// Between the link coming up and the GATT database being read.
constexpr int kStepMs = 20;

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
    connect(scale, &SimulatedScale::notified, this, &BluezScaleDevice::deliver);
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

void BluezScaleDevice::advertise()
{
    if (!m_inRange || m_connected || !m_adapterPowered)
        return;
    const int rssi = m_scale->rssi() - (m_rssiStep++ % 2);
    if (m_tree.contains(m_path)) {
        m_tree.setProperty(m_path, kDevice, QStringLiteral("RSSI"), QVariant::fromValue(qint16(rssi)));
        return;
    }
    const BleAdvertisement ad = m_scale->advertisement();
    QVariantMap device{
        {QStringLiteral("Address"), address()},
        {QStringLiteral("AddressType"), QStringLiteral("public")},
        {QStringLiteral("Alias"), ad.localName.value_or(QString(address()).replace(QLatin1Char(':'), QLatin1Char('-')))},
        {QStringLiteral("Paired"), false},
        {QStringLiteral("Trusted"), false},
        {QStringLiteral("Blocked"), false},
        {QStringLiteral("LegacyPairing"), false},
        {QStringLiteral("Connected"), false},
        {QStringLiteral("ServicesResolved"), false},
        {QStringLiteral("Adapter"), QVariant::fromValue(QDBusObjectPath(m_adapterPath))},
        {QStringLiteral("RSSI"), QVariant::fromValue(qint16(rssi))},
    };
    if (ad.localName)
        device.insert(QStringLiteral("Name"), *ad.localName);
    QStringList uuids;
    for (const QBluetoothUuid& u : ad.serviceUuids)
        uuids << longUuid(u);
    device.insert(QStringLiteral("UUIDs"), uuids);
    if (ad.manufacturerData && ad.manufacturerData->size() >= 2) {
        // BlueZ splits the company id off; the payload travels as a variant of bytes.
        const quint16 company = qFromLittleEndian<quint16>(ad.manufacturerData->constData());
        BluezManufacturerData data;
        data.insert(company, QDBusVariant(ad.manufacturerData->mid(2)));
        device.insert(QStringLiteral("ManufacturerData"), QVariant::fromValue(data));
    }
    m_tree.add(m_path, {{kDevice, device}, {QStringLiteral("org.freedesktop.DBus.Properties"), {}}});
}

void BluezScaleDevice::setInRange(bool inRange)
{
    m_inRange = inRange;
    if (inRange)
        return;
    endLink();
    // A device that stops advertising is forgotten, as BlueZ drops a temporary device.
    m_tree.remove(m_path);
}

void BluezScaleDevice::dropLink()
{
    endLink();
}

void BluezScaleDevice::endLink()
{
    cancelPendingConnect();
    if (!m_connected)
        return;
    m_connected = false;
    m_tree.setProperty(m_path, kDevice, QStringLiteral("ServicesResolved"), false);
    for (const QString& service : std::as_const(m_servicePaths))
        m_tree.remove(service);
    m_servicePaths.clear();
    m_characteristicPaths.clear();
    m_characteristicProperties.clear();
    m_tree.setProperty(m_path, kDevice, QStringLiteral("Connected"), false);
    m_scale->didDisconnect();
}

void BluezScaleDevice::connectLink(const QDBusMessage& call)
{
    call.setDelayedReply(true);
    if (m_connected) {
        reply(call);
        return;
    }
    if (m_pendingConnect) {
        refuse(call, QStringLiteral("org.bluez.Error.InProgress"), QStringLiteral("In Progress"));
        return;
    }
    m_pendingConnect = call;
    const int attempt = ++m_connectAttempts;
    const int delay = m_inRange && m_adapterPowered ? kStepMs : kConnectTimeoutMs;
    QTimer::singleShot(delay, this, [this, call, attempt] {
        if (!m_pendingConnect || attempt != m_connectAttempts)
            return;  // cancelled by Disconnect
        m_pendingConnect.reset();
        if (!m_inRange || !m_adapterPowered) {
            refuse(call, kFailed, QStringLiteral("le-connection-abort-by-local"));
            return;
        }
        m_connected = true;
        m_scale->didConnect();
        m_tree.setProperty(m_path, kDevice, QStringLiteral("Connected"), true);
        reply(call);
        // BlueZ reads the GATT database after the link is up, then says the services are resolved.
        QTimer::singleShot(kStepMs, this, [this] {
            if (!m_connected)
                return;
            addGattObjects();
            m_tree.setProperty(m_path, kDevice, QStringLiteral("ServicesResolved"), true);
        });
    });
}

void BluezScaleDevice::cancelPendingConnect()
{
    if (!m_pendingConnect)
        return;
    refuse(*m_pendingConnect, kFailed, QStringLiteral("le-connection-abort-by-local"));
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
            cancelPendingConnect();
            endLink();
            reply(call);
        } else {
            refuse(call, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
        }
        return true;
    }
    if (!path.startsWith(m_path + QLatin1Char('/')))
        return false;
    if (!m_connected || !m_tree.contains(path)) {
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
        const bool on = member == QLatin1String("StartNotify");
        reply(call);
        m_tree.setProperty(path, kCharacteristic, QStringLiteral("Notifying"), on);
        m_scale->notificationsChanged(uuid, on);
    } else {
        refuse(call, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
    }
    return true;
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
