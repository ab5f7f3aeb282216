#include "BluezService.h"

#include "BluezScaleDevice.h"

#include "platform/ble/SimulatedScale.h"
#include "platform/ble/SimulatedScaleModel.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString kInvalidArguments = QStringLiteral("org.bluez.Error.InvalidArguments");

// How often a scale in range advertises while the adapter discovers.
constexpr int kAdvertisingMs = 150;
// Time between two frames a scale sends, as a real one paces them.
constexpr int kFrameMs = 40;
// How long a daemon that started again takes to find its adapter when nobody asks first.
constexpr int kAdapterFoundMs = 100;
// BlueZ's discovery on a controller: a scan window of 10.24 s, then 5 s of rest where no client
// has a discovery filter; under one the next window starts at once.
constexpr int kScanWindowMs = 10240;
constexpr int kScanRestMs = 5000;
// How long the controller takes to start or stop scanning before BlueZ answers.
constexpr int kControllerMs = 20;
// How long BlueZ keeps a device it merely heard.
constexpr int kTemporaryDeviceMs = 30000;

} // namespace

BluezService::BluezService(QObject* parent)
    : QDBusVirtualObject(parent), m_connection(QString()), m_tree(m_connection)
{
    m_advertising.setInterval(kAdvertisingMs);
    connect(&m_advertising, &QTimer::timeout, this, &BluezService::advertiseAll);
    m_scanPhase.setSingleShot(true);
    connect(&m_scanPhase, &QTimer::timeout, this, &BluezService::nextScanPhase);
}

bool BluezService::start(QString* error)
{
    const QString name = QStringLiteral("bluez-%1").arg(++m_generation);
    m_connection = QDBusConnection::connectToBus(QDBusConnection::SystemBus, name);
    if (!m_connection.isConnected()) {
        *error = QStringLiteral("no bus at DBUS_SYSTEM_BUS_ADDRESS: ") + m_connection.lastError().message();
        return false;
    }
    if (!m_connection.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath)
        || !m_connection.registerService(QStringLiteral("org.bluez"))) {
        *error = QStringLiteral("cannot own org.bluez: ") + m_connection.lastError().message();
        return false;
    }
    // Clients that leave the bus end their sessions.
    m_connection.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                         QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                         SLOT(nameOwnerChanged(QString,QString,QString)));
    // As bluetoothd does once it has its name: the objects come, each announced.
    m_tree.add(QStringLiteral("/org/bluez"), {{QStringLiteral("org.bluez.AgentManager1"), {}},
                                              {QStringLiteral("org.bluez.ProfileManager1"), {}}});
    if (m_generation == 1) {
        addAdapter();
    } else if (m_adapterPresent || m_adapterDue) {
        m_adapterPresent = false;
        m_adapterDue = true;
        QTimer::singleShot(kAdapterFoundMs, this, [this, generation = m_generation] {
            if (generation == m_generation)
                addAdapterWhenFound();
        });
    }
    return true;
}

void BluezService::setConnectTimeout(int milliseconds)
{
    m_connectTimeoutMs = milliseconds;
    for (BluezScaleDevice* d : std::as_const(m_devices))
        d->setConnectTimeout(milliseconds);
}

void BluezService::setDisconnectHold(int milliseconds)
{
    m_disconnectHoldMs = milliseconds;
    for (BluezScaleDevice* d : std::as_const(m_devices))
        d->setDisconnectHold(m_quick ? 0 : milliseconds);
}

void BluezService::setQuickTiming(bool quick)
{
    m_quick = quick;
    for (BluezScaleDevice* d : std::as_const(m_devices)) {
        d->setDisconnectHold(quick ? 0 : m_disconnectHoldMs);
        d->setTemporaryTimeout(quick ? 0 : kTemporaryDeviceMs);
    }
    if (m_phase != ScanPhase::Off)
        startScanWindow();
}

