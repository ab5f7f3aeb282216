#include "modules/bluetooth/QtBleCentral.h"

#include "modules/bluetooth/BluezWatch.h"
#include "modules/bluetooth/QtBlePeripheral.h"

#include <QtEndian>

namespace {
// How long a report BlueZ made before this central's scan started counts as the device heard now:
// BlueZ's discovery reports an unchanged advertisement once a scan window of 10.24 s. (An
// unfiltered discovery of another program rests 5 s between windows, but this central's filter,
// joining it, starts a new window at once, which reports the scale at its next advertisement.)
constexpr qint64 kHeardLatelyMs = 10240;
} // namespace

QtBleCentral::QtBleCentral(const QString& cachesFolder, QObject* parent) : BleCentral(parent), m_names(cachesFolder)
{
    m_agent = new QBluetoothDeviceDiscoveryAgent(this);
    m_agent->setLowEnergyDiscoveryTimeout(0);  // scan until told to stop
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &QtBleCentral::found);
    // A change of the signal strength or manufacturer data: an advertisement heard.
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields) { report(info, false); });
    // The agent has stopped (its adapter gone, powered off, or refused): the next scan the link
    // asks for starts it again. The power state is the watch's to tell.
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, [this] { m_scanning = false; });

    // Like the phone's central: Unknown now, the real state a moment later.
    m_watch = new BluezWatch(this);
    connect(m_watch, &BluezWatch::stateChanged, this, &QtBleCentral::setState);
    connect(m_watch, &BluezWatch::daemonLost, this, &QtBleCentral::daemonLost);
    connect(m_watch, &BluezWatch::deviceConnected, this, &QtBleCentral::heldLinkMade);
    connect(m_watch, &BluezWatch::linkNameRead, this, [this](const QString& address, const QString& name) {
        m_names.remember(address, name);
        if (QtBlePeripheral* p = peripheralWithAddress(address))
            p->setLinkName(name);
    });
}

void QtBleCentral::setState(BleCentralState state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (state != BleCentralState::PoweredOn)
        stopScan();
    emit stateChanged(state);
}

void QtBleCentral::daemonLost()
{
    // Qt keeps waiting on a daemon that is gone: its discovery stays registered and its links
    // look up. Both end here, so the next daemon is asked afresh.
    stopScan();
    for (QtBlePeripheral* p : std::as_const(m_peripherals))
        p->abandonLink();
}

QByteArray QtBleCentral::rawManufacturerData(const QBluetoothDeviceInfo& info)
{
    const QList<quint16> ids = info.manufacturerIds();
    if (ids.isEmpty())
        return {};
    const quint16 id = ids.first();
    QByteArray raw(2, '\0');
    qToLittleEndian(id, raw.data());
    return raw + info.manufacturerData(id);
}

BleAdvertisement QtBleCentral::advertisementOf(const QBluetoothDeviceInfo& info)
{
    BleAdvertisement ad;
    if (!info.name().isEmpty())
        ad.localName = info.name();
    if (!info.manufacturerIds().isEmpty())
        ad.manufacturerData = rawManufacturerData(info);
    ad.serviceUuids = info.serviceUuids();
    return ad;
}

QtBlePeripheral* QtBleCentral::peripheralWithAddress(const QString& address) const
{
    for (QtBlePeripheral* p : m_peripherals) {
        if (p->identifier().compare(address, Qt::CaseInsensitive) == 0)
            return p;
    }
    return nullptr;
}

QtBlePeripheral* QtBleCentral::peripheralFor(const QBluetoothDeviceInfo& info)
{
    const QString id = QtBlePeripheral::identifierOf(info);
    QtBlePeripheral* p = m_peripherals.value(id, nullptr);
    if (p) {
        p->updateInfo(info);
        return p;
    }
    p = new QtBlePeripheral(info, m_names.nameOf(id), this);
    connect(p, &QtBlePeripheral::linkConnected, this, [this, p] { emit peripheralConnected(p); });
    connect(p, &QtBlePeripheral::linkFailed, this, [this, p](const QString& error) {
        // Qt has given up; BlueZ would go on trying and make the link for nobody.
        m_watch->callOffConnect(p->identifier());
        emit peripheralFailedToConnect(p, error);
    });
    connect(p, &QtBlePeripheral::linkLost, this,
            [this, p](const QString& error) { emit peripheralDisconnected(p, error); });
    m_peripherals.insert(id, p);
    return p;
}

