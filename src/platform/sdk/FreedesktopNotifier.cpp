#include "platform/sdk/FreedesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <QVariantMap>

namespace {

// A hung service must not keep the fallback waiting for D-Bus's default 25 seconds.
constexpr int kReplyTimeoutMs = 3000;

QDBusConnection busAt(const QString& address)
{
    if (address.isEmpty())
        return QDBusConnection::sessionBus();
    return QDBusConnection::connectToBus(address, QStringLiteral("quenvar-notifications-") + address);
}

} // namespace

FreedesktopNotifier::FreedesktopNotifier(const QString& appName, const QString& busAddress)
    : m_appName(appName), m_busAddress(busAddress)
{
}

void FreedesktopNotifier::notify(const QString& title, const QString& body, std::function<void(bool shown)> done)
{
    QDBusConnection bus = busAt(m_busAddress);
    if (!bus.isConnected()) {
        done(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app name, id to replace (none), icon, summary, body, actions, hints, expiry (the server's).
    call << m_appName << uint(0) << QString() << title << body << QStringList() << QVariantMap() << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kReplyTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, done] {
        done(!watcher->isError());
        watcher->deleteLater();
    });
}
