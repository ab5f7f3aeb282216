#pragma once

#include "BluezObjectTree.h"

#include <QDBusVirtualObject>
#include <QHash>
#include <QList>
#include <QTimer>

class BluezScaleDevice;

// What a test needs of bluetoothd, on the bus DBUS_SYSTEM_BUS_ADDRESS names: the object manager
// at "/", one adapter (org.bluez.Adapter1 at /org/bluez/hci0) and the scales near it, with their
// GATT objects. A test steers it through org.quenvar.test.Bluez at /test: scales come into range,
// are stepped on, switched off, lose their link; the adapter is powered off and on, unplugged and
// plugged in again; the daemon stops and starts again; another program on the machine discovers;
// passers-by are heard. Every call the service answers is printed on its standard error stream.
//
// Discovery is per client, as in BlueZ: each client has one session at most (a second
// StartDiscovery is refused, also while its StopDiscovery waits for the controller, as is any
// call of the client while one of its calls waits; a StopDiscovery without one fails) and its
// own filter; the adapter
// discovers while any session runs, and only once the last one has ended does it forget how
// strongly each device was heard. A client that leaves the bus ends its sessions, of discovery and
// of notifications.
//
// The timing is BlueZ 5.66's on a real controller unless a test asks for the quick one: a
// discovery scans in windows of 10.24 s, one after the other under a discovery filter (Qt always
// sets one), with 5 s of rest between them where no client has one (Discovering stays true); a
// client that starts or stops discovering, or sets its filter, while the scan runs for others
// and so changes the merged filter starts the scan again, a new window (a StartDiscovery is
// answered once it runs),
// and the controller's duplicate filter reports each device once a window, again only when its
// advertisement changes, unless a client's filter asks for DuplicateData (false when not given);
// a report signals the signal strength every time while a client's filter narrows the scan, else
// only the first of a discovery and one 8 dBm or more from the last signalled;
// StartDiscovery and StopDiscovery are answered once the controller has done them (a stop at once
// while the controller rests between windows or scans on for another client), Discovering
// changing after the answer; a Disconnect
// holds the link 2 s; a device merely heard is dropped 30 s after its last report. The quick
// timing reports every advertisement, answers at once and drops such a device when it stops
// advertising.
class BluezService : public QDBusVirtualObject
{
    Q_OBJECT
public:
    static constexpr const char* adapterPath = "/org/bluez/hci0";
    static constexpr const char* controlPath = "/test";
    static constexpr const char* controlInterface = "org.quenvar.test.Bluez";

    explicit BluezService(QObject* parent = nullptr);

    // Connects to the bus and owns "org.bluez" there; false, with the reason, when it cannot.
    bool start(QString* error);
    // How long a Connect to a scale that does not advertise waits before it fails (BlueZ waits
    // tens of seconds).
    void setConnectTimeout(int milliseconds);
    // How long a Disconnect holds the link: BlueZ's DISCONNECT_TIMER of 2 s, a GLib timeout of
    // whole seconds, which fires between 1.75 s and 2.75 s after it was set.
    void setDisconnectHold(int milliseconds);
    void setQuickTiming(bool quick);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private slots:
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    struct DiscoveryClient
    {
        // On BlueZ's list of discovering clients: from its StartDiscovery until its stop is done.
        bool discovering = false;
        // A StartDiscovery or StopDiscovery of the client waits for the controller; BlueZ
        // refuses the client's next one meanwhile.
        bool pending = false;
        QVariantMap filter;
    };
    enum class ScanPhase { Off, Scanning, Resting };

    bool handleProperties(const QDBusMessage& call);
    bool handleAdapter(const QDBusMessage& call);
    bool handleControl(const QDBusMessage& call);
    bool handleDiscovery(const QDBusMessage& call, const QString& client);
    void addAdapter();
    void removeAdapter();
    // A daemon that starts again finds its adapter only once it is on the bus, while it answers
    // its first caller (or a moment later when nobody asks).
    void addAdapterWhenFound();
    // The daemon goes as a crashed one does: off the bus at once, its callers answered by the
    // bus, and back after the pause with what it keeps on disk (the adapter, the devices it
    // has connected to).
    void restart(int pauseMs);
    void setPowered(bool powered);
    void setDiscovering(bool discovering);
    // The controller's scan windows and the rests between them.
    void startScanWindow();
    void stopScanning();
    void nextScanPhase();
    // Answers the client's StartDiscovery (`starting`) or StopDiscovery as the controller is done
    // with it (at once in the quick timing), then follows the sessions.
    void replyAfterController(const QDBusMessage& call, const QString& client, bool starting);
    // Discovers while any client's session runs.
    void followSessions();
    // Some client's discovery filter asks for duplicates: the controller's filter is off.
    bool duplicatesReported() const;
    // Some client discovering has a filter that narrows the scan (BlueZ's filtered discovery):
    // the signal strength is then signalled at every report, and the windows follow each other
    // without rest.
    bool filterInForce() const;
    static bool narrows(const QVariantMap& filter);
    // The filter of the clients discovering, merged as BlueZ does; empty when none has one.
    QString mergedFilter() const;
    // The client joined a scan under way and changed its filter: the scan starts again, a new
    // window, and the client is answered once it runs.
    void restartScanThenReply(const QDBusMessage& call, const QString& client);
    void endSessionsOf(const QString& client);
    // A passer-by's phone is heard: a device object of its own appears.
    void passerByHeard();
    void advertiseAll();
    BluezScaleDevice* device(const QString& address) const;
    void reply(const QDBusMessage& call, const QList<QVariant>& arguments = {});
    void refuse(const QDBusMessage& call, const QString& error, const QString& text);

    QDBusConnection m_connection;
    int m_generation = 0;
    BluezObjectTree m_tree;
    QList<BluezScaleDevice*> m_devices;
    bool m_adapterPresent = false;
    bool m_adapterDue = false;  // kept across a restart, not found yet by the new daemon
    bool m_powered = true;
    int m_connectTimeoutMs = 20000;
    int m_disconnectHoldMs = 2000;
    bool m_quick = false;
    QTimer m_advertising;
    QTimer m_scanPhase;
    ScanPhase m_phase = ScanPhase::Off;
    QStringList m_phases;  // every window and rest the controller began, in order
    QHash<QString, DiscoveryClient> m_discoveryClients;  // by unique bus name
    bool m_passersBy = false;
    int m_passersByHeard = 0;
    QStringList m_calls;
};
