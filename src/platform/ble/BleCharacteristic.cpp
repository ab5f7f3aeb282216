#include "platform/ble/BleCharacteristic.h"

#include "platform/ble/BleService.h"

BleCharacteristic::BleCharacteristic(const QBluetoothUuid& uuid, int properties, BleService* service)
    : QObject(service), m_uuid(uuid), m_properties(properties)
{
}

BleService* BleCharacteristic::service() const
{
    return static_cast<BleService*>(parent());
}
