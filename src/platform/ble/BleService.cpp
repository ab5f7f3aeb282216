#include "platform/ble/BleService.h"

#include "platform/ble/BleCharacteristic.h"

BleService::BleService(const QBluetoothUuid& uuid, QObject* parent) : QObject(parent), m_uuid(uuid)
{
}

BleCharacteristic* BleService::characteristic(const QUuid& uuid) const
{
    for (BleCharacteristic* c : m_characteristics) {
        if (static_cast<const QUuid&>(c->uuid()) == uuid)
            return c;
    }
    return nullptr;
}

BleCharacteristic* BleService::addCharacteristic(const QBluetoothUuid& uuid, int properties)
{
    auto* c = new BleCharacteristic(uuid, properties, this);
    m_characteristics.append(c);
    return c;
}

void BleService::clearCharacteristics()
{
    qDeleteAll(m_characteristics);
    m_characteristics.clear();
}
