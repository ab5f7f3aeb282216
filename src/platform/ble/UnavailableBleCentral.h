#pragma once

#include "platform/ble/BleCentral.h"

#include <QString>

// The central when the Bluetooth module cannot be loaded: it reports Bluetooth as unsupported, a
// moment after it is made as a real central reports its state, and finds nothing.
class UnavailableBleCentral : public BleCentral
{
    Q_OBJECT
public:
    explicit UnavailableBleCentral(const QString& reason, QObject* parent = nullptr);

    QString reason() const { return m_reason; }

    BleCentralState state() const override { return m_state; }
    void scanForPeripherals(const QList<QBluetoothUuid>&, bool) override {}
    void stopScan() override {}
    bool isScanning() const override { return false; }
    void connectPeripheral(BlePeripheral* peripheral) override;
    void cancelPeripheralConnection(BlePeripheral*) override {}

private:
    QString m_reason;
    BleCentralState m_state = BleCentralState::Unknown;
};
