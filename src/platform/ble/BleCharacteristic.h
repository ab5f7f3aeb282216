#pragma once

#include <QBluetoothUuid>
#include <QObject>

class BleService;

// A characteristic of a connected peripheral. Its identity is the object: a peripheral keeps the
// same object for the same characteristic as long as the service lives.
class BleCharacteristic : public QObject
{
    Q_OBJECT
public:
    BleCharacteristic(const QBluetoothUuid& uuid, int properties, BleService* service);

    QBluetoothUuid uuid() const { return m_uuid; }
    // BleProperty bits.
    int properties() const { return m_properties; }
    BleService* service() const;

    bool isNotifying() const { return m_notifying; }
    void setNotifying(bool notifying) { m_notifying = notifying; }

private:
    QBluetoothUuid m_uuid;
    int m_properties;
    bool m_notifying = false;
};