void BluezService::addAdapter()
{
    const QString adapter = QString::fromLatin1(adapterPath);
    m_adapterPresent = true;
    m_adapterDue = false;
    m_tree.add(adapter,
               {{kAdapter,
                 {{QStringLiteral("Address"), QStringLiteral("00:1A:7D:DA:71:13")},
                  {QStringLiteral("AddressType"), QStringLiteral("public")},
                  {QStringLiteral("Name"), QStringLiteral("quenvar-test")},
                  {QStringLiteral("Alias"), QStringLiteral("quenvar-test")},
                  {QStringLiteral("Class"), QVariant::fromValue(quint32(0))},
                  {QStringLiteral("Powered"), m_powered},
                  {QStringLiteral("PowerState"), m_powered ? QStringLiteral("on") : QStringLiteral("off")},
                  {QStringLiteral("Discoverable"), false},
                  {QStringLiteral("DiscoverableTimeout"), QVariant::fromValue(quint32(180))},
                  {QStringLiteral("Pairable"), true},
                  {QStringLiteral("PairableTimeout"), QVariant::fromValue(quint32(0))},
                  {QStringLiteral("Discovering"), false},
                  {QStringLiteral("UUIDs"), QStringList()},
                  {QStringLiteral("Modalias"), QStringLiteral("usb:v1D6Bp0246d0542")}}},
                {QStringLiteral("org.bluez.GattManager1"), {}},
                {QStringLiteral("org.bluez.LEAdvertisingManager1"), {}}});
    for (BluezScaleDevice* d : std::as_const(m_devices)) {
        d->setAdapterPowered(m_powered);
        d->restore();
    }
}

void BluezService::addAdapterWhenFound()
{
    if (m_adapterDue)
        addAdapter();
}

void BluezService::removeAdapter()
{
    m_adapterDue = false;
    if (!m_adapterPresent)
        return;
    stopScanning();
    m_discoveryClients.clear();
    for (BluezScaleDevice* d : std::as_const(m_devices)) {
        d->adapterRemoved();
        d->setAdapterPowered(false);
    }
    m_tree.remove(QString::fromLatin1(adapterPath));
    m_adapterPresent = false;
}

void BluezService::restart(int pauseMs)
{
    stopScanning();
    m_discoveryClients.clear();
    for (BluezScaleDevice* d : std::as_const(m_devices))
        d->daemonStopped();
    m_tree.clear();
    const QString name = m_connection.name();
    m_connection.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(name);
    m_connection = QDBusConnection(QString());
    QTextStream(stderr) << "bluez: stopped\n";
    QTimer::singleShot(pauseMs, this, [this] {
        QString error;
        if (!start(&error))
            QTextStream(stderr) << "bluez: " << error << "\n";
        else
            QTextStream(stderr) << "bluez: started again\n";
    });
}

QString BluezService::introspect(const QString&) const
{
    return {};
}

void BluezService::reply(const QDBusMessage& call, const QList<QVariant>& arguments)
{
    m_connection.send(call.createReply(arguments));
}

void BluezService::refuse(const QDBusMessage& call, const QString& error, const QString& text)
{
    QTextStream(stderr) << "bluez:   refused " << call.member() << ": " << error << "\n";
    m_connection.send(call.createErrorReply(error, text));
}

