#pragma once

#include "platform/ble/BlePeripheral.h"

#include <QPointer>

#include <functional>

class SimulatedScale;

// The central's view of a simulated scale: GATT calls go to the scale, its notifications come
// back as value updates, each delivered on a later turn of the event loop.
class SimulatedBlePeripheral : public BlePeripheral
{
    Q_OBJECT
public:
    SimulatedBlePeripheral(SimulatedScale* scale, QObject* parent);

    SimulatedScale* scale() const { return m_scale; }

    QString name() const override;
    QString identifier() const override;
    void discoverServices(const QList<QBluetoothUuid>& filter) override;
    void discoverCharacteristics(BleService* service, const QList<QBluetoothUuid>& filter) override;
    void setNotifyValue(bool enabled, BleCharacteristic* characteristic) override;
    void writeValue(const QByteArray& value, BleCharacteristic* characteristic, BleWriteType type) override;

    bool isConnected() const { return m_connected; }
    void setConnected(bool connected);
    // Writes refused because the characteristic does not allow that kind of write.
    int refusedWrites() const { return m_refusedWrites; }

private:
    void deliverNotification(const QUuid& uuid, const QByteArray& value);
    BleCharacteristic* findCharacteristic(const QUuid& uuid) const;
    void later(std::function<void()> task);

    QPointer<SimulatedScale> m_scale;
    bool m_connected = false;
    int m_refusedWrites = 0;
};
