#pragma once

#include "platform/ble/BleTypes.h"
#include "scale/rules/BLEAPIDelegate.h"
#include "scale/rules/BLEAPIDelegateForAddNewDevice.h"
#include "scale/rules/BLEAPIDelegateForBindDevice.h"
#include "scale/rules/QuenvarPeripheral.h"
#include "scale/rules/QuenvarPeripheralDelegate.h"
#include "scale/rules/ScaleBodyComposition.h"
#include "scale/rules/ScaleCommandFrames.h"
#include "scale/rules/ScaleLinkServices.h"
#include "scale/rules/ScaleListenerPointer.h"
#include "scale/rules/ScaleReplyParser.h"
#include "scale/rules/ScaleSightings.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <optional>

class BleCentral;
class BlePeripheral;
class BoundScaleRefresher;

// The app's one Bluetooth LE central for scales. It scans while a screen that connects is
// showing (the gate, setCurrentView) and the app is on the screen, recognises every scale it sees, reports it to the bind
// page or the measuring screen, connects only to the bound scale chosen for measuring
// ("allowedDevice"), reconnects 3 s after losing it, sends the command frames and turns the
// scale's replies into readings for the measuring screen.
//
// State: 0 idle, 1 scanning (or a connection attempt pending), 2 connected.
class BLEAPI : public QObject, public QuenvarPeripheralDelegate
{
    Q_OBJECT
public:
    explicit BLEAPI(const ScaleLinkServices& services = ScaleLinkServices::installed(), QObject* parent = nullptr);
    ~BLEAPI() override;

    static BLEAPI* defaultBLEAPI();
    // Ends the shared link with its central; the next defaultBLEAPI() makes a new one over the
    // services installed then. Tests start each case from a new link this way.
    static void resetDefaultBLEAPI();
    // Whether a link last found Bluetooth not powered on; what a new measuring screen starts from
    // until the link tells it again. Nothing recorded (a first launch, a sign-in's wipe) is no
    // sign that it is off.
    static bool bluetoothLastFoundOff();

    // Listeners.
    BLEAPIDelegate* bleapiDelegate() const { return m_bleapiDelegate.get(); }
    void setBleapiDelegate(BLEAPIDelegate* delegate) { m_bleapiDelegate.set(delegate); }
    BLEAPIDelegateForBindDevice* bleDelegateForBindDevice() const { return m_bindDelegate.get(); }
    void setBleDelegateForBindDevice(BLEAPIDelegateForBindDevice* delegate) { m_bindDelegate.set(delegate); }
    BLEAPIDelegateForAddNewDevice* bleDelegateForNewDevice() const { return m_newDeviceDelegate.get(); }
    void setBleDelegateForNewDevice(BLEAPIDelegateForAddNewDevice* delegate) { m_newDeviceDelegate.set(delegate); }

    // The gate: true while a screen that may connect is showing.
    // A screen leaving also ends a run of failed connections.
    void setCurrentView(bool showing)
    {
        m_ido = showing;
        if (!showing)
            m_failureAlerted = false;
    }
    bool ido() const { return m_ido; }
    // The app has left the screen (its window hidden or minimised) or is back. A phone's app is
    // held still in the background, its timers and Bluetooth callbacks waiting; this process
    // runs on, so the link holds itself: until the app is back, a connectBLE (the reconnection
    // timer's, Bluetooth powering on) drops the link as with the gate closed, and the app's
    // coming back connects.
    void setInBackground(bool inBackground) { m_inBackground = inBackground; }

    // Reports the power state and, with the gate open, scans; with it closed, drops the link.
    // Returns the state afterwards.
    int connectBLE();
    // Reports the power state and stops the scan or drops the connection.
    void disconnectBLE();
    // Event -100 to the measuring screen: stop the waiting animation.
    void removeanimationformain();
    // The process is about to end: ends the scale's link or the attempt under way, stopping its
    // notifications first, and waits (a moment at most) until the central has ended it.
    void endLinkBeforeQuitting();

    int state() const { return m_state; }
    // The server scale type of the family of the last reply frame; 0 before the first.
    int scaleTypet() const { return m_scaleTypet; }
    void setScaleTypet(int scaleTypet) { m_scaleTypet = scaleTypet; }
    // The reading being assembled; the measuring screen empties it when it has taken one.
    QStringList& BLEData() { return m_BLEData; }
    bool haveSelect500() const { return m_haveSelect500; }
    int requestFromServerCount() const;
    QuenvarPeripheral* currentPeripheral() const { return m_currentPeripheral; }
    BleCentral* cm() const { return m_cm; }

