#include "modules/bluetooth/QtBlePeripheral.h"

#include "platform/ble/BleCharacteristic.h"
#include "platform/ble/BleService.h"

#include <QLowEnergyDescriptor>
#include <QTimer>

#include <utility>

namespace {
// How long a link that ends waits for BlueZ to stop its notifications.
constexpr int kNotificationStopWaitMs = 1000;
} // namespace

QtBlePeripheral::QtBlePeripheral(const QBluetoothDeviceInfo& info, const QString& linkName, QObject* parent)
    : BlePeripheral(parent), m_linkName(linkName)
{
    updateInfo(info);
}

void QtBlePeripheral::updateInfo(const QBluetoothDeviceInfo& info)
{
    m_info = info;
    const QString heard = info.name();
    // BlueZ may still hold the GAP name when the report comes: the name advertised before stays.
    if (!heard.isEmpty() && (heard != m_linkName || m_advertisedName.isEmpty()))
        m_advertisedName = heard;
}

std::optional<QString> QtBlePeripheral::advertisedName() const
{
    if (m_advertisedName.isEmpty())
        return std::nullopt;
    return m_advertisedName;
}

QString QtBlePeripheral::identifierOf(const QBluetoothDeviceInfo& info)
{
    // Linux knows the address; other systems hide it behind a device uuid.
    return info.address().isNull() ? info.deviceUuid().toString() : info.address().toString();
}

QString QtBlePeripheral::name() const
{
    return m_linkName.isEmpty() ? m_advertisedName : m_linkName;
}

QString QtBlePeripheral::identifier() const
{
    return identifierOf(m_info);
}

void QtBlePeripheral::connectToDevice(bool linkAlreadyUp)
{
    if (m_controller && m_controller->state() != QLowEnergyController::UnconnectedState) {
        // A link that is ending (its notifications being stopped, or BlueZ holding it after
        // Disconnect) is still up: a Connect now would be answered at once on it and the link
        // then lost. The new one is made once it has ended.
        if (m_cancelled)
            m_connectOnceEnded = true;
        // An attempt under way or a link up stays as it is. A new controller would send BlueZ a
        // second Connect, refused while the first runs, and the old one's end would cancel the first.
        return;
    }
    if (m_controller)
        m_controller->deleteLater();
    m_controller = QLowEnergyController::createCentral(m_info, this);
    m_reachedConnected = false;
    m_cancelled = false;
    m_connectOnceEnded = false;
    m_tookUpLink = linkAlreadyUp;
    m_lastError.clear();
    connect(m_controller, &QLowEnergyController::stateChanged, this, &QtBlePeripheral::onControllerState);
    connect(m_controller, &QLowEnergyController::errorOccurred, this,
            [this](QLowEnergyController::Error) { m_lastError = m_controller->errorString(); });
    connect(m_controller, &QLowEnergyController::discoveryFinished, this, [this] {
        QList<BleService*> found;
        for (const QBluetoothUuid& uuid : m_controller->services()) {
            if (!m_serviceFilter.isEmpty() && !m_serviceFilter.contains(uuid))
                continue;
            BleService* existing = serviceWithUuid(uuid);
            found.append(existing ? existing : new BleService(uuid, this));
        }
        replaceServices(found);
        emit servicesDiscovered(QString());
    });
    m_controller->connectToDevice();
}

bool QtBlePeripheral::disconnectFromDevice()
{
    if (!m_controller || m_controller->state() == QLowEnergyController::UnconnectedState)
        return false;
    m_cancelled = true;
    m_connectOnceEnded = false;
    // Ending already: once they are stopped, or as BlueZ answers the Disconnect.
    if (m_stopsPending > 0 || m_controller->state() == QLowEnergyController::ClosingState)
        return true;
    m_stopsPending = stopNotifications();
    if (m_stopsPending == 0) {
        disconnectNow();
        return true;
    }
    // A BlueZ that does not answer does not keep the link up.
    QTimer::singleShot(kNotificationStopWaitMs, m_controller.data(), [this] {
        if (m_stopsPending > 0) {
            m_stopsPending = 0;
            disconnectNow();
        }
    });
    return true;
}

