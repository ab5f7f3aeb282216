#pragma once

#include "modules/bluetooth/PeripheralNameMemory.h"
#include "platform/ble/BleCentral.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

class BluezWatch;
class QtBlePeripheral;

// The central on Qt Bluetooth. Qt reports one name per device and strips the company id from
// manufacturer data; the reports rebuild the raw advertisement from what it gives.
//
// On Linux Qt speaks to BlueZ over D-Bus (for BlueZ 5.42 on). The power state comes from
// BluezWatch, which follows the daemon, its adapter and the adapter's Powered property across
// adapters plugged in and out and daemons restarted. A scan is a discovery with the Bluetooth
// LE transport filter: a scale's first advertisement is a new Device1 object, each later one a
// change of its RSSI or manufacturer data, which Qt reports as an update; those are the
// duplicates the link asks for. Qt also reports, at the start of every discovery, each device
// BlueZ keeps from earlier (a scale connected before), with the signal strength BlueZ last heard
// while any program discovered, or none: only a device heard now is a sighting, so those reports
// are left out, whatever other programs do with the adapter, unless the watch saw BlueZ report
// the device for another program's discovery while this central did not scan, in the last 10.24 s,
// with no link made to it since: BlueZ reports an unchanged advertisement only once a scan
// window. One more exception: a device BlueZ holds a link to (an earlier run's, or one an earlier
// run asked for that BlueZ made after it ended) sends no advertisement while the link is up; it
// is reported, as connected, at the start of a scan or when BlueZ makes that link during one.
// Powering the adapter off ends the scan and every link, each told on its own; so does bluetoothd
// going away, which nobody else tells. An attempt that failed is called off at BlueZ, which would
// otherwise go on with it.
//
// The name a peripheral's own GAP service gives, once a link has read it, is kept in the caches
// folder for the runs to come: a peripheral is known by it from its first report on.
class QtBleCentral : public BleCentral
{
    Q_OBJECT
public:
    // Without a caches folder the names links read are kept for this central's life only.
    explicit QtBleCentral(const QString& cachesFolder = QString(), QObject* parent = nullptr);

    BleCentralState state() const override { return m_state; }
    void scanForPeripherals(const QList<QBluetoothUuid>& services, bool allowDuplicates) override;
    void stopScan() override;
    bool isScanning() const override;
    void connectPeripheral(BlePeripheral* peripheral) override;
    void cancelPeripheralConnection(BlePeripheral* peripheral) override;

    // Company id little-endian, then the payload, as the advertisement carried it.
    static QByteArray rawManufacturerData(const QBluetoothDeviceInfo& info);
    static BleAdvertisement advertisementOf(const QBluetoothDeviceInfo& info);

private:
    void setState(BleCentralState state);
    void daemonLost();
    // A device Qt reports at the start of a discovery or as new.
    void found(const QBluetoothDeviceInfo& info);
    void heldLinkMade(const QString& address);
    // `held`: BlueZ holds a link to the device, which therefore does not advertise.
    void report(const QBluetoothDeviceInfo& info, bool held);
    QtBlePeripheral* peripheralFor(const QBluetoothDeviceInfo& info);
    QtBlePeripheral* peripheralWithAddress(const QString& address) const;

    BleCentralState m_state = BleCentralState::Unknown;
    PeripheralNameMemory m_names;
    BluezWatch* m_watch = nullptr;
    QBluetoothDeviceDiscoveryAgent* m_agent = nullptr;
    QHash<QString, QtBlePeripheral*> m_peripherals;
    QSet<QString> m_seenThisScan;
    // What Qt reported of each device BlueZ kept when this scan started.
    QHash<QString, QBluetoothDeviceInfo> m_keptAtStart;
    bool m_starting = false;  // inside the agent's start, which reports the kept devices
    QList<QBluetoothUuid> m_filter;
    bool m_allowDuplicates = false;
    // Between scanForPeripherals and stopScan. Qt signals a repeated advertisement twice, as
    // discovered and as updated; a link that stops the scan on the first must not hear the second.
    bool m_scanning = false;
    QElapsedTimer m_sinceScanStopped;  // since the last scan ended; invalid before one
};
