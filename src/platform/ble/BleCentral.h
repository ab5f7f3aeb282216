#pragma once

#include "platform/ble/BleTypes.h"

#include <QObject>

class BlePeripheral;

// The phone's Bluetooth LE central: power state, scanning and connections. Every signal is
// delivered on the main thread after the call that caused it has returned.
class BleCentral : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual BleCentralState state() const = 0;

    // An empty filter reports every peripheral; with duplicates every advertisement is reported,
    // not only the first of each peripheral in this scan.
    virtual void scanForPeripherals(const QList<QBluetoothUuid>& services, bool allowDuplicates) = 0;
    virtual void stopScan() = 0;
    virtual bool isScanning() const = 0;

    virtual void connectPeripheral(BlePeripheral* peripheral) = 0;
    // Ends a connection or a pending attempt; either is then reported as a disconnection.
    // A peripheral that is neither connected nor connecting is left alone.
    virtual void cancelPeripheralConnection(BlePeripheral* peripheral) = 0;

signals:
    void stateChanged(BleCentralState state);
    void peripheralDiscovered(BlePeripheral* peripheral, const BleAdvertisement& advertisement, int rssi);
    void peripheralConnected(BlePeripheral* peripheral);
    void peripheralFailedToConnect(BlePeripheral* peripheral, const QString& error);
    void peripheralDisconnected(BlePeripheral* peripheral, const QString& error);
};
