#pragma once

#include "platform/ble/BleTypes.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

class BluezDiscoverySession;
class QDBusMessage;
class QDBusServiceWatcher;

// What the central follows of bluetoothd on the system bus itself, where Qt Bluetooth does not:
// whether the daemon runs, its first adapter and whether that is powered, and the name a scale's
// own GAP service gives it once its link is up. Whenever "org.bluez" changes its owner it starts
// again from the power state, so an adapter plugged in after start, one unplugged and plugged in
// again, and a bluetoothd that restarted or crashed are all followed.
//
// The power state: Unknown until the first answer; Unsupported without a system bus, a daemon
// or an adapter; Resetting while a daemon that ran is gone (the phone's word for a lost link to
// its Bluetooth service); else the adapter's Powered property.
//
// Devices come and go all the time where anybody scans; only a change of the adapters makes an
// answer on its way stale. A device's changes signalled meanwhile are kept and laid over it.
class BluezWatch : public QObject
{
    Q_OBJECT
public:
    explicit BluezWatch(QObject* parent = nullptr);

    BleCentralState state() const { return m_state; }
    // BlueZ holds a link to the device (made by any client, this program's earlier runs too).
    bool isConnected(const QString& address) const;
    // How long ago BlueZ last reported an advertisement of the device (a new object with a signal
    // strength, or a new signal strength or manufacturer data), for whichever program's
    // discovery; none when no link has been made to it since. Only reports signalled while this
    // watch ran count: BlueZ's own properties do not say when a device was last heard (it keeps
    // the signal strength for as long as any discovery runs, a device it merely heard for 30 s,
    // and a device it has connected to for good).
    std::optional<qint64> msSinceHeard(const QString& address) const;
    // Starts and ends this program's own discovery session on the adapter (BlueZ keeps one per
    // client, each asked for and ended by its own calls). Qt's agent starts none when it finds
    // another program discovering, starts one itself once that program stops, and never ends it:
    // the central starts its own beside Qt's, which BlueZ refuses when there is one already, and
    // ends whichever runs when it stops scanning, which BlueZ refuses when there is none. A stop
    // BlueZ refuses while a start of this program waits for the controller is made again once
    // that start is answered (BluezDiscoverySession).
    void startOwnDiscovery();
    void stopOwnDiscovery();
    // Calls off BlueZ's attempt to connect the device. Qt stops waiting for a Connect after its
    // D-Bus time limit (25 s) and forgets it, but BlueZ goes on trying for longer: a scale waking
    // meanwhile would be connected for nobody. Disconnect ends the attempt, or a link just made.
    void callOffConnect(const QString& address);

signals:
    void stateChanged(BleCentralState state);
    // The daemon went: every scan and link it held went with it, and nothing of theirs will be
    // told any more.
    void daemonLost();
    // A device was renamed while its link was up: the name its GAP service gives.
    void linkNameRead(const QString& address, const QString& name);
    // BlueZ made a link to the device (for whichever client asked).
    void deviceConnected(const QString& address);

private slots:
    void interfacesAdded(const QDBusMessage& signal);
    void interfacesRemoved(const QDBusMessage& signal);
    void propertiesChanged(const QDBusMessage& signal);

private:
    struct Device
    {
        QString address;
        bool connected = false;
        QElapsedTimer heard;  // since the last report; invalid before one, and once a link is made
    };

    void ownerChanged(const QString& oldOwner, const QString& newOwner);
    void askForObjects();
    // A change signalled while the objects are asked for may be newer than their answer.
    void noteChange();
    void objectsAnswered(const QDBusMessage& reply, int generation);
    // `announced`: by InterfacesAdded, as BlueZ has just heard (or connected) the device, rather
    // than in the list of every object.
    void addObject(const QString& path, const QMap<QString, QVariantMap>& interfaces, bool announced);
    void setDevice(const QString& path, const std::optional<Device>& device);
    void deviceChanged(const QString& path, const QVariantMap& changed);
    void updateState();
    void setState(BleCentralState state);

    BluezDiscoverySession* m_discovery;
    QDBusServiceWatcher* m_owner = nullptr;
    bool m_onBus = false;
    bool m_answered = false;      // the bus has told whether a daemon runs
    bool m_daemonKnown = false;   // the objects of the daemon running now have been read
    bool m_daemonSeen = false;    // a daemon ran since the start
    int m_generation = 0;
    bool m_asking = false;            // an answer with every object is on its way
    bool m_changedWhileAsking = false;
    // Devices added, changed (a value) or removed (none) while the answer is on its way.
    QHash<QString, std::optional<Device>> m_devicesChangedWhileAsking;
    QMap<QString, bool> m_adapters;  // path -> powered, in the order Qt picks the first
    QHash<QString, Device> m_devices;
    BleCentralState m_state = BleCentralState::Unknown;
};
