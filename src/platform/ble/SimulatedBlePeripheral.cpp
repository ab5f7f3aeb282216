#include "platform/ble/SimulatedBlePeripheral.h"

#include "platform/ble/BleCharacteristic.h"
#include "platform/ble/BleService.h"
#include "platform/ble/SimulatedScale.h"

#include <QTimer>

namespace {
const QString kNotConnected = QStringLiteral("The peripheral is not connected.");
}

SimulatedBlePeripheral::SimulatedBlePeripheral(SimulatedScale* scale, QObject* parent)
    : BlePeripheral(parent), m_scale(scale)
{
    connect(scale, &SimulatedScale::notified, this, &SimulatedBlePeripheral::deliverNotification);
}

QString SimulatedBlePeripheral::name() const
{
    return m_scale ? m_scale->peripheralName() : QString();
}

QString SimulatedBlePeripheral::identifier() const
{
    return m_scale ? m_scale->address() : QString();
}

void SimulatedBlePeripheral::later(std::function<void()> task)
{
    QTimer::singleShot(0, this, std::move(task));
}

void SimulatedBlePeripheral::setConnected(bool connected)
{
    m_connected = connected;
    if (!connected) {
        for (BleService* s : services()) {
            for (BleCharacteristic* c : s->characteristics())
                c->setNotifying(false);
        }
    }
}

void SimulatedBlePeripheral::discoverServices(const QList<QBluetoothUuid>& filter)
{
    later([this, filter] {
        if (!m_connected) {
            emit servicesDiscovered(kNotConnected);
            return;
        }
        QList<BleService*> found;
        for (const SimulatedScale::GattService& g : SimulatedScale::gatt()) {
            if (!filter.isEmpty() && !filter.contains(g.uuid))
                continue;
            BleService* existing = serviceWithUuid(g.uuid);
            found.append(existing ? existing : new BleService(g.uuid, this));
        }
        replaceServices(found);
        emit servicesDiscovered(QString());
    });
}

void SimulatedBlePeripheral::discoverCharacteristics(BleService* service, const QList<QBluetoothUuid>& filter)
{
    QPointer<BleService> target(service);
    later([this, target, filter] {
        if (!target)
            return;
        if (!m_connected) {
            emit characteristicsDiscovered(target, kNotConnected);
            return;
        }
        for (const SimulatedScale::GattService& g : SimulatedScale::gatt()) {
            if (g.uuid != target->uuid())
                continue;
            for (const SimulatedScale::GattCharacteristic& c : g.characteristics) {
                if ((filter.isEmpty() || filter.contains(c.uuid)) && !target->characteristic(c.uuid))
                    target->addCharacteristic(c.uuid, c.properties);
            }
        }
        emit characteristicsDiscovered(target, QString());
    });
}

void SimulatedBlePeripheral::setNotifyValue(bool enabled, BleCharacteristic* characteristic)
{
    if (!characteristic || !(characteristic->properties() & BleProperty::Notify))
        return;
    QPointer<BleCharacteristic> target(characteristic);
    later([this, target, enabled] {
        if (!target || !m_connected)
            return;
        target->setNotifying(enabled);
        if (m_scale)
            m_scale->notificationsChanged(target->uuid(), enabled);
    });
}

void SimulatedBlePeripheral::writeValue(const QByteArray& value, BleCharacteristic* characteristic,
                                        BleWriteType type)
{
    if (!characteristic)
        return;
    const int needed = type == BleWriteType::WithoutResponse ? BleProperty::WriteWithoutResponse
                                                             : BleProperty::Write;
    if (!(characteristic->properties() & needed)) {
        ++m_refusedWrites;
        return;
    }
    const QBluetoothUuid uuid = characteristic->uuid();
    later([this, uuid, value, type] {
        if (m_connected && m_scale)
            m_scale->receiveWrite(uuid, value, type);
    });
}

BleCharacteristic* SimulatedBlePeripheral::findCharacteristic(const QUuid& uuid) const
{
    for (BleService* s : services()) {
        if (BleCharacteristic* c = s->characteristic(uuid))
            return c;
    }
    return nullptr;
}

void SimulatedBlePeripheral::deliverNotification(const QUuid& uuid, const QByteArray& value)
{
    BleCharacteristic* c = findCharacteristic(uuid);
    if (!m_connected || !c || !c->isNotifying())
        return;
    // Received while the link was up, it is handed over even when the link ends before it is,
    // ahead of the disconnection: a scale's last frame goes out just before it switches off.
    QPointer<BleCharacteristic> target(c);
    later([this, target, value] {
        if (target)
            emit valueUpdated(target, value, QString());
    });
}
