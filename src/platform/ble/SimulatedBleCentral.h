#pragma once

#include "platform/ble/BleCentral.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>

class SimulatedBlePeripheral;
class SimulatedScale;

// A Bluetooth LE central with simulated scales around it instead of a radio. Like the phone's,
// it starts in the Unknown state and reports its power state on the next turn of the event loop.
class SimulatedBleCentral : public BleCentral
{
    Q_OBJECT
public:
    explicit SimulatedBleCentral(QObject* parent = nullptr,
                                 BleCentralState initialState = BleCentralState::PoweredOn);

    // Takes the scale over; it is in range from now on.
    SimulatedBlePeripheral* addScale(SimulatedScale* scale);
    QList<SimulatedScale*> scales() const;
    SimulatedBlePeripheral* peripheralFor(const SimulatedScale* scale) const;

    // Changes the power state; leaving PoweredOn ends the scan and every connection.
    void setPowerState(BleCentralState state);
    // Every scale in range advertises this often while scanning (0: only on advertiseNow()).
    void setAdvertisingInterval(int milliseconds);
    // Every scale in range and not connected advertises once, reported at once.
    void advertiseNow();
    void setInRange(SimulatedScale* scale, bool inRange);
    // The next connection attempts fail.
    void failNextConnections(int count = 1) { m_failConnections = count; }
    // The scale drops the link of its own accord.
    void dropConnection(SimulatedScale* scale);

    // What the central was asked to do.
    int scanRequests() const { return m_scanRequests; }
    QList<QBluetoothUuid> scanFilter() const { return m_filter; }
    bool scanAllowsDuplicates() const { return m_allowDuplicates; }
    int connectRequests() const { return m_connectRequests; }
    int cancelRequests() const { return m_cancelRequests; }

    BleCentralState state() const override { return m_state; }
    void scanForPeripherals(const QList<QBluetoothUuid>& services, bool allowDuplicates) override;
    void stopScan() override;
    bool isScanning() const override { return m_scanning; }
    void connectPeripheral(BlePeripheral* peripheral) override;
    void cancelPeripheralConnection(BlePeripheral* peripheral) override;

private:
    enum class Link { None, Pending, Connected };

    SimulatedBlePeripheral* simulated(BlePeripheral* peripheral) const;
    void advertise(SimulatedBlePeripheral* peripheral);
    void finishConnecting(SimulatedBlePeripheral* peripheral);
    void endLink(SimulatedBlePeripheral* peripheral, const QString& error);

    BleCentralState m_state = BleCentralState::Unknown;
    QList<SimulatedBlePeripheral*> m_peripherals;
    QSet<SimulatedBlePeripheral*> m_outOfRange;
    QHash<SimulatedBlePeripheral*, Link> m_links;
    QSet<SimulatedBlePeripheral*> m_seenThisScan;
    QList<QBluetoothUuid> m_filter;
    bool m_allowDuplicates = false;
    bool m_scanning = false;
    int m_scanRequests = 0;
    int m_connectRequests = 0;
    int m_cancelRequests = 0;
    int m_failConnections = 0;
    QTimer m_advertisingTimer;
};
