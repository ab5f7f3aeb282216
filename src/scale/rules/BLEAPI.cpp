#include "scale/rules/BLEAPI.h"

#include "platform/ble/BleCentral.h"
#include "platform/ble/BlePeripheral.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "scale/rules/BoundScaleRefresher.h"
#include "scale/rules/BoundScaleStore.h"
#include "scale/rules/BoundScaleUpgrade.h"
#include "scale/rules/CommonHelpScale.h"
#include "scale/rules/QuenvarPeripheral.h"
#include "scale/rules/ScaleAddressReader.h"
#include "scale/rules/ScaleAlerts.h"
#include "scale/rules/ScaleHex.h"
#include "scale/rules/ScaleLog.h"
#include "scale/rules/ScaleModelTable.h"
#include "scale/rules/ScaleUserSource.h"
#include "store/PropertyListFolder.h"

#include <QEventLoop>

namespace {
const QString kOpenYourBLE = QStringLiteral("Default_OpenYourBLE");
const QString kAllowedDevice = QStringLiteral("allowedDevice");
constexpr int kStopAnimation = -100;
constexpr int kScaleLost = -101;
constexpr int kBluetoothOff = -200;
constexpr int kBluetoothOn = -300;
constexpr int kConnected = -1;
constexpr int kScaleAddress = -404;
constexpr int kScaleName = -1000;
// How long the process waits at its end for the scale's link to end: BlueZ holds a link 2 s after
// Disconnect and answers once it is down; the wait ends with that answer.
constexpr int kQuitLinkWaitMs = 3000;
} // namespace

BLEAPI::BLEAPI(const ScaleLinkServices& services, QObject* parent)
    : QObject(parent),
      m_services(services),
      m_composition(services.users()),
      m_parser(m_composition),
      m_refresher(new BoundScaleRefresher(services, this))
{
    m_BLEData.reserve(12);
}

BLEAPI::~BLEAPI() = default;

namespace {
// Left to the end of the process: the link may still be in use while the application ends.
BLEAPI* sharedBLEAPI = nullptr;
} // namespace

BLEAPI* BLEAPI::defaultBLEAPI()
{
    if (!sharedBLEAPI)
        sharedBLEAPI = new BLEAPI(ScaleLinkServices::installed());
    return sharedBLEAPI;
}

void BLEAPI::resetDefaultBLEAPI()
{
    delete sharedBLEAPI;
    sharedBLEAPI = nullptr;
}

int BLEAPI::requestFromServerCount() const
{
    return m_refresher->requestFromServerCount();
}

QString BLEAPI::ToHex(qint64 value)
{
    return ScaleHex::toHex(value, false);
}

int BLEAPI::hexToint(const QString& text)
{
    return ScaleHex::valueOfPair(text);
}

QString BLEAPI::getMACAddress(const QStringList& texts)
{
    return texts.mid(3, 6).join(QString());
}

// ---- life cycle ----

void BLEAPI::ensureCentral()
{
    if (m_cm)
        return;
    m_cm = m_services.createCentral(this);
    connect(m_cm, &BleCentral::stateChanged, this, &BLEAPI::centralStateChanged);
    connect(m_cm, &BleCentral::peripheralDiscovered, this, &BLEAPI::didDiscoverPeripheral);
    connect(m_cm, &BleCentral::peripheralConnected, this, &BLEAPI::didConnectPeripheral);
    connect(m_cm, &BleCentral::peripheralFailedToConnect, this,
            [this](BlePeripheral* p, const QString&) { didFailToConnectPeripheral(p); });
    connect(m_cm, &BleCentral::peripheralDisconnected, this,
            [this](BlePeripheral* p, const QString&) { didDisconnectPeripheral(p); });
}

void BLEAPI::sendLinkEvent(const std::optional<QStringList>& data, int event)
{
    if (BLEAPIDelegate* listener = m_bleapiDelegate.get())
        listener->GetBLEData(data, event);
}

void BLEAPI::removeanimationformain()
{
    sendLinkEvent(std::nullopt, kStopAnimation);
}