int QtBlePeripheral::stopNotifications()
{
    int asked = 0;
    for (BleService* service : services()) {
        for (BleCharacteristic* characteristic : service->characteristics()) {
            if (!characteristic->isNotifying())
                continue;
            characteristic->setNotifying(false);
            QLowEnergyService* qs = serviceObject(service);
            const QLowEnergyDescriptor cccd = qtCharacteristic(characteristic).descriptor(
                QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
            if (!qs || !cccd.isValid() || qs->state() != QLowEnergyService::RemoteServiceDiscovered)
                continue;
            qs->writeDescriptor(cccd, QLowEnergyCharacteristic::CCCDDisable);
            ++asked;
        }
    }
    return asked;
}

void QtBlePeripheral::notificationStopped()
{
    if (m_stopsPending > 0 && --m_stopsPending == 0)
        disconnectNow();
}

void QtBlePeripheral::disconnectNow()
{
    if (m_controller && m_controller->state() != QLowEnergyController::UnconnectedState)
        m_controller->disconnectFromDevice();
}

void QtBlePeripheral::configurationRefused()
{
    if (m_stopsPending > 0) {
        notificationStopped();
        return;
    }
    if (m_cancelled)
        return;
    for (BleService* service : services()) {
        for (BleCharacteristic* characteristic : service->characteristics())
            characteristic->setNotifying(false);
    }
    // No readings would come over this link: it ends, and the link is made again.
    m_lastError = QStringLiteral("The scale's notifications could not be switched on.");
    const bool remake = std::exchange(m_tookUpLink, false);
    disconnectFromDevice();
    // A link that was up before this connection is one BlueZ holds after another client's
    // Disconnect (a run that has just quit): it refuses the switch-on until the link is down,
    // and is free the moment it is. The link is made again then, once, as an attempt of its own.
    if (remake)
        m_connectOnceEnded = true;
}

void QtBlePeripheral::abandonLink()
{
    if (!m_controller || m_controller->state() == QLowEnergyController::UnconnectedState)
        return;
    m_stopsPending = 0;
    m_connectOnceEnded = false;
    forgetController();
    m_reachedConnected = false;
    m_cancelled = false;
    emit linkLost(QStringLiteral("The Bluetooth service stopped."));
}

void QtBlePeripheral::forgetController()
{
    qDeleteAll(m_serviceObjects);
    m_serviceObjects.clear();
    // Its end, whenever Qt sees it, is no longer this link's.
    m_controller->disconnect(this);
    m_controller->deleteLater();
    m_controller = nullptr;
}

void QtBlePeripheral::onControllerState(QLowEnergyController::ControllerState state)
{
    if (state == QLowEnergyController::ConnectedState && !m_reachedConnected) {
        m_reachedConnected = true;
        emit linkConnected();
    } else if (state == QLowEnergyController::UnconnectedState) {
        m_stopsPending = 0;
        qDeleteAll(m_serviceObjects);
        m_serviceObjects.clear();
        if (std::exchange(m_connectOnceEnded, false)) {
            // The end belongs to the connection asked for meanwhile, which starts now.
            m_reachedConnected = false;
            m_cancelled = false;
            QTimer::singleShot(0, this, [this] {
                if (!hasLink())
                    connectToDevice(false);
            });
            return;
        }
        if (m_reachedConnected || m_cancelled)
            emit linkLost(m_lastError);
        else
            emit linkFailed(m_lastError);
        m_reachedConnected = false;
        m_cancelled = false;
    }
}

void QtBlePeripheral::discoverServices(const QList<QBluetoothUuid>& filter)
{
    if (!m_controller || m_controller->state() != QLowEnergyController::ConnectedState) {
        QTimer::singleShot(0, this, [this] { emit servicesDiscovered(QStringLiteral("Not connected.")); });
        return;
    }
    m_serviceFilter = filter;
    m_controller->discoverServices();
}

QLowEnergyService* QtBlePeripheral::serviceObject(BleService* service) const
{
    return m_serviceObjects.value(service, nullptr);
}

void QtBlePeripheral::discoverCharacteristics(BleService* service, const QList<QBluetoothUuid>& filter)
{
    if (!m_controller || !service)
        return;
    QLowEnergyService* qs = serviceObject(service);
    if (!qs) {
        qs = m_controller->createServiceObject(service->uuid(), this);
        if (!qs) {
            QTimer::singleShot(0, this, [this, service] {
                emit characteristicsDiscovered(service, QStringLiteral("Unknown service."));
            });
            return;
        }
        m_serviceObjects.insert(service, qs);
        QPointer<BleService> target(service);
        connect(qs, &QLowEnergyService::stateChanged, this,
                [this, qs, target, filter](QLowEnergyService::ServiceState s) {
                    if (s != QLowEnergyService::RemoteServiceDiscovered || !target)
                        return;
                    for (const QLowEnergyCharacteristic& c : qs->characteristics()) {
                        if ((filter.isEmpty() || filter.contains(c.uuid())) && !target->characteristic(c.uuid()))
                            target->addCharacteristic(c.uuid(), int(c.properties()));
                    }
                    emit characteristicsDiscovered(target, QString());
                });
        connect(qs, &QLowEnergyService::errorOccurred, this, [this, target](QLowEnergyService::ServiceError e) {
            if (target && e == QLowEnergyService::UnknownError)
                emit characteristicsDiscovered(target, QStringLiteral("Service discovery failed."));
            if (e == QLowEnergyService::DescriptorWriteError)
                configurationRefused();
        });
        // Only the stops count: a switch-on still on its way is answered first.
        connect(qs, &QLowEnergyService::descriptorWritten, this, [this](const QLowEnergyDescriptor&, const QByteArray& value) {
            if (value == QLowEnergyCharacteristic::CCCDDisable)
                notificationStopped();
        });
        connect(qs, &QLowEnergyService::characteristicChanged, this,
                [this, target](const QLowEnergyCharacteristic& c, const QByteArray& value) {
                    if (!target)
                        return;
                    if (BleCharacteristic* own = target->characteristic(c.uuid()))
                        emit valueUpdated(own, value, QString());
                });
    }
    // A full discovery reads every readable characteristic and descriptor over the radio before
    // the service counts as discovered; the link reads no value, so the connection skips them.
    qs->discoverDetails(QLowEnergyService::SkipValueDiscovery);
}

QLowEnergyCharacteristic QtBlePeripheral::qtCharacteristic(BleCharacteristic* characteristic) const
{
    QLowEnergyService* qs = serviceObject(characteristic->service());
    return qs ? qs->characteristic(characteristic->uuid()) : QLowEnergyCharacteristic();
}

void QtBlePeripheral::setNotifyValue(bool enabled, BleCharacteristic* characteristic)
{
    if (!characteristic)
        return;
    QLowEnergyService* qs = serviceObject(characteristic->service());
    const QLowEnergyCharacteristic c = qtCharacteristic(characteristic);
    if (!qs || !c.isValid())
        return;
    // BlueZ writes the configuration descriptor itself and refuses it from clients: Qt turns this
    // write into StartNotify or StopNotify, and each notification then arrives as a change of
    // the characteristic's Value property, one per frame even when the bytes repeat.
    const QLowEnergyDescriptor cccd = c.descriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
    if (!cccd.isValid())
        return;
    qs->writeDescriptor(cccd, enabled ? QLowEnergyCharacteristic::CCCDEnableNotification
                                      : QLowEnergyCharacteristic::CCCDDisable);
    characteristic->setNotifying(enabled);
}

void QtBlePeripheral::writeValue(const QByteArray& value, BleCharacteristic* characteristic, BleWriteType type)
{
    if (!characteristic)
        return;
    QLowEnergyService* qs = serviceObject(characteristic->service());
    const QLowEnergyCharacteristic c = qtCharacteristic(characteristic);
    if (!qs || !c.isValid())
        return;
    // BlueZ gets WriteValue with the type "command" or "request". Its Qt backend knows no MTU
    // (mtu() is -1): the frames (at most 20 bytes) and commands (at most 9) fit the smallest one.
    qs->writeCharacteristic(c, value, type == BleWriteType::WithoutResponse
                                          ? QLowEnergyService::WriteWithoutResponse
                                          : QLowEnergyService::WriteWithResponse);
}
