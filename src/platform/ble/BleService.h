#pragma once

#include <QBluetoothUuid>
#include <QList>
#include <QObject>

class BleCharacteristic;

// A GATT service of a connected peripheral; owns its characteristics once they are discovered.
class BleService : public QObject
{
    Q_OBJECT
public:
    BleService(const QBluetoothUuid& uuid, QObject* parent);

    QBluetoothUuid uuid() const { return m_uuid; }
    QList<BleCharacteristic*> characteristics() const { return m_characteristics; }
    BleCharacteristic* characteristic(const QUuid& uuid) const;

    BleCharacteristic* addCharacteristic(const QBluetoothUuid& uuid, int properties);
    void clearCharacteristics();

private:
    QBluetoothUuid m_uuid;
    QList<BleCharacteristic*> m_characteristics;
};