void QtBleCentral::found(const QBluetoothDeviceInfo& info)
{
    const QString id = QtBlePeripheral::identifierOf(info);
    if (!m_starting) {
        report(info, false);  // a device BlueZ has just heard for the first time
        return;
    }
    // A device BlueZ keeps, with whatever signal strength it last had (kept for as long as any
    // program discovers): no sighting, as a scale asleep must not be connected, unless the watch
    // saw BlueZ report it a moment ago for another program's discovery, while this central did
    // not scan. BlueZ would report it again only in its next scan window, up to 10.24 s away; what
    // this central's own scan heard, it has told already.
    m_keptAtStart.insert(id, info);
    const std::optional<qint64> sinceHeard = m_watch->msSinceHeard(id);
    if (m_watch->isConnected(id))
        report(info, true);
    else if (sinceHeard && *sinceHeard <= kHeardLatelyMs
             && (!m_sinceScanStopped.isValid() || *sinceHeard < m_sinceScanStopped.elapsed()))
        report(info, false);
}

void QtBleCentral::heldLinkMade(const QString& address)
{
    QtBlePeripheral* own = peripheralWithAddress(address);
    if (!m_scanning || (own && own->hasLink()))
        return;
    for (auto it = m_keptAtStart.cbegin(); it != m_keptAtStart.cend(); ++it) {
        if (it.key().compare(address, Qt::CaseInsensitive) == 0) {
            report(it.value(), true);
            return;
        }
    }
}

void QtBleCentral::report(const QBluetoothDeviceInfo& info, bool held)
{
    // A report after stopScan would make the link connect a second time.
    if (!m_scanning)
        return;
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    // BlueZ knows the signal strength of a device only while it hears it (0 is "none").
    if (info.rssi() == 0 && !held)
        return;
    if (!m_filter.isEmpty()) {
        bool matches = false;
        for (const QBluetoothUuid& u : info.serviceUuids())
            matches = matches || m_filter.contains(u);
        if (!matches)
            return;
    }
    const QString id = QtBlePeripheral::identifierOf(info);
    if (!m_allowDuplicates && m_seenThisScan.contains(id))
        return;
    m_seenThisScan.insert(id);
    QtBlePeripheral* peripheral = peripheralFor(info);
    BleAdvertisement advertisement = advertisementOf(info);
    advertisement.localName = peripheral->advertisedName();
    advertisement.connected = held;
    emit peripheralDiscovered(peripheral, advertisement, int(info.rssi()));
}

void QtBleCentral::scanForPeripherals(const QList<QBluetoothUuid>& services, bool allowDuplicates)
{
    m_filter = services;
    m_allowDuplicates = allowDuplicates;
    m_seenThisScan.clear();
    if (m_state != BleCentralState::PoweredOn)
        return;
    if (m_agent->isActive())
        m_agent->stop();
    m_scanning = true;
    m_keptAtStart.clear();
    // Qt reports the devices BlueZ keeps from inside its start.
    m_starting = true;
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    m_starting = false;
    if (m_agent->isActive())
        m_watch->startOwnDiscovery();
}

void QtBleCentral::stopScan()
{
    const bool wasScanning = m_scanning || m_agent->isActive();
    if (m_scanning)
        m_sinceScanStopped.start();
    m_scanning = false;
    if (m_agent->isActive())
        m_agent->stop();
    // Whatever session Qt left running; while it runs BlueZ keeps the signal strength of devices
    // no longer heard.
    if (wasScanning)
        m_watch->stopOwnDiscovery();
}

bool QtBleCentral::isScanning() const
{
    return m_scanning;
}

void QtBleCentral::connectPeripheral(BlePeripheral* peripheral)
{
    for (QtBlePeripheral* p : std::as_const(m_peripherals)) {
        if (p == peripheral) {
            p->connectToDevice(m_watch->isConnected(p->identifier()));
            return;
        }
    }
}

void QtBleCentral::cancelPeripheralConnection(BlePeripheral* peripheral)
{
    for (QtBlePeripheral* p : std::as_const(m_peripherals)) {
        if (p == peripheral) {
            p->disconnectFromDevice();
            return;
        }
    }
}
