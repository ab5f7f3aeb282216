#pragma once

#include <QBluetoothUuid>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>

class BluezObjectTree;
class SimulatedScale;

// One scale near the adapter, as BlueZ shows it: a Device1 object from its first advertisement
// heard during a discovery, its GATT services, characteristics and descriptors from its first
// connection on (BlueZ's Cache=always keeps them across disconnections, unusable while the link
// is down). What the scale says comes from the simulated scale it holds.
//
// Like BlueZ, it keeps a device a client has asked to connect, whether or not the attempt was
// made: switched off, such a scale stays a Device1 object (no longer connected, its RSSI gone
// once the last discovery ends), where a scale never asked for is forgotten. A Connect waits for
// the scale whoever asked, and is made when it comes also after its caller has left the bus.
//
// Notifications are per client, as BlueZ keeps them: each client's StartNotify opens a session of
// its own, StopNotify ends only that one, a client leaving the bus ends all of its, and the scale
// is told to stop once the last one has ended. A lost link ends none of them: Notifying stays
// true, and BlueZ switches the scale's notifications on again at the next link, whoever makes it.
// While the link is down (its GATT objects kept) a StartNotify is accepted and the session
// registered at the next link, and a StopNotify ends the session all the same; only while a
// Disconnect holds the link is a StartNotify refused.
// Each advertisement reported sets the name it carries (a scale advertises its complete name,
// which bluetoothd takes over any name it had); the link reads the scale's GAP Device Name once
// its services are resolved, and that renames the device. bluetoothd stores a kept device's name
// on disk with each change: its last name outlives a restart of the daemon.
//
// Disconnect is BlueZ's: the link is held for a while (DISCONNECT_TIMER, 2 s in BlueZ 5.66) and
// the call answered once it is down. Meanwhile a Connect is answered at once (the link is still
// up) and a StartNotify refused NotConnected. A Disconnect also calls off an attempt waiting for
// the scale, whose Connect is then answered "br-connection-canceled".
class BluezScaleDevice : public QObject
{
    Q_OBJECT
public:
    struct WriteRecord
    {
        QString characteristic;  // the short uuid, "ffe3"
        QString type;            // "command" (without response) or "request"
        QByteArray value;
    };

    BluezScaleDevice(SimulatedScale* scale, const QString& adapterPath, BluezObjectTree& tree,
                     const QDBusConnection& connection, QObject* parent);

    QString address() const;
    QString path() const { return m_path; }
    SimulatedScale* scale() const { return m_scale; }
    bool isConnected() const { return m_connected; }
    bool hasPendingConnect() const { return m_pendingConnect.has_value(); }
    // Connected once: BlueZ keeps the device.
    bool isRemembered() const { return m_remembered; }
    QList<WriteRecord> writes() const { return m_writes; }
    // The characteristics (short uuids) whose notifications are on.
    QStringList notifying() const;
    // The characteristics a client switched on since the link came up (sessions kept from an
    // earlier link are on as well, without a call).
    QStringList switchedOnThisLink() const;
    // When the last Disconnect was answered (milliseconds since the epoch), or 0.
    qint64 lastDisconnectAnswered() const { return m_lastDisconnectAnswered; }

