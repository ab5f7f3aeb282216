#include "platform/foundation/NetworkManagerState.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace {
const char* const kService = "org.freedesktop.NetworkManager";
const char* const kPath = "/org/freedesktop/NetworkManager";
const char* const kInterface = "org.freedesktop.NetworkManager";
// A local round trip; a hung bus must not hold the window up for long.
constexpr int kReplyTimeoutMs = 500;

enum NetworkManagerStates : uint {
    Asleep = 10,
    Disconnected = 20,
    Disconnecting = 30,
};
} // namespace

NetworkManagerState::NetworkManagerState(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // Listening before asking, so a change between the two is not missed.
    m_bus.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                  QStringLiteral("StateChanged"), this, SLOT(stateChanged(uint)));
    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QLatin1String(kInterface) << QStringLiteral("State");
    // A machine without NetworkManager running answers at once; none is started for us.
    get.setAutoStartService(false);
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kReplyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    const QVariant state = reply.arguments().constFirst().value<QDBusVariant>().variant();
    bool isNumber = false;
    const uint value = state.toUInt(&isNumber);
    if (isNumber)
        m_reachable = reachableInState(value);
}

bool NetworkManagerState::reachableInState(uint state)
{
    return state != Asleep && state != Disconnected && state != Disconnecting;
}

void NetworkManagerState::stateChanged(uint state)
{
    const bool now = reachableInState(state);
    // Before any answer the network counts as reachable, so only losing it is news then.
    const bool before = m_reachable.value_or(true);
    m_reachable = now;
    if (now != before)
        emit reachabilityChanged(now);
}