bool BLEAPI::bluetoothLastFoundOff()
{
    const UserDefaults& defaults = UserDefaults::standard();
    return defaults.contains(kOpenYourBLE) && !defaults.boolForKey(kOpenYourBLE);
}

void BLEAPI::rememberBluetoothOn(bool on)
{
    // The measuring screen reads it to decide on its Bluetooth-off prompt.
    UserDefaults::standard().setBool(on, kOpenYourBLE);
    UserDefaults::standard().synchronize();
}

void BLEAPI::reportPowerOnConnect(BleCentralState state, bool toMeasuringScreen)
{
    m_powerReportOwed = false;
    switch (state) {
    case BleCentralState::PoweredOn:
        rememberBluetoothOn(true);
        if (toMeasuringScreen)
            sendLinkEvent(std::nullopt, kBluetoothOn);
        if (BLEAPIDelegateForBindDevice* bind = m_bindDelegate.get())
            bind->openBLE();
        break;
    case BleCentralState::Unsupported:
        if (BLEAPIDelegateForBindDevice* bind = m_bindDelegate.get())
            bind->unSupported();
        break;
    default:
        rememberBluetoothOn(false);
        if (toMeasuringScreen)
            sendLinkEvent(std::nullopt, kBluetoothOff);
        if (BLEAPIDelegateForBindDevice* bind = m_bindDelegate.get())
            bind->closedBLE();
        break;
    }
}

void BLEAPI::startScan()
{
    m_cm->scanForPeripherals({QuenvarPeripheral::uartServiceUUID()}, true);
}

int BLEAPI::connectBLE()
{
    removeanimationformain();
    ensureCentral();

    // A central not yet determined is no sign that Bluetooth is off: told so, the measuring screen
    // would show its Bluetooth-off sign until the real state comes, a moment later.
    if (m_cm->state() == BleCentralState::Unknown)
        m_powerReportOwed = true;
    else
        reportPowerOnConnect(m_cm->state());

    if (!mayConnect()) {
        m_state = 0;
        if (m_currentPeripheral && m_currentPeripheral->peripheral())
            m_cm->cancelPeripheralConnection(m_currentPeripheral->peripheral());
        return 0;
    }
    switch (m_state) {
    case 2:
        break;  // the connection stays up, and so does its state
    case 1:
        m_cm->stopScan();
        startScan();
        break;
    case 0:
        m_state = 1;
        startScan();
        break;
    default:
        break;
    }
    if (m_state == 1)
        QTimer::singleShot(0, this, &BLEAPI::connectHeardScale);
    return m_state;
}

void BLEAPI::connectHeardScale()
{
    if (!mayConnect() || m_state != 1 || !m_cm->isScanning() || m_bindDelegate.get())
        return;
    const std::optional<ScaleSightings::Sighting> heard =
        m_sightings.recent(UserDefaults::standard().stringForKey(kAllowedDevice));
    if (heard)
        didDiscoverPeripheral(heard->peripheral, heard->advertisement, heard->rssi);
}

void BLEAPI::disconnectBLE()
{
    m_failureAlerted = false;
    removeanimationformain();
    ensureCentral();

    if (m_cm->state() == BleCentralState::PoweredOn) {
        rememberBluetoothOn(true);
        sendLinkEvent(std::nullopt, kBluetoothOn);
    } else if (m_cm->state() == BleCentralState::PoweredOff) {
        rememberBluetoothOn(false);
        sendLinkEvent(std::nullopt, kBluetoothOff);
    }

    switch (m_state) {
    case 2:
        m_state = 0;
        if (m_currentPeripheral && m_currentPeripheral->peripheral())
            m_cm->cancelPeripheralConnection(m_currentPeripheral->peripheral());
        break;
    case 1:
        m_state = 0;
        removeanimationformain();
        m_cm->stopScan();
        break;
    case 0:
        removeanimationformain();
        break;
    default:
        break;
    }
    // Also ends an attempt that discovery started.
    if (m_currentPeripheral && m_currentPeripheral->peripheral())
        m_cm->cancelPeripheralConnection(m_currentPeripheral->peripheral());
}

