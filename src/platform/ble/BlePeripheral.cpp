#include "platform/ble/BlePeripheral.h"

#include "platform/ble/BleService.h"

void BlePeripheral::replaceServices(const QList<BleService*>& services)
{
    for (BleService* s : m_services) {
        if (!services.contains(s))
            s->deleteLater();
    }
    m_services = services;
}

BleService* BlePeripheral::serviceWithUuid(const QBluetoothUuid& uuid) const
{
    for (BleService* s : m_services) {
        if (s->uuid() == uuid)
            return s;
    }
    return nullptr;
}