bool BluezService::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString path = message.path();
    if (path == QLatin1String(controlPath))
        return handleControl(message);

    QString line = QStringLiteral("%1.%2 %3").arg(message.interface().section(QLatin1Char('.'), -1), message.member(), path);
    if (message.interface() == kProperties)
        line += QLatin1Char(' ') + message.arguments().value(1).toString();
    if (message.member() == QLatin1String("WriteValue")) {
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(1));
        line += QStringLiteral(" type=") + options.value(QStringLiteral("type")).toString();
    }
    m_calls << line;
    QTextStream(stderr) << "bluez: " << line << "\n";

    if (path == QLatin1String("/") && message.interface() == kObjectManager
        && message.member() == QLatin1String("GetManagedObjects")) {
        // A daemon that has just started finds its adapter while its first answer is on the
        // way. A client may be handed the adapter's signal before that older answer (Qt's
        // D-Bus does so at times); the signal goes first here, so that every run meets it.
        const QVariant objects = QVariant::fromValue(m_tree.managedObjects());
        addAdapterWhenFound();
        // In a crowded room somebody new is heard while the answer is on its way.
        if (m_passersBy)
            passerByHeard();
        reply(message, {objects});
        return true;
    }
    if (message.interface() == kProperties)
        return handleProperties(message);
    if (path == QLatin1String(adapterPath) && message.interface() == kAdapter && m_adapterPresent)
        return handleAdapter(message);
    for (BluezScaleDevice* d : std::as_const(m_devices)) {
        if (m_tree.contains(d->path()) && d->handle(message))
            return true;
    }
    refuse(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), path);
    return true;
}

bool BluezService::handleProperties(const QDBusMessage& call)
{
    const QList<QVariant> a = call.arguments();
    const QString path = call.path();
    const QString interface = a.value(0).toString();
    if (!m_tree.has(path, interface)) {
        refuse(call, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), QStringLiteral("No such interface"));
        return true;
    }
    if (call.member() == QLatin1String("GetAll")) {
        reply(call, {m_tree.properties(path, interface)});
    } else if (call.member() == QLatin1String("Get")) {
        const QVariantMap properties = m_tree.properties(path, interface);
        const QString name = a.value(1).toString();
        if (!properties.contains(name))
            refuse(call, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), QStringLiteral("No such property"));
        else
            reply(call, {QVariant::fromValue(QDBusVariant(properties.value(name)))});
    } else if (call.member() == QLatin1String("Set")) {
        const QString name = a.value(1).toString();
        const QVariant value = qvariant_cast<QDBusVariant>(a.value(2)).variant();
        if (path == QLatin1String(adapterPath) && name == QLatin1String("Powered")) {
            setPowered(value.toBool());
            reply(call);
        } else if (path == QLatin1String(adapterPath)
                   && (name == QLatin1String("Discoverable") || name == QLatin1String("Pairable"))) {
            m_tree.setProperty(path, interface, name, value.toBool());
            reply(call);
        } else {
            refuse(call, QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"), name);
        }
    } else {
        refuse(call, kUnknownMethod, call.member());
    }
    return true;
}

bool BluezService::handleAdapter(const QDBusMessage& call)
{
    const QString member = call.member();
    const bool powered = m_tree.property(QString::fromLatin1(adapterPath), kAdapter, QStringLiteral("Powered")).toBool();
    if (member == QLatin1String("StartDiscovery") || member == QLatin1String("StopDiscovery")
        || member == QLatin1String("SetDiscoveryFilter")) {
        if (!powered && member != QLatin1String("SetDiscoveryFilter")) {
            refuse(call, QStringLiteral("org.bluez.Error.NotReady"), QStringLiteral("Resource Not Ready"));
            return true;
        }
        return handleDiscovery(call, call.service());
    } else if (member == QLatin1String("GetDiscoveryFilters")) {
        reply(call, {QStringList{QStringLiteral("UUIDs"), QStringLiteral("RSSI"), QStringLiteral("Transport"),
                                 QStringLiteral("DuplicateData")}});
    } else if (member == QLatin1String("RemoveDevice")) {
        const QString devicePath = qvariant_cast<QDBusObjectPath>(call.arguments().value(0)).path();
        for (BluezScaleDevice* d : std::as_const(m_devices)) {
            if (d->path() == devicePath) {
                d->removed();
                reply(call);
                return true;
            }
        }
        refuse(call, QStringLiteral("org.bluez.Error.DoesNotExist"), QStringLiteral("Does Not Exist"));
    } else {
        refuse(call, kUnknownMethod, member);
    }
    return true;
}

