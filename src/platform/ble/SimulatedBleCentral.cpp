#include "platform/ble/SimulatedBleCentral.h"

#include "platform/ble/SimulatedBlePeripheral.h"
#include "platform/ble/SimulatedScale.h"

#include <QPointer>

SimulatedBleCentral::SimulatedBleCentral(QObject* parent, BleCentralState initialState) : BleCentral(parent)
{
    connect(&m_advertisingTimer, &QTimer::timeout, this, &SimulatedBleCentral::advertiseNow);
    QTimer::singleShot(0, this, [this, initialState] { setPowerState(initialState); });
}

SimulatedBlePeripheral* SimulatedBleCentral::addScale(SimulatedScale* scale)
{
    scale->setParent(this);
    auto* peripheral = new SimulatedBlePeripheral(scale, this);
    m_peripherals.append(peripheral);
    // A scale that switches itself off drops its link, as one out of reach does.
    connect(scale, &SimulatedScale::awakeChanged, this, [this, peripheral](bool awake) {
        if (!awake && m_links.value(peripheral, Link::None) == Link::Connected)
            endLink(peripheral, QStringLiteral("The connection has timed out unexpectedly."));
    });
    return peripheral;
}

QList<SimulatedScale*> SimulatedBleCentral::scales() const
{
    QList<SimulatedScale*> result;
    for (SimulatedBlePeripheral* p : m_peripherals)
        result.append(p->scale());
    return result;
}

SimulatedBlePeripheral* SimulatedBleCentral::peripheralFor(const SimulatedScale* scale) const
{
    for (SimulatedBlePeripheral* p : m_peripherals) {
        if (p->scale() == scale)
            return p;
    }
    return nullptr;
}

SimulatedBlePeripheral* SimulatedBleCentral::simulated(BlePeripheral* peripheral) const
{
    for (SimulatedBlePeripheral* p : m_peripherals) {
        if (p == peripheral)
            return p;
    }
    return nullptr;
}

void SimulatedBleCentral::setPowerState(BleCentralState state)
{
    m_state = state;
    if (state != BleCentralState::PoweredOn) {
        m_scanning = false;
        m_advertisingTimer.stop();
        const auto links = m_links.keys();
        for (SimulatedBlePeripheral* p : links)
            endLink(p, QStringLiteral("Bluetooth is not powered on."));
    }
    emit stateChanged(state);
}

void SimulatedBleCentral::setAdvertisingInterval(int milliseconds)
{
    m_advertisingTimer.setInterval(milliseconds);
    if (milliseconds <= 0)
        m_advertisingTimer.stop();
    else if (m_scanning)
        m_advertisingTimer.start();
}

void SimulatedBleCentral::setInRange(SimulatedScale* scale, bool inRange)
{
    SimulatedBlePeripheral* p = peripheralFor(scale);
    if (!p)
        return;
    if (inRange)
        m_outOfRange.remove(p);
    else
        m_outOfRange.insert(p);
}

void SimulatedBleCentral::scanForPeripherals(const QList<QBluetoothUuid>& services, bool allowDuplicates)
{
    ++m_scanRequests;
    m_filter = services;
    m_allowDuplicates = allowDuplicates;
    m_seenThisScan.clear();
    // Like the phone, a central that is not powered on does not scan.
    m_scanning = m_state == BleCentralState::PoweredOn;
    if (m_scanning && m_advertisingTimer.interval() > 0)
        m_advertisingTimer.start();
}

void SimulatedBleCentral::stopScan()
{
    m_scanning = false;
    m_advertisingTimer.stop();
}

void SimulatedBleCentral::advertiseNow()
{
    if (!m_scanning)
        return;
    const QList<SimulatedBlePeripheral*> peripherals = m_peripherals;
    for (SimulatedBlePeripheral* p : peripherals) {
        if (!m_scanning)
            break;
        advertise(p);
    }
}

void SimulatedBleCentral::advertise(SimulatedBlePeripheral* peripheral)
{
    if (m_outOfRange.contains(peripheral) || m_links.value(peripheral, Link::None) == Link::Connected
        || !peripheral->scale() || !peripheral->scale()->isAwake())
        return;
    const BleAdvertisement ad = peripheral->scale()->advertisement();
    if (!m_filter.isEmpty()) {
        bool matches = false;
        for (const QBluetoothUuid& u : ad.serviceUuids)
            matches = matches || m_filter.contains(u);
        if (!matches)
            return;
    }
    if (!m_allowDuplicates && m_seenThisScan.contains(peripheral))
        return;
    m_seenThisScan.insert(peripheral);
    emit peripheralDiscovered(peripheral, ad, peripheral->scale()->rssi());
}

void SimulatedBleCentral::connectPeripheral(BlePeripheral* peripheral)
{
    ++m_connectRequests;
    SimulatedBlePeripheral* p = simulated(peripheral);
    if (!p || m_state != BleCentralState::PoweredOn || m_links.value(p, Link::None) != Link::None)
        return;
    m_links.insert(p, Link::Pending);
    QPointer<SimulatedBlePeripheral> target(p);
    QTimer::singleShot(0, this, [this, target] {
        if (target)
            finishConnecting(target);
    });
}

void SimulatedBleCentral::finishConnecting(SimulatedBlePeripheral* peripheral)
{
    if (m_links.value(peripheral, Link::None) != Link::Pending)
        return;  // cancelled meanwhile
    if (m_failConnections > 0 || m_outOfRange.contains(peripheral) || !peripheral->scale()->isAwake()) {
        if (m_failConnections > 0)
            --m_failConnections;
        m_links.remove(peripheral);
        emit peripheralFailedToConnect(peripheral, QStringLiteral("The connection attempt failed."));
        return;
    }
    m_links.insert(peripheral, Link::Connected);
    peripheral->setConnected(true);
    peripheral->scale()->didConnect();
    emit peripheralConnected(peripheral);
}

void SimulatedBleCentral::cancelPeripheralConnection(BlePeripheral* peripheral)
{
    ++m_cancelRequests;
    SimulatedBlePeripheral* p = simulated(peripheral);
    if (!p || m_links.value(p, Link::None) == Link::None)
        return;
    endLink(p, QString());
}

void SimulatedBleCentral::dropConnection(SimulatedScale* scale)
{
    SimulatedBlePeripheral* p = peripheralFor(scale);
    if (p && m_links.value(p, Link::None) == Link::Connected)
        endLink(p, QStringLiteral("The connection has timed out unexpectedly."));
}

void SimulatedBleCentral::endLink(SimulatedBlePeripheral* peripheral, const QString& error)
{
    m_links.remove(peripheral);
    peripheral->setConnected(false);
    if (peripheral->scale())
        peripheral->scale()->didDisconnect();
    QPointer<SimulatedBlePeripheral> target(peripheral);
    QTimer::singleShot(0, this, [this, target, error] {
        if (target)
            emit peripheralDisconnected(target, error);
    });
}