void BLEAPI::centralStateChanged(BleCentralState state)
{
    qCInfo(lcScale) << "Bluetooth is" << (state == BleCentralState::PoweredOn ? "on" : "not on");
    if (state == BleCentralState::PoweredOn) {
        sendLinkEvent(std::nullopt, kBluetoothOn);
        if (m_state == 0 || m_state == 1)
            connectBLE();
        else if (m_powerReportOwed)
            reportPowerOnConnect(state, false);
    } else {
        sendLinkEvent(std::nullopt, kBluetoothOff);
        // The connect that found the state not yet known tells the stored flag and the bind page
        // now what it held back: Bluetooth not on. The measuring screen has just heard it.
        if (m_powerReportOwed && state != BleCentralState::Unknown)
            reportPowerOnConnect(BleCentralState::PoweredOff, false);
    }
}

bool BLEAPI::isCurrent(BlePeripheral* peripheral) const
{
    return m_currentPeripheral && peripheral && m_currentPeripheral->peripheral() == peripheral;
}

void BLEAPI::connectTo(BlePeripheral* peripheral)
{
    if (m_currentPeripheral)
        m_currentPeripheral->deleteLater();
    m_currentPeripheral = new QuenvarPeripheral(peripheral, this, this);
    m_sightings.forget(peripheral);
    m_cm->stopScan();
    m_linkUnderWay = true;
    m_cm->connectPeripheral(peripheral);
}

void BLEAPI::endLinkBeforeQuitting()
{
    if (!m_cm || !m_linkUnderWay || !m_currentPeripheral || !m_currentPeripheral->peripheral())
        return;
    // The system keeps a link the process leaves behind: the scale would stay connected to
    // nobody, its readings lost, until it drops the link itself.
    QEventLoop ended;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &ended, &QEventLoop::quit);
    const QMetaObject::Connection lost = connect(this, &BLEAPI::linkEnded, &ended, &QEventLoop::quit);
    setCurrentView(false);
    disconnectBLE();
    if (m_linkUnderWay) {
        limit.start(kQuitLinkWaitMs);
        ended.exec();
    }
    disconnect(lost);
}

void BLEAPI::didConnectPeripheral(BlePeripheral* peripheral)
{
    m_BLEData = QStringList();
    m_BLEData.reserve(12);
    m_state = 2;
    if (!isCurrent(peripheral))
        return;
    m_failureAlerted = false;
    qCInfo(lcScale).noquote() << "connected to the scale" << peripheral->identifier();
    m_currentPeripheral->didConnect();
    if (BLEAPIDelegate* listener = m_bleapiDelegate.get())
        listener->GetBLEData20(std::nullopt, kConnected);
}

void BLEAPI::didFailToConnectPeripheral(BlePeripheral* peripheral)
{
    if (isCurrent(peripheral)) {
        m_linkUnderWay = false;
        emit linkEnded();
    }
    if (!m_failureAlerted) {
        m_failureAlerted = true;
        alert(QStringLiteral("设备连接失败!如果出现“蓝牙配对请求”，请直接点击“配对”哦!"));
    }
    // Back to idle, and try again like after a lost connection.
    m_state = 0;
    if (isCurrent(peripheral)) {
        qCInfo(lcScale).noquote() << "could not connect to the scale" << peripheral->identifier()
                                  << "; trying again in" << m_reconnectDelay << "ms";
        scheduleReconnect();
    }
}

void BLEAPI::didDisconnectPeripheral(BlePeripheral* peripheral)
{
    m_state = 0;
    if (!isCurrent(peripheral))
        return;
    m_linkUnderWay = false;
    qCInfo(lcScale).noquote() << "lost the scale" << peripheral->identifier() << "; reconnecting in"
                              << m_reconnectDelay << "ms";
    emit linkEnded();
    m_currentPeripheral->didDisconnect();
    sendLinkEvent(std::nullopt, kScaleLost);
    scheduleReconnect();
}

void BLEAPI::scheduleReconnect()
{
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    // Qt's default coarse timer may come up to a twentieth of its interval early.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(m_reconnectDelay);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        timer->deleteLater();
        connectBLE();
    });
    timer->start();
    m_myTimer = timer;
}

// ---- discovery ----

