#pragma once

#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <string>

// The stand-in for bluetoothd (tests/bluez_service) on a private system bus, as a test of the
// Bluetooth module reaches it: the bus is this program's own, started at the first use and
// named by DBUS_SYSTEM_BUS_ADDRESS for Qt; the service is started for each test and steered
// through its control interface.
class BluezStandIn
{
public:
    BluezStandIn();
    ~BluezStandIn();

    // Starts the service and waits until it owns "org.bluez". False, with the reason in the
    // log, when it does not. A Connect to a scale that does not advertise fails after
    // `connectTimeoutMs` (BlueZ waits tens of seconds; the tests need only the order of events).
    bool start(int connectTimeoutMs = 3000);
    // What the service printed: every call it answered, one per line.
    QString log();
    std::string report() { return log().toStdString(); }

    // A scale of the model (SimulatedScaleModel's names) comes into range; family 0 keeps the
    // model's own.
    bool addScale(const QString& model, const QString& address, int family = 0);
    // Somebody steps on the scale: it sends its live and final readings while connected.
    bool stepOn(const QString& address, double weight, int impedance);
    // Switched off, the scale drops its link and its device object goes; switched on, it
    // advertises again.
    bool switchScale(const QString& address, bool on);
    // The scale goes off after it has sent this many more frames, as if its battery gave out.
    bool switchOffAfterFrames(const QString& address, int frames);
    // The scale goes off right after the final reading of its next weighing, before the app's
    // answer reaches it.
    bool switchOffAfterWeighing(const QString& address);
    // The radio link ends without either side asking.
    bool dropLink(const QString& address);
    // The scale switches itself off the moment the next Connect reaches bluetoothd, which then
    // waits for it to advertise again.
    bool switchOffAtNextConnect(const QString& address);
    // Another program on the machine (a settings panel, `bluetoothctl scan on`) starts or stops a
    // discovery of its own, with this discovery filter (none when empty; another Qt program's is
    // {"Transport": "le"}).
    bool otherProgramDiscovers(bool discovering, const QVariantMap& filter = {});
    // A crowded room: somebody new is heard whenever a client asks for bluetoothd's objects,
    // while the answer is on its way.
    bool setPassersBy(bool on);
    bool setPowered(bool powered);
    // The adapter is unplugged (its objects and every link go) or plugged in (it comes up
    // powered, with the devices BlueZ keeps).
    bool removeAdapter();
    bool addAdapter();
    // bluetoothd stops as a crashed one does and starts again after the pause: "org.bluez"
    // loses its owner and later gets a new one. Returns once the old owner is gone.
    bool crashDaemon(int pauseMs);
    // Waits until the daemon started after the crash owns "org.bluez".
    bool waitForDaemon();
    bool setConnectTimeout(int milliseconds);
    // How long a Disconnect holds the link before BlueZ ends it and answers (2 s unless given):
    // BlueZ's timer of whole seconds ends it anywhere from 1.75 s to 2.75 s after the call.
    bool setDisconnectHold(int milliseconds);
    // The stand-in keeps BlueZ 5.66's timing on a real controller: discovery in scan windows of
    // 10.24 s, back to back under a discovery filter and with 5 s of rest without one, each
    // device reported once a window unless its advertisement
    // changes; Disconnect answered once the link is down, 2 s after it; a device merely heard kept
    // 30 s. A test that needs none of that asks for the quick timing: every advertisement
    // reported, every call answered at once, a device merely heard gone when it stops advertising.
    bool useQuickTiming();
    // Where the controller is in its discovery: "off", "scanning" or "resting".
    QString scanPhase();
    // Every scan window ("scanning") and rest ("resting") the controller began, in order.
    QStringList scanPhases();
    bool setRssi(const QString& address, int rssi);
    bool setTwoDecimals(const QString& address, bool twoDecimals);
    // Byte 1 of every frame the scale sends is off by `offset`, its checksum still right.
    bool setLengthByteOffset(const QString& address, int offset);
    // The scale sends these bytes ("0105810087") as a reply, on FFE2 when `storedChannel`.
    bool sendRaw(const QString& address, const QString& hexBytes, bool storedChannel = false);
    bool addStoredRecord(const QString& address, double weight, int impedance, qint64 msecsSinceEpoch);

    bool isConnected(const QString& address);
    // A Connect waits for the scale.
    bool hasPendingConnect(const QString& address);
    // BlueZ keeps the device: the app has connected to it once.
    bool isRemembered(const QString& address);
    // The name BlueZ gives the device now: the one last advertised, or the one a link read.
    QString deviceName(const QString& address);
    bool isDiscovering();
    // How many StartDiscovery and StopDiscovery calls wait for the controller to be answered.
    int discoveryCallsWaiting();
    // The app's writes, each "ffe3 command 1f05151049" (characteristic, write type, bytes).
    QStringList writes(const QString& address);
    // The characteristics whose notifications are on ("ffe1", "ffe2"): BlueZ keeps a client's
    // sessions across links.
    QStringList notifying(const QString& address);
    // Those a client switched on since the link came up.
    QStringList switchedOnThisLink(const QString& address);
    // When bluetoothd last answered a Disconnect of the scale (milliseconds since the epoch), or 0.
    qint64 lastDisconnectAnswered(const QString& address);
    // Every BlueZ call the app made, "Adapter1.StartDiscovery /org/bluez/hci0", in order.
    QStringList calls();

    // Whether this machine can run the stand-in at all (a dbus-daemon is installed).
    static bool available();

private:
    QDBusMessage control(const QString& member, const QList<QVariant>& arguments = {});
    bool done(const QString& member, const QList<QVariant>& arguments);

    QProcess m_service;
    QByteArray m_log;
    QString m_crashedOwner;
};
