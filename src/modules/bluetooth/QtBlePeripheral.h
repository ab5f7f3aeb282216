#pragma once

#include "platform/ble/BlePeripheral.h"

#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QPointer>

#include <optional>

// A peripheral reached through Qt Bluetooth (BlueZ on Linux): one controller per connection,
// one service object per discovered service.
//
// Two names, as the scale gives them: the local name it advertises, and its own name, which its
// GAP service holds. BlueZ has one name for a device (Qt reports it): the advertised one, until
// a link reads the GAP Device Name, and again with the next advertisement that carries a name.
// The peripheral's name is the GAP name once a link has read it (in this run or, as the central
// remembers it, an earlier one), else the advertised one; the advertised name is the last one
// heard that differs from the GAP name.
//
// With BlueZ a connection is Device1.Connect; Qt reports the controller connected only once
// BlueZ has also read the scale's GATT database (Connected, then ServicesResolved), so service
// discovery reads BlueZ's objects and sends nothing over the radio. BlueZ takes one attempt at a
// time: a second Connect while one runs is refused, and Disconnect cancels the one running. A
// lost link (the scale switched off, out of range, the adapter off) is Connected turning false,
// with the device object gone as well when the scale stopped advertising.
//
// BlueZ keeps a client's notification sessions past a link, for as long as the client is on the
// bus, and starts them again at the device's next link, whoever makes it: a link this peripheral
// ends stops its notifications first, then disconnects.
//
// BlueZ holds a link for 2 s after Disconnect and answers only once it is down; meanwhile it
// answers a Connect with success at once and refuses StartNotify. A connection asked for while
// a link of this peripheral is ending is therefore made once the end has come, and the end is not
// told: it is the new attempt's. A switch-on BlueZ refuses ends the link, told as lost, so that it
// is made anew: no reading would come over it. Where the connection took over a link BlueZ held
// already, the refusal is BlueZ letting that link go after another client's Disconnect: the link is
// made again the moment it is down, as a connection asked for while it ended. (Qt tells a switch-on or -off that went through
// only when the characteristic's Notifying changes, which it does not where BlueZ kept the
// session from an earlier link.)
class QtBlePeripheral : public BlePeripheral
{
    Q_OBJECT
public:
    // `linkName`: the GAP name a link read in an earlier run, or empty.
    QtBlePeripheral(const QBluetoothDeviceInfo& info, const QString& linkName, QObject* parent);

    QString name() const override;
    QString identifier() const override;
    static QString identifierOf(const QBluetoothDeviceInfo& info);
    // A report of the device; its name is the one advertised, unless it is the GAP name a link
    // left behind.
    void updateInfo(const QBluetoothDeviceInfo& info);
    std::optional<QString> advertisedName() const;
    // The name a link read from the scale's GAP service.
    void setLinkName(const QString& name) { m_linkName = name; }

    void discoverServices(const QList<QBluetoothUuid>& filter) override;
    void discoverCharacteristics(BleService* service, const QList<QBluetoothUuid>& filter) override;
    void setNotifyValue(bool enabled, BleCharacteristic* characteristic) override;
    void writeValue(const QByteArray& value, BleCharacteristic* characteristic, BleWriteType type) override;

    // Used by the central. `linkAlreadyUp`: BlueZ held a link to the device when it was asked.
    void connectToDevice(bool linkAlreadyUp);
    // A link or an attempt of this peripheral's is under way.
    bool hasLink() const { return m_controller && m_controller->state() != QLowEnergyController::UnconnectedState; }
    // True when a connection or an attempt was under way; either is then reported lost.
    bool disconnectFromDevice();
    // bluetoothd went: a link or attempt under way is lost, told at once, since no daemon will.
    void abandonLink();

signals:
    void linkConnected();
    void linkFailed(const QString& error);
    void linkLost(const QString& error);

private:
    void onControllerState(QLowEnergyController::ControllerState state);
    QLowEnergyService* serviceObject(BleService* service) const;
    QLowEnergyCharacteristic qtCharacteristic(BleCharacteristic* characteristic) const;

    void forgetController();
    // Asks BlueZ to end the notifications this peripheral switched on; how many it asked to end.
    int stopNotifications();
    void notificationStopped();
    void disconnectNow();
    // A configuration write was refused: a stop counts as done, a switch-on ends the link.
    void configurationRefused();

    QBluetoothDeviceInfo m_info;
    QString m_advertisedName;
    QString m_linkName;
    QPointer<QLowEnergyController> m_controller;
    QList<QBluetoothUuid> m_serviceFilter;
    QHash<BleService*, QLowEnergyService*> m_serviceObjects;
    bool m_reachedConnected = false;
    bool m_cancelled = false;
    // Asked to connect while the link was ending: a new controller once it has ended.
    bool m_connectOnceEnded = false;
    // The connection took over a link BlueZ already held.
    bool m_tookUpLink = false;

    int m_stopsPending = 0;  // notifications being stopped before the link ends
    QString m_lastError;
};