bool BluezService::handleDiscovery(const QDBusMessage& call, const QString& client)
{
    const QString member = call.member();
    if (member == QLatin1String("SetDiscoveryFilter")) {
        // An empty filter clears the client's own; the others keep theirs. A client that
        // discovers already changes the scan under way: it starts again under the new filter.
        const QString mergedBefore = mergedFilter();
        m_discoveryClients[client].filter = qdbus_cast<QVariantMap>(call.arguments().value(0));
        reply(call);
        if (m_advertising.isActive() && mergedFilter() != mergedBefore)
            startScanWindow();
        return true;
    }
    if (member == QLatin1String("StartDiscovery")) {
        DiscoveryClient& session = m_discoveryClients[client];
        // BlueZ keeps the client on its list of discovering ones until its stop is done.
        if (session.discovering) {
            refuse(call, QStringLiteral("org.bluez.Error.InProgress"), QStringLiteral("Operation already in progress"));
            return true;
        }
        const QString mergedBefore = mergedFilter();
        session.discovering = true;
        if (m_advertising.isActive()) {
            // The controller scans already. Where the client's filter changes the merged one,
            // BlueZ stops the scan and starts it again under the new filter, and answers once it
            // runs: a new window, whose duplicate filter has reported nothing yet.
            if (mergedFilter() == mergedBefore) {
                reply(call);
                return true;
            }
            session.pending = true;
            call.setDelayedReply(true);
            restartScanThenReply(call, client);
            return true;
        }
        session.pending = true;
        call.setDelayedReply(true);
        replyAfterController(call, client, true);
        return true;
    }
    const DiscoveryClient session = m_discoveryClients.value(client);
    if (!session.discovering) {
        refuse(call, QStringLiteral("org.bluez.Error.Failed"), QStringLiteral("No discovery started"));
        return true;
    }
    if (session.pending) {
        refuse(call, QStringLiteral("org.bluez.Error.InProgress"), QStringLiteral("Operation already in progress"));
        return true;
    }
    // Advertisements heard while the stop was on its way are still announced before it.
    advertiseAll();
    bool others = false;
    for (auto it = m_discoveryClients.cbegin(); it != m_discoveryClients.cend(); ++it)
        others = others || (it.key() != client && it.value().discovering);
    // The controller scans on for the others; while it rests between windows there is nothing
    // to stop. Either way BlueZ answers at once, and Discovering changes after the answer.
    if (others || m_phase == ScanPhase::Resting) {
        const QString mergedBefore = mergedFilter();
        m_discoveryClients[client].discovering = false;
        reply(call);
        followSessions();
        // The others' filter is in force now: the scan starts again under it.
        if (others && m_advertising.isActive() && mergedFilter() != mergedBefore)
            startScanWindow();
        return true;
    }
    m_discoveryClients[client].pending = true;
    call.setDelayedReply(true);
    replyAfterController(call, client, false);
    return true;
}

void BluezService::replyAfterController(const QDBusMessage& call, const QString& client, bool starting)
{
    // BlueZ answers as the controller is done, then signals Discovering.
    const auto done = [this, call, client, starting] {
        const auto session = m_discoveryClients.find(client);
        if (session != m_discoveryClients.end()) {
            session->pending = false;
            session->discovering = starting;
        }
        reply(call);
        followSessions();
    };
    if (m_quick) {
        done();
        return;
    }
    QTimer::singleShot(kControllerMs, this, [done, generation = m_generation, this] {
        if (generation != m_generation)
            return;  // the daemon that was asked is gone, and the bus answered for it
        done();
    });
}

void BluezService::restartScanThenReply(const QDBusMessage& call, const QString& client)
{
    const auto done = [this, call, client] {
        const auto session = m_discoveryClients.find(client);
        if (session != m_discoveryClients.end())
            session->pending = false;
        if (m_advertising.isActive())
            startScanWindow();
        reply(call);
    };
    if (m_quick) {
        done();
        return;
    }
    // The controller stops its scan, then starts the new one.
    QTimer::singleShot(2 * kControllerMs, this, [done, generation = m_generation, this] {
        if (generation != m_generation)
            return;
        done();
    });
}

