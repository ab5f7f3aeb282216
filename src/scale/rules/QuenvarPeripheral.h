#pragma once

#include "platform/ble/BleCharacteristic.h"
#include "platform/ble/BlePeripheral.h"
#include "platform/ble/BleService.h"

#include <QBluetoothUuid>
#include <QObject>
#include <QPointer>

class QuenvarPeripheralDelegate;

// The one scale being connected: finds its service, switches on both reply characteristics,
// writes commands given as hexadecimal text and hands every reply to its delegate as decimal
// texts, one per byte. It knows nothing of the frames themselves.
class QuenvarPeripheral : public QObject
{
    Q_OBJECT
public:
    // The delegate must outlive the wrapper.
    QuenvarPeripheral(BlePeripheral* peripheral, QuenvarPeripheralDelegate* delegate, QObject* parent = nullptr);

    static QBluetoothUuid uartServiceUUID();
    static QBluetoothUuid rxCharacteristicUUID();
    static QBluetoothUuid txCharacteristicUUID();
    static QBluetoothUuid rxCharacteristicUUIDForSave();
    static QBluetoothUuid txCharacteristicUUIDForSave();
    static QBluetoothUuid deviceInformationServiceUUID();

    BlePeripheral* peripheral() const { return m_peripheral; }
    BleService* uartService() const { return m_uartService; }
    BleCharacteristic* rxCharacteristic() const { return m_rxCharacteristic; }
    BleCharacteristic* txCharacteristic() const { return m_txCharacteristic; }
    BleCharacteristic* rxCharacteristicForSave() const { return m_rxCharacteristicForSave; }
    BleCharacteristic* txCharacteristicForSave() const { return m_txCharacteristicForSave; }

    void didConnect();
    void didDisconnect() {}
    void writeString(const QString& text);
    void writeStringForSave(const QString& text);

    static QByteArray stringTobyte(const QString& text);
    // Upper-case letters; the link's own ToHex writes lower case.
    static QString ToHex(qint64 value);
    static int hexToint(const QString& text);

private:
    void servicesDiscovered(const QString& error);
    void characteristicsDiscovered(BleService* service, const QString& error);
    void valueUpdated(BleCharacteristic* characteristic, const QByteArray& value, const QString& error);
    void write(const QString& text, BleCharacteristic* characteristic);

    QPointer<BlePeripheral> m_peripheral;
    QuenvarPeripheralDelegate* m_delegate;
    QPointer<BleService> m_uartService;
    QPointer<BleCharacteristic> m_rxCharacteristic;
    QPointer<BleCharacteristic> m_txCharacteristic;
    QPointer<BleCharacteristic> m_rxCharacteristicForSave;
    QPointer<BleCharacteristic> m_txCharacteristicForSave;
};
