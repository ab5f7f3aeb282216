#pragma once

#include "platform/ble/BleTypes.h"

#include <QList>
#include <QObject>
#include <QString>

class BleCharacteristic;
class BleService;

// A remote peripheral as a central sees it. The central owns it and keeps the same object for
// the same device. GATT results arrive as signals on the main thread, never inside the call.
class BlePeripheral : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString name() const = 0;
    virtual QString identifier() const = 0;
    QList<BleService*> services() const { return m_services; }

    // An empty filter discovers every service or characteristic.
    virtual void discoverServices(const QList<QBluetoothUuid>& filter) = 0;
    virtual void discoverCharacteristics(BleService* service, const QList<QBluetoothUuid>& filter) = 0;
    virtual void setNotifyValue(bool enabled, BleCharacteristic* characteristic) = 0;
    virtual void writeValue(const QByteArray& value, BleCharacteristic* characteristic,
                            BleWriteType type) = 0;

signals:
    // An empty error means success.
    void servicesDiscovered(const QString& error);
    void characteristicsDiscovered(BleService* service, const QString& error);
    // A value notified while the link was up comes before the central tells that the link
    // ended, also when it ended right after: as a phone hands over what it received before.
    void valueUpdated(BleCharacteristic* characteristic, const QByteArray& value, const QString& error);

protected:
    void replaceServices(const QList<BleService*>& services);
    BleService* serviceWithUuid(const QBluetoothUuid& uuid) const;

private:
    QList<BleService*> m_services;
};