    // How long after a lost or failed connection the link tries again (3.0 s).
    int reconnectDelay() const { return m_reconnectDelay; }
    void setReconnectDelay(int milliseconds) { m_reconnectDelay = milliseconds; }
    // The last reconnection timer.
    QTimer* myTimer() const { return m_myTimer; }

    static QString ToHex(qint64 value);
    static int hexToint(const QString& text);
    // The texts at positions 3 to 8, joined.
    static QString getMACAddress(const QStringList& texts);

    // Sends a marked bound entry to the server and stores the answer.
    void refreshTheScaleMAcOnServer(const QVariantMap& entry, int index);

    // Reply frames from the scale.
    int didReceiveData(const QStringList& data) override;
    int didReceiveBytes(const QByteArray& value) override;
    int didReceiveName(int name) override { return name; }

    // Commands. A missing or unreadable user-information array raises an alert instead.
    void didSendUserInfo(const std::optional<QStringList>& userInfo);
    void didSendUserInfoForSavedData(const std::optional<QStringList>& userInfo);
    void didSendOver();
    void didSendOverForSavedData();
    void normalButtonPressed();
    void baby1ButtonPressed();
    void baby2ButtonPressed(float adultWeight);
    void didSendOverForBaby();
    void didSendOverNew();
    void didSendOverForSavedDataNew();
    void didSend13ForControllNew(const std::optional<QStringList>& userInfo);
    void didSendDateForSavedDataNew(const QDateTime& date, const QDateTime& baseDate);
    void didSendUserInfoForSavedDataNew(const std::optional<QStringList>& userInfo);
    void normalButtonPressedNew();
    void baby1ButtonPressedNew();
    void baby2ButtonPressedNew(float adultWeight);
    void didSendOverForBabyNew();

signals:
    // The link or attempt to the current scale has ended (lost, failed or cancelled).
    void linkEnded();

private:
    void ensureCentral();
    // The gate is open and the app is on the screen.
    bool mayConnect() const { return m_ido && !m_inBackground; }
    void rememberBluetoothOn(bool on);
    // What a connect tells of the power state: the stored flag, the measuring screen, the bind page.
    void reportPowerOnConnect(BleCentralState state, bool toMeasuringScreen = true);
    void startScan();
    // The scale chosen for measuring, heard lately, is connected without waiting for its next
    // report (the bind page heard it before the user tapped it).
    void connectHeardScale();
    void connectTo(BlePeripheral* peripheral);
    void scheduleReconnect();
    bool isCurrent(BlePeripheral* peripheral) const;
    void sendLinkEvent(const std::optional<QStringList>& data, int event);
    int takeReply(ScaleReplyOutcome outcome);
    void deliver(const ScaleListenerEvent& event);
    int alert(const QString& message);
    void alertMissingUserInfo();
    ScaleCommandFrames frames() const;
    void send(const std::optional<ScaleCommand>& command);

    void centralStateChanged(BleCentralState state);
    void didDiscoverPeripheral(BlePeripheral* peripheral, const BleAdvertisement& advertisement, int rssi);
    void didConnectPeripheral(BlePeripheral* peripheral);
    void didFailToConnectPeripheral(BlePeripheral* peripheral);
    void didDisconnectPeripheral(BlePeripheral* peripheral);

    ScaleLinkServices m_services;
    ScaleBodyComposition m_composition;
    ScaleReplyParser m_parser;
    BoundScaleRefresher* m_refresher;

    ScaleListenerPointer<BLEAPIDelegateForBindDevice> m_bindDelegate;
    ScaleListenerPointer<BLEAPIDelegateForAddNewDevice> m_newDeviceDelegate;
    ScaleListenerPointer<BLEAPIDelegate> m_bleapiDelegate;
    QStringList m_BLEData;
    QPointer<QTimer> m_myTimer;
    // One alert per run of failed connections: set by the first, cleared by a connection or a
    // release, while the retries go on quietly.
    bool m_failureAlerted = false;
    // A connect found the new central's state not yet known: its report waits for the state.
    bool m_powerReportOwed = false;
    BleCentral* m_cm = nullptr;
    int m_state = 0;
    QPointer<QuenvarPeripheral> m_currentPeripheral;
    ScaleSightings m_sightings;
    int m_scaleTypet = 0;
    bool m_ido = false;
    bool m_inBackground = false;
    bool m_haveSelect500 = false;
    // A connection to the current scale is made or being made: its end is still to be told.
    bool m_linkUnderWay = false;
    int m_loweng = 0;
    int m_reconnectDelay = 3000;
};
