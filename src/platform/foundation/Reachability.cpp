#include "platform/foundation/Reachability.h"

#include "platform/foundation/FoundationLog.h"
#include "platform/foundation/NetworkManagerState.h"

#include <QCoreApplication>

Reachability* Reachability::shared()
{
    static Reachability* instance = new Reachability(QCoreApplication::instance());
    return instance;
}

Reachability::Reachability(QObject* parent) : QObject(parent) {}

// Asks NetworkManager itself rather than through Qt's network information plugins: Qt loads
// every such plugin to pick one, and the GLib one brings GIO and half a dozen libraries and a
// thread into the process for an answer NetworkManager gives in one call.
void Reachability::startBackend()
{
    if (m_backendStarted)
        return;
    m_backendStarted = true;
    if (qEnvironmentVariableIsSet("QUENVAR_NO_NETWORK_BACKEND"))
        return;
    const bool before = reachable();
    m_system = new NetworkManagerState(QString(), this);
    connect(m_system, &NetworkManagerState::reachabilityChanged, this, [this](bool now) {
        qCInfo(lcFoundation) << "the system says the network is" << (now ? "reachable" : "gone");
        if (!m_forced)
            emit reachabilityChanged(now);
    });
    if (reachable() != before)
        emit reachabilityChanged(reachable());
}

bool Reachability::systemReachable() const
{
    return !m_system || m_system->reachable().value_or(true);
}

bool Reachability::reachable() const
{
    return m_forced ? *m_forced : systemReachable();
}

void Reachability::setForced(std::optional<bool> forced)
{
    const bool before = reachable();
    m_forced = forced;
    if (reachable() != before)
        emit reachabilityChanged(reachable());
}