QString BluezService::mergedFilter() const
{
    // As BlueZ merges the clients' filters: none while only clients without one discover; every
    // device, whatever its signal, where clients with and without one discover together; else
    // the union of the services asked for, the weakest signal any client accepts, and duplicates
    // where any client asks for them.
    bool regular = false;
    bool filtered = false;
    bool duplicates = false;
    QStringList uuids;
    bool everyUuid = false;
    std::optional<int> rssi;
    bool everyRssi = false;
    QStringList transports;
    for (const DiscoveryClient& c : m_discoveryClients) {
        if (!c.discovering)
            continue;
        if (!narrows(c.filter)) {
            regular = true;
            continue;
        }
        filtered = true;
        const QVariantMap& f = c.filter;
        duplicates = duplicates || f.value(QStringLiteral("DuplicateData"), false).toBool();
        const QStringList asked = f.value(QStringLiteral("UUIDs")).toStringList();
        everyUuid = everyUuid || asked.isEmpty();
        for (const QString& u : asked) {
            if (!uuids.contains(u.toLower()))
                uuids << u.toLower();
        }
        if (f.contains(QStringLiteral("RSSI")))
            rssi = std::min(rssi.value_or(127), f.value(QStringLiteral("RSSI")).toInt());
        else
            everyRssi = true;
        const QString transport = f.value(QStringLiteral("Transport"), QStringLiteral("auto")).toString();
        if (!transports.contains(transport))
            transports << transport;
    }
    if (!filtered)
        return QString();
    if (regular)
        return QStringLiteral("every device dup=%1").arg(duplicates);
    uuids.sort();
    transports.sort();
    return QStringLiteral("uuids=%1 rssi=%2 transport=%3 dup=%4")
        .arg(everyUuid ? QStringLiteral("*") : uuids.join(u','),
             everyRssi || !rssi ? QStringLiteral("*") : QString::number(*rssi), transports.join(u','))
        .arg(duplicates);
}

void BluezService::followSessions()
{
    bool any = false;
    for (const DiscoveryClient& c : std::as_const(m_discoveryClients))
        any = any || c.discovering;
    if (any != m_advertising.isActive())
        setDiscovering(any);
}

bool BluezService::duplicatesReported() const
{
    for (const DiscoveryClient& c : m_discoveryClients) {
        if (c.discovering && c.filter.value(QStringLiteral("DuplicateData"), false).toBool())
            return true;
    }
    return false;
}

bool BluezService::narrows(const QVariantMap& f)
{
    // One that asks for nothing beyond the adapter's own scan is none. The adapter is a dual-mode
    // one: a transport of its own limits.
    return !f.value(QStringLiteral("UUIDs")).toStringList().isEmpty() || f.contains(QStringLiteral("RSSI"))
           || f.contains(QStringLiteral("Pathloss")) || f.value(QStringLiteral("DuplicateData"), false).toBool()
           || !f.value(QStringLiteral("Pattern")).toString().isEmpty()
           || f.value(QStringLiteral("Transport"), QStringLiteral("auto")).toString() != QLatin1String("auto");
}

bool BluezService::filterInForce() const
{
    return !mergedFilter().isEmpty();
}

void BluezService::endSessionsOf(const QString& client)
{
    for (BluezScaleDevice* d : std::as_const(m_devices))
        d->clientLeft(client);
    if (m_discoveryClients.remove(client))
        followSessions();
}

void BluezService::nameOwnerChanged(const QString& name, const QString&, const QString& newOwner)
{
    if (name.startsWith(QLatin1Char(':')) && newOwner.isEmpty()) {
        QTextStream(stderr) << "bluez: client " << name << " left the bus\n";
        endSessionsOf(name);
    }
}

