#include "modules/bluetooth/BluezDiscoverySession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace {
const QString kBluezService = QStringLiteral("org.bluez");
const QString kAdapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString kInProgress = QStringLiteral("org.bluez.Error.InProgress");
// BlueZ answers once the controller has started or stopped scanning, in milliseconds; where no
// change of Discovering tells (a filter changed on a running scan) the stop goes again after this.
constexpr int kRetryMs = 250;
// How often a refused stop is sent again.
constexpr int kMostRefusals = 5;
// How long a call's answer is waited for.
constexpr int kAnswerMs = 5000;
} // namespace

BluezDiscoverySession::BluezDiscoverySession(QObject* parent) : QObject(parent)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &BluezDiscoverySession::sendAgain);
}

void BluezDiscoverySession::start(const QString& adapterPath)
{
    want(true, adapterPath);
}

void BluezDiscoverySession::stop(const QString& adapterPath)
{
    want(false, adapterPath);
}

void BluezDiscoverySession::want(bool discovering, const QString& adapterPath)
{
    m_wanted = discovering;
    m_adapter = adapterPath;
    m_refusals = 0;
    m_waitingForBluez = false;
    m_retry.stop();
    if (m_onItsWay) {
        m_changedMeanwhile = true;
        return;
    }
    send();
}

void BluezDiscoverySession::send()
{
    m_onItsWay = true;
    m_changedMeanwhile = false;
    const bool starting = m_wanted;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        kBluezService, m_adapter, kAdapterInterface, starting ? QStringLiteral("StartDiscovery") : QStringLiteral("StopDiscovery"));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call, kAnswerMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, starting] {
        watcher->deleteLater();
        answered(watcher->reply(), starting);
    });
}

void BluezDiscoverySession::answered(const QDBusMessage& reply, bool starting)
{
    m_onItsWay = false;
    if (m_changedMeanwhile || starting != m_wanted) {
        send();
        return;
    }
    // Any other answer settles it: done, none to stop, powered off, the daemon gone.
    if (starting || reply.type() != QDBusMessage::ErrorMessage || reply.errorName() != kInProgress)
        return;
    if (++m_refusals > kMostRefusals)
        return;
    m_waitingForBluez = true;
    m_retry.start();
}

void BluezDiscoverySession::discoveringChanged()
{
    if (m_waitingForBluez)
        sendAgain();
}

void BluezDiscoverySession::sendAgain()
{
    if (!m_waitingForBluez || m_onItsWay)
        return;
    m_waitingForBluez = false;
    m_retry.stop();
    send();
}

void BluezDiscoverySession::forget()
{
    m_waitingForBluez = false;
    m_retry.stop();
}