void BLEAPI::didDiscoverPeripheral(BlePeripheral* peripheral, const BleAdvertisement& advertisement, int rssi)
{
    const QString name = peripheral->name();
    if (!ScaleModelTable::passesNameFilter(name))
        return;
    const ScaleModelTable::Recognition recognition = ScaleModelTable::recognise(name);
    m_haveSelect500 = recognition.recognised;

    const std::shared_ptr<ScaleUserSource> users = m_services.users();
    if (users->IsExperienceInfo()) {
        connectTo(peripheral);
        return;
    }
    if (users->NeedToGetUserInfo())
        return;

    // A scale the system holds a link to sends nothing to read its address from; the system
    // knows it by its address.
    const QString address =
        advertisement.connected
            ? peripheral->identifier().toUpper()
            : ScaleAddressReader::address(name, advertisement.localName, advertisement.manufacturerData);
    if (address.isEmpty())
        return;
    if (!advertisement.connected)
        m_sightings.remember(address, peripheral, advertisement, rssi);

    const std::shared_ptr<BoundScaleStore> store = m_services.boundScales();
    const BoundScaleUpgrade::Result bound =
        BoundScaleUpgrade::apply(store->GetMACAdress().value_or(QVariantList()), address, recognition.modelCode);
    if (bound.isBound)
        m_haveSelect500 = true;
    if (bound.updateRequest) {
        // Stored before the request goes out, so an answer always lands on the marked entry.
        if (bound.listChanged)
            store->SaveMACAdress(bound.workingCopy);
        refreshTheScaleMAcOnServer(*bound.updateRequest, bound.updateIndex);
    }
    const int modelCode = bound.modelCode;

    if (BLEAPIDelegateForBindDevice* bind = m_bindDelegate.get()) {
        bind->bindDevice({{QStringLiteral("mac"), address},
                          {QStringLiteral("scale_type"), CommonHelp::getScaleTypeForServer(modelCode)},
                          {QStringLiteral("distance"), rssi}});
        return;
    }

    const QString allowedDevice = UserDefaults::standard().stringForKey(kAllowedDevice);
    if (!mayConnect())
        return;
    if (BLEAPIDelegate* listener = m_bleapiDelegate.get()) {
        bool listed = false;
        for (const QVariant& entry : bound.workingCopy) {
            if (entry.toMap().value(QStringLiteral("mac")).toString() == address) {
                listed = true;
                if (address != allowedDevice)
                    listener->notifyDiscoverDeviceWithBindedFlag(1);
                break;
            }
        }
        if (!listed)
            listener->notifyDiscoverDeviceWithBindedFlag(2);
    }

    if (address != allowedDevice)
        return;
    sendLinkEvent(std::nullopt, modelCode);
    sendLinkEvent(QStringList{recognition.scaleName}, kScaleName);
    sendLinkEvent(QStringList{address}, kScaleAddress);
    connectTo(peripheral);
}

void BLEAPI::refreshTheScaleMAcOnServer(const QVariantMap& entry, int index)
{
    m_refresher->refresh(entry, index);
}

// ---- replies ----

int BLEAPI::didReceiveData(const QStringList& data)
{
    return takeReply(m_parser.parse(data, m_BLEData));
}

int BLEAPI::didReceiveBytes(const QByteArray& value)
{
    return takeReply(m_parser.parse(value, m_BLEData));
}

int BLEAPI::takeReply(ScaleReplyOutcome outcome)
{
    switch (outcome.kind) {
    case ScaleReplyOutcome::Kind::Dropped:
        return -1;
    case ScaleReplyOutcome::Kind::Corrupt:
        // Only the family's announcement, which goes out before any test.
        for (const ScaleListenerEvent& event : outcome.events)
            deliver(event);
        return -1;
    case ScaleReplyOutcome::Kind::LowBattery:
        if (m_loweng == 0 || !m_services.alerts()->isVisible(m_loweng))
            m_loweng = alert(m_services.text(QStringLiteral("BLEAPI_lowPower")));
        return -1;
    case ScaleReplyOutcome::Kind::Unread:
    case ScaleReplyOutcome::Kind::Parsed:
        break;
    }
    m_scaleTypet = outcome.scaleTypet;
    m_BLEData = std::move(outcome.readingList);
    // The handling of a reading asks for the current user's files again and again.
    const PropertyListFolder::SteadyReads steady;
    for (const ScaleListenerEvent& event : outcome.events)
        deliver(event);
    return outcome.result;
}