void BluezService::passerByHeard()
{
    if (!m_adapterPresent)
        return;
    const int n = ++m_passersByHeard;
    const QString address = QStringLiteral("5A:%1:%2:00:00:01").arg(n / 256, 2, 16, QLatin1Char('0')).arg(n % 256, 2, 16, QLatin1Char('0')).toUpper();
    const QString path = QString::fromLatin1(adapterPath) + QStringLiteral("/dev_") + QString(address).replace(QLatin1Char(':'), QLatin1Char('_'));
    m_tree.add(path, {{QStringLiteral("org.bluez.Device1"),
                       {{QStringLiteral("Address"), address},
                        {QStringLiteral("AddressType"), QStringLiteral("random")},
                        {QStringLiteral("Alias"), QString(address).replace(QLatin1Char(':'), QLatin1Char('-'))},
                        {QStringLiteral("Paired"), false},
                        {QStringLiteral("Connected"), false},
                        {QStringLiteral("RSSI"), QVariant::fromValue(qint16(-80))},
                        {QStringLiteral("Adapter"), QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(adapterPath)))},
                        {QStringLiteral("UUIDs"), QStringList()}}},
                      {QStringLiteral("org.freedesktop.DBus.Properties"), {}}});
}

void BluezService::setDiscovering(bool discovering)
{
    m_tree.setProperty(QString::fromLatin1(adapterPath), kAdapter, QStringLiteral("Discovering"), discovering);
    if (discovering) {
        m_advertising.start();
        startScanWindow();
    } else if (m_advertising.isActive()) {
        stopScanning();
        // Once the discovery ends, BlueZ no longer knows how strongly a device is heard.
        for (BluezScaleDevice* d : std::as_const(m_devices))
            d->discoveryEnded();
    }
}

void BluezService::stopScanning()
{
    m_advertising.stop();
    m_scanPhase.stop();
    m_phase = ScanPhase::Off;
}

void BluezService::startScanWindow()
{
    m_phase = ScanPhase::Scanning;
    m_phases << QStringLiteral("scanning");
    for (BluezScaleDevice* d : std::as_const(m_devices))
        d->newScanWindow();
    if (m_quick)
        m_scanPhase.stop();
    else
        m_scanPhase.start(kScanWindowMs);
    QTimer::singleShot(0, this, &BluezService::advertiseAll);
}

void BluezService::nextScanPhase()
{
    if (m_phase == ScanPhase::Scanning) {
        // Under a discovery filter BlueZ starts the next window as soon as one ends; only an
        // unfiltered discovery rests between them.
        if (filterInForce()) {
            startScanWindow();
            return;
        }
        m_phase = ScanPhase::Resting;
        m_phases << QStringLiteral("resting");
        m_scanPhase.start(kScanRestMs);
    } else if (m_phase == ScanPhase::Resting) {
        startScanWindow();
    }
}

void BluezService::setPowered(bool powered)
{
    const QString adapter = QString::fromLatin1(adapterPath);
    m_powered = powered;
    if (!m_adapterPresent)
        return;
    if (!powered) {
        // Powering off ends every client's discovery.
        m_discoveryClients.clear();
        setDiscovering(false);
        for (BluezScaleDevice* d : std::as_const(m_devices))
            d->adapterPoweredOff();
    }
    for (BluezScaleDevice* d : std::as_const(m_devices))
        d->setAdapterPowered(powered);
    m_tree.setProperty(adapter, kAdapter, QStringLiteral("PowerState"), powered ? QStringLiteral("on") : QStringLiteral("off"));
    m_tree.setProperty(adapter, kAdapter, QStringLiteral("Powered"), powered);
}

void BluezService::advertiseAll()
{
    if (!m_advertising.isActive() || m_phase != ScanPhase::Scanning)
        return;
    const bool everyOne = m_quick || duplicatesReported();
    const bool everyRssi = filterInForce();
    for (BluezScaleDevice* d : std::as_const(m_devices))
        d->advertise(everyOne, everyRssi);
}