    // One advertisement sent while the adapter scans. It is a report to BlueZ when
    // `everyOneReported` (the controller's duplicate filter is off), else only the first of a scan
    // window or one whose data changed. A report makes the device object appear, or sets the
    // properties it carries: the signal strength at every report when `everyRssiSignalled` (a
    // discovery filter is in force), else only the first after discovery began and one 8 dBm or
    // more from the last signalled; the name and the manufacturer data only when they change.
    void advertise(bool everyOneReported, bool everyRssiSignalled);
    // The controller starts a scan window: its duplicate filter forgets what it has reported.
    void newScanWindow() { m_reportedThisWindow = false; }
    // How long BlueZ holds a link after Disconnect, and how long it keeps a device it merely
    // heard (never connected or asked to) after the last report.
    void setDisconnectHold(int milliseconds) { m_disconnectHoldMs = milliseconds; }
    void setTemporaryTimeout(int milliseconds) { m_temporaryTimeout.setInterval(milliseconds); }
    void setInRange(bool inRange);
    bool isInRange() const { return m_inRange; }
    // The signal strength the scale is heard with; it wavers by a few dBm from one
    // advertisement to the next, often staying put.
    void setRssi(int rssi);
    // How long a connection attempt to a scale that does not advertise waits before it fails.
    void setConnectTimeout(int milliseconds) { m_connectTimeoutMs = milliseconds; }
    // The scale goes off (as setInRange(false)) right after it has sent this many more
    // notifications: the middle of a weighing.
    void switchOffAfterFrames(int frames) { m_framesBeforeOff = frames; }
    // The scale goes off right after the final reading of its next weighing: a scale that
    // sleeps as soon as its result is shown, before the app's answer reaches it.
    void switchOffAfterWeighing() { m_offAfterWeighing = true; }
    // The link ends without the app asking (the scale walked off, the radio lost it).
    void dropLink();
    // The scale switches itself off the moment the next Connect reaches BlueZ: the attempt waits
    // for it.
    void switchOffAtNextConnect() { m_offAtNextConnect = true; }
    // A client left the bus: its notification sessions end.
    void clientLeft(const QString& client);
    // The adapter went off: every link ends.
    void adapterPoweredOff();
    // RemoveDevice: the link and the object go, with the sessions on it.
    void removed();
    void setAdapterPowered(bool powered) { m_adapterPowered = powered; }
    // The discovery ended: the signal strength is no longer known.
    void discoveryEnded();
    // The adapter was removed: the object and its link go, silently as far as the scale knows.
    void adapterRemoved();
    // The daemon stopped: everything it knew of the link is gone, and nobody is told.
    void daemonStopped();
    // The adapter came (back), or the daemon started: a remembered device is shown again.
    void restore();

    // A method call on the device's path or below; false when the device does not know it.
    bool handle(const QDBusMessage& call);

private:
    void connectLink(const QDBusMessage& call);
    void completeConnect();
    void disconnectLink(const QDBusMessage& call);
    void endLink();
    // The held link is down: every Disconnect waiting is answered.
    void answerDisconnects();
    void cancelPendingConnect(const QString& reason);
    void forgetSessions();
    void forgetLinkObjects();
    void addGattObjects();
    QVariantMap deviceProperties() const;
    void reply(const QDBusMessage& call, const QList<QVariant>& arguments = {});
    void refuse(const QDBusMessage& call, const QString& error, const QString& text);
    void deliver(const QUuid& characteristic, const QByteArray& value);
    void startNotify(const QDBusMessage& call, const QString& path, const QBluetoothUuid& uuid);
    void stopNotify(const QDBusMessage& call, const QString& path, const QBluetoothUuid& uuid);
    // The characteristic's last session ended: BlueZ stops the scale's notifications.
    void notificationsEnded(const QString& path);
    QString characteristicPath(const QString& shortUuid) const { return m_characteristicPaths.value(shortUuid); }
    QString shortUuidAt(const QString& path) const { return m_characteristicPaths.key(path); }
    int propertiesAt(const QString& path) const { return m_characteristicProperties.value(path); }

    SimulatedScale* m_scale;
    QString m_adapterPath;
    QString m_path;
    BluezObjectTree& m_tree;
    const QDBusConnection& m_connection;
    bool m_inRange = true;
    bool m_adapterPowered = true;
    bool m_connected = false;
    bool m_remembered = false;
    int m_rssiStep = 0;
    int m_framesBeforeOff = 0;
    bool m_offAfterWeighing = false;
    bool m_offAtNextConnect = false;
    int m_connectTimeoutMs = 20000;
    // The device's name: from the advertisements, or read from the scale once connected.
    std::optional<QString> m_name;
    std::optional<QByteArray> m_heardManufacturerData;
    QStringList m_servicePaths;
    QHash<QString, QString> m_characteristicPaths;  // short uuid -> path
    QHash<QString, int> m_characteristicProperties;  // path -> property bits
    QList<WriteRecord> m_writes;
    QHash<QString, QStringList> m_notifyClients;  // characteristic path -> clients with a session
    // The Connect call being answered: BlueZ takes one attempt at a time.
    std::optional<QDBusMessage> m_pendingConnect;
    QTimer m_connectTimeout;
    // The Disconnect calls answered once the held link is down.
    QList<QDBusMessage> m_disconnects;
    QTimer m_disconnectHold;
    int m_disconnectHoldMs = 2000;
    QTimer m_temporaryTimeout;
    bool m_reportedThisWindow = false;
    QHash<QString, QStringList> m_switchedOnThisLink;  // short uuid -> clients that asked on this link
    qint64 m_lastDisconnectAnswered = 0;
    QByteArray m_reportedData;  // the name and manufacturer data of the last report
};