void BLEAPI::deliver(const ScaleListenerEvent& event)
{
    BLEAPIDelegate* listener = m_bleapiDelegate.get();
    if (!listener)
        return;
    switch (event.call) {
    case ScaleListenerCall::GetBLEData:
        listener->GetBLEData(event.data, event.event);
        break;
    case ScaleListenerCall::GetBLEData20:
        listener->GetBLEData20(event.data, event.event);
        break;
    case ScaleListenerCall::getBLEData12:
        listener->getBLEData12(event.data.value_or(QStringList()), event.event);
        break;
    case ScaleListenerCall::getBLEData12New:
        listener->getBLEData12New(event.data.value_or(QStringList()), event.event);
        break;
    }
}

// ---- commands ----

int BLEAPI::alert(const QString& message)
{
    return m_services.alerts()->showAlert(m_services.text(QStringLiteral("warm_alert")), message,
                                          m_services.text(QStringLiteral("ok")));
}

void BLEAPI::alertMissingUserInfo()
{
    alert(m_services.text(QStringLiteral("BLEAPI_noUserinfo")));
}

ScaleCommandFrames BLEAPI::frames() const
{
    return ScaleCommandFrames(m_scaleTypet, Clock::today());
}

void BLEAPI::send(const std::optional<ScaleCommand>& command)
{
    if (!command || !m_currentPeripheral)
        return;
    if (command->storedChannel)
        m_currentPeripheral->writeStringForSave(command->text);
    else
        m_currentPeripheral->writeString(command->text);
}

void BLEAPI::didSendUserInfo(const std::optional<QStringList>& userInfo)
{
    if (!ScaleCommandFrames::isReadableUserInfo(userInfo))
        return alertMissingUserInfo();
    send(frames().userInfo(*userInfo));
}

void BLEAPI::didSendUserInfoForSavedData(const std::optional<QStringList>& userInfo)
{
    if (!ScaleCommandFrames::isReadableUserInfo(userInfo))
        return alertMissingUserInfo();
    send(frames().userInfoForSavedData(*userInfo));
}

void BLEAPI::didSendOver()
{
    send(frames().over());
}

void BLEAPI::didSendOverForSavedData()
{
    send(frames().overForSavedData());
}

void BLEAPI::normalButtonPressed()
{
    send(frames().normalMode());
}

void BLEAPI::baby1ButtonPressed()
{
    send(frames().babyStep1());
}

void BLEAPI::baby2ButtonPressed(float adultWeight)
{
    send(frames().babyStep2(adultWeight));
}

void BLEAPI::didSendOverForBaby()
{
    send(frames().overForBaby());
}

void BLEAPI::didSendOverNew()
{
    send(ScaleCommandFrames::overNew());
}

void BLEAPI::didSendOverForSavedDataNew()
{
    send(ScaleCommandFrames::overForSavedDataNew());
}

void BLEAPI::didSend13ForControllNew(const std::optional<QStringList>& userInfo)
{
    if (!userInfo)
        return alertMissingUserInfo();
    send(ScaleCommandFrames::controlNew());
}

void BLEAPI::didSendDateForSavedDataNew(const QDateTime& date, const QDateTime& baseDate)
{
    send(ScaleCommandFrames::dateForSavedDataNew(date, baseDate));
}

void BLEAPI::didSendUserInfoForSavedDataNew(const std::optional<QStringList>&)
{
    send(ScaleCommandFrames::userInfoForSavedDataNew());
}

void BLEAPI::normalButtonPressedNew()
{
    send(ScaleCommandFrames::normalModeNew());
}

void BLEAPI::baby1ButtonPressedNew()
{
    send(ScaleCommandFrames::babyStep1New());
}

void BLEAPI::baby2ButtonPressedNew(float adultWeight)
{
    send(ScaleCommandFrames::babyStep2New(adultWeight));
}

void BLEAPI::didSendOverForBabyNew()
{
    send(ScaleCommandFrames::overForBabyNew());
}
