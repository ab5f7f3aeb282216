#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <optional>

class BluezObjectTree;
class SimulatedScale;

// One scale near the adapter, as BlueZ shows it: a Device1 object while it advertises during a
// discovery, its GATT services, characteristics and descriptors while connected. What the scale
// says comes from the simulated scale it holds.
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
    QList<WriteRecord> writes() const { return m_writes; }
    // The characteristics (short uuids) whose notifications are on.
    QStringList notifying() const;

    // One advertisement heard while the adapter discovers: the device object appears, or its
    // RSSI moves, as BlueZ reports a repeated advertisement.
    void advertise();
    void setInRange(bool inRange);
    bool isInRange() const { return m_inRange; }
    // The scale goes off (as setInRange(false)) right after it has sent this many more
    // notifications: the middle of a weighing.
    void switchOffAfterFrames(int frames) { m_framesBeforeOff = frames; }
    // The link ends without the app asking (the scale walked off, the radio lost it).
    void dropLink();
    // The adapter went off: every link ends.
    void adapterPoweredOff() { endLink(); }
    void setAdapterPowered(bool powered) { m_adapterPowered = powered; }

    // A method call on the device's path or below; false when the device does not know it.
    bool handle(const QDBusMessage& call);

private:
    void connectLink(const QDBusMessage& call);
    void endLink();
    void cancelPendingConnect();
    void addGattObjects();
    void reply(const QDBusMessage& call, const QList<QVariant>& arguments = {});
    void refuse(const QDBusMessage& call, const QString& error, const QString& text);
    void deliver(const QUuid& characteristic, const QByteArray& value);
    QString characteristicPath(const QString& shortUuid) const { return m_characteristicPaths.value(shortUuid); }
    QString shortUuidAt(const QString& path) const { return m_characteristicPaths.key(path); }
    int propertiesAt(const QString& path) const { return m_characteristicProperties.value(path); }

    SimulatedScale* m_scale;
    QString m_adapterPath;
    QString m_path;
    BluezObjectTree& m_tree;
    QDBusConnection m_connection;
    bool m_inRange = true;
    bool m_adapterPowered = true;
    bool m_connected = false;
    int m_rssiStep = 0;
    int m_framesBeforeOff = 0;
    QStringList m_servicePaths;
    QHash<QString, QString> m_characteristicPaths;  // short uuid -> path
    QHash<QString, int> m_characteristicProperties;  // path -> property bits
    QList<WriteRecord> m_writes;
    // The Connect call being answered: BlueZ takes one attempt at a time.
    std::optional<QDBusMessage> m_pendingConnect;
    int m_connectAttempts = 0;
};
