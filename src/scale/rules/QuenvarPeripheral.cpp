#include "scale/rules/QuenvarPeripheral.h"

#include "platform/ble/BleCharacteristic.h"
#include "platform/ble/BlePeripheral.h"
#include "platform/ble/BleService.h"
#include "scale/rules/QuenvarPeripheralDelegate.h"
#include "scale/rules/ScaleHex.h"

#include <QStringList>

QuenvarPeripheral::QuenvarPeripheral(BlePeripheral* peripheral, QuenvarPeripheralDelegate* delegate, QObject* parent)
    : QObject(parent), m_peripheral(peripheral), m_delegate(delegate)
{
    connect(peripheral, &BlePeripheral::servicesDiscovered, this, &QuenvarPeripheral::servicesDiscovered);
    connect(peripheral, &BlePeripheral::characteristicsDiscovered, this, &QuenvarPeripheral::characteristicsDiscovered);
    connect(peripheral, &BlePeripheral::valueUpdated, this, &QuenvarPeripheral::valueUpdated);
}

QBluetoothUuid QuenvarPeripheral::uartServiceUUID()
{
    return QBluetoothUuid(quint16(0xFFE0));
}

QBluetoothUuid QuenvarPeripheral::rxCharacteristicUUID()
{
    return QBluetoothUuid(quint16(0xFFE1));
}

QBluetoothUuid QuenvarPeripheral::txCharacteristicUUID()
{
    return QBluetoothUuid(quint16(0xFFE3));
}

QBluetoothUuid QuenvarPeripheral::rxCharacteristicUUIDForSave()
{
    return QBluetoothUuid(quint16(0xFFE2));
}

QBluetoothUuid QuenvarPeripheral::txCharacteristicUUIDForSave()
{
    return QBluetoothUuid(quint16(0xFFE4));
}

QBluetoothUuid QuenvarPeripheral::deviceInformationServiceUUID()
{
    return QBluetoothUuid(quint16(0x1800));
}

void QuenvarPeripheral::didConnect()
{
    if (m_peripheral)
        m_peripheral->discoverServices({uartServiceUUID()});
}

void QuenvarPeripheral::servicesDiscovered(const QString& error)
{
    if (!error.isEmpty() || !m_peripheral)
        return;
    // Other devices may offer the same service; only our scales are talked to.
    const QString name = m_peripheral->name();
    if (!name.startsWith(QLatin1String("Quenvar")) && name != QLatin1String("KM93P"))
        return;
    for (BleService* service : m_peripheral->services()) {
        if (service->uuid() == uartServiceUUID()) {
            m_uartService = service;
            m_peripheral->discoverCharacteristics(service, {});
        }
    }
}

void QuenvarPeripheral::characteristicsDiscovered(BleService* service, const QString& error)
{
    if (!error.isEmpty() || !m_peripheral || !service)
        return;
    for (BleCharacteristic* c : service->characteristics()) {
        const QBluetoothUuid uuid = c->uuid();
        if (uuid == rxCharacteristicUUID()) {
            m_rxCharacteristic = c;
            m_peripheral->setNotifyValue(true, c);
        } else if (uuid == txCharacteristicUUID()) {
            m_txCharacteristic = c;
        } else if (uuid == rxCharacteristicUUIDForSave()) {
            m_rxCharacteristicForSave = c;
            m_peripheral->setNotifyValue(true, c);
        } else if (uuid == txCharacteristicUUIDForSave()) {
            m_txCharacteristicForSave = c;
        }
    }
}

void QuenvarPeripheral::valueUpdated(BleCharacteristic* characteristic, const QByteArray& value, const QString& error)
{
    if (!error.isEmpty() || !characteristic || !m_delegate)
        return;
    if (characteristic != m_rxCharacteristic && characteristic != m_rxCharacteristicForSave)
        return;
    m_delegate->didReceiveBytes(value);
}

void QuenvarPeripheral::write(const QString& text, BleCharacteristic* characteristic)
{
    if (!m_peripheral || !characteristic)
        return;
    const QByteArray bytes = stringTobyte(text);
    if (characteristic->properties() & BleProperty::WriteWithoutResponse)
        m_peripheral->writeValue(bytes, characteristic, BleWriteType::WithoutResponse);
    else if (characteristic->properties() & BleProperty::Write)
        m_peripheral->writeValue(bytes, characteristic, BleWriteType::WithResponse);
}

void QuenvarPeripheral::writeString(const QString& text)
{
    write(text, m_txCharacteristic);
}

void QuenvarPeripheral::writeStringForSave(const QString& text)
{
    write(text, m_txCharacteristicForSave);
}

QByteArray QuenvarPeripheral::stringTobyte(const QString& text)
{
    return ScaleHex::bytesFromText(text);
}

QString QuenvarPeripheral::ToHex(qint64 value)
{
    return ScaleHex::toHex(value, true);
}

int QuenvarPeripheral::hexToint(const QString& text)
{
    return ScaleHex::valueOfPair(text);
}