BluezScaleDevice* BluezService::device(const QString& address) const
{
    for (BluezScaleDevice* d : m_devices) {
        if (d->address().compare(address, Qt::CaseInsensitive) == 0)
            return d;
    }
    return nullptr;
}

bool BluezService::handleControl(const QDBusMessage& call)
{
    const QList<QVariant> a = call.arguments();
    const QString member = call.member();
    if (member == QLatin1String("AddScale")) {
        const std::optional<SimulatedScaleModel> model = SimulatedScaleModel::named(a.value(0).toString());
        if (!model || device(a.value(1).toString())) {
            refuse(call, kInvalidArguments, QStringLiteral("unknown model or address taken"));
            return true;
        }
        auto* scale = new SimulatedScale(*model);
        scale->setAddress(a.value(1).toString());
        if (a.value(2).toInt() > 0)
            scale->setFamily(quint8(a.value(2).toInt()));
        scale->setFrameInterval(kFrameMs);
        auto* d = new BluezScaleDevice(scale, QString::fromLatin1(adapterPath), m_tree, m_connection, this);
        d->setAdapterPowered(m_adapterPresent && m_powered);
        d->setConnectTimeout(m_connectTimeoutMs);
        d->setDisconnectHold(m_quick ? 0 : m_disconnectHoldMs);
        d->setTemporaryTimeout(m_quick ? 0 : kTemporaryDeviceMs);
        m_devices.append(d);
        reply(call);
        return true;
    }
    if (member == QLatin1String("SetPowered")) {
        setPowered(a.value(0).toBool());
        reply(call);
        return true;
    }
    if (member == QLatin1String("RemoveAdapter")) {
        removeAdapter();
        reply(call);
        return true;
    }
    if (member == QLatin1String("AddAdapter")) {
        if (!m_adapterPresent) {
            // A dongle plugged in comes up powered, as bluetoothd powers adapters it finds.
            m_powered = true;
            addAdapter();
        }
        reply(call);
        return true;
    }
    if (member == QLatin1String("Restart")) {
        // No answer: the daemon is gone before it could give one.
        const int pause = a.value(0).toInt();
        QTimer::singleShot(0, this, [this, pause] { restart(pause); });
        return true;
    }
    if (member == QLatin1String("SetQuickTiming")) {
        setQuickTiming(a.value(0).toBool());
        reply(call);
        return true;
    }
    if (member == QLatin1String("ScanPhase")) {
        static const char* const kPhases[] = {"off", "scanning", "resting"};
        reply(call, {QString::fromLatin1(kPhases[int(m_phase)])});
        return true;
    }
    if (member == QLatin1String("ScanPhases")) {
        reply(call, {m_phases});
        return true;
    }
    if (member == QLatin1String("SetDisconnectHold")) {
        setDisconnectHold(a.value(0).toInt());
        reply(call);
        return true;
    }
    if (member == QLatin1String("SetConnectTimeout")) {
        setConnectTimeout(a.value(0).toInt());
        reply(call);
        return true;
    }
    if (member == QLatin1String("OtherProgramDiscovers")) {
        // Another program (a settings panel, bluetoothctl) on a connection of its own, with the
        // filter it gives (none when empty).
        const QString other = QStringLiteral(":other-program");
        const bool scanning = m_advertising.isActive();
        const QString mergedBefore = mergedFilter();
        if (a.value(0).toBool() && m_adapterPresent && m_powered) {
            m_discoveryClients[other].discovering = true;
            m_discoveryClients[other].filter = qdbus_cast<QVariantMap>(a.value(1));
        } else
            m_discoveryClients.remove(other);
        followSessions();
        if (scanning && m_advertising.isActive() && mergedFilter() != mergedBefore)
            startScanWindow();
        reply(call);
        return true;
    }
    if (member == QLatin1String("SetPassersBy")) {
        m_passersBy = a.value(0).toBool();
        reply(call);
        return true;
    }
    if (member == QLatin1String("DiscoveryCallsWaiting")) {
        int waiting = 0;
        for (const DiscoveryClient& c : std::as_const(m_discoveryClients))
            waiting += c.pending ? 1 : 0;
        reply(call, {waiting});
        return true;
    }
    if (member == QLatin1String("IsDiscovering")) {
        reply(call, {m_advertising.isActive()});
        return true;
    }
    if (member == QLatin1String("Calls")) {
        reply(call, {m_calls});
        return true;
    }
    BluezScaleDevice* d = device(a.value(0).toString());
    if (!d) {
        refuse(call, kInvalidArguments, QStringLiteral("no scale at %1").arg(a.value(0).toString()));
        return true;
    }
    if (member == QLatin1String("StepOn")) {
        d->scale()->setWeight(float(a.value(1).toDouble()));
        d->scale()->setImpedance(a.value(2).toInt());
        d->scale()->weigh();
        reply(call);
    } else if (member == QLatin1String("SetInRange")) {
        d->setInRange(a.value(1).toBool());
        reply(call);
    } else if (member == QLatin1String("SwitchOffAfterFrames")) {
        d->switchOffAfterFrames(a.value(1).toInt());
        reply(call);
    } else if (member == QLatin1String("SwitchOffAfterWeighing")) {
        d->switchOffAfterWeighing();
        reply(call);
    } else if (member == QLatin1String("SetRssi")) {
        d->setRssi(a.value(1).toInt());
        reply(call);
    } else if (member == QLatin1String("IsRemembered")) {
        reply(call, {d->isRemembered()});
    } else if (member == QLatin1String("SwitchOffAtNextConnect")) {
        d->switchOffAtNextConnect();
        reply(call);
    } else if (member == QLatin1String("DropLink")) {
        d->dropLink();
        reply(call);
    } else if (member == QLatin1String("SetLengthByteOffset")) {
        d->scale()->setLengthByteOffset(a.value(1).toInt());
        reply(call);
    } else if (member == QLatin1String("SendRaw")) {
        d->scale()->sendRaw(QByteArray::fromHex(a.value(1).toString().toLatin1()), a.value(2).toBool());
        reply(call);
    } else if (member == QLatin1String("SetTwoDecimals")) {
        d->scale()->setTwoDecimals(a.value(1).toBool());
        reply(call);
    } else if (member == QLatin1String("AddStoredRecord")) {
        SimulatedScale::StoredRecord record;
        record.weight = float(a.value(1).toDouble());
        record.impedance = a.value(2).toInt();
        record.secondImpedance = a.value(3).toInt();
        record.time = QDateTime::fromMSecsSinceEpoch(a.value(4).toLongLong());
        d->scale()->addStoredRecord(record);
        reply(call);
    } else if (member == QLatin1String("Writes")) {
        QStringList lines;
        for (const BluezScaleDevice::WriteRecord& w : d->writes())
            lines << QStringLiteral("%1 %2 %3").arg(w.characteristic, w.type, QString::fromLatin1(w.value.toHex()));
        reply(call, {lines});
    } else if (member == QLatin1String("Notifying")) {
        reply(call, {d->notifying()});
    } else if (member == QLatin1String("SwitchedOnThisLink")) {
        reply(call, {d->switchedOnThisLink()});
    } else if (member == QLatin1String("LastDisconnectAnswered")) {
        reply(call, {d->lastDisconnectAnswered()});
    } else if (member == QLatin1String("HasPendingConnect")) {
        reply(call, {d->hasPendingConnect()});
    } else if (member == QLatin1String("IsConnected")) {
        reply(call, {d->isConnected()});
    } else {
        refuse(call, kUnknownMethod, member);
    }
    return true;
}
