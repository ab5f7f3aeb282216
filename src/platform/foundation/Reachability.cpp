#include "platform/foundation/Reachability.h"

#include <QCoreApplication>
#include <QNetworkInformation>

Reachability* Reachability::shared()
{
    static Reachability* instance = new Reachability(QCoreApplication::instance());
    return instance;
}

Reachability::Reachability(QObject* parent) : QObject(parent) {}

void Reachability::startBackend()
{
    if (m_backendStarted)
        return;
    m_backendStarted = true;
    if (qEnvironmentVariableIsSet("QUENVAR_NO_NETWORK_BACKEND"))
        return;
    const bool before = reachable();
    m_backend = QNetworkInformation::loadDefaultBackend()
                && QNetworkInformation::instance()->supports(QNetworkInformation::Feature::Reachability);
    if (m_backend) {
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                [this] {
                    if (!m_forced)
                        emit reachabilityChanged(systemReachable());
                });
    }
    if (reachable() != before)
        emit reachabilityChanged(reachable());
}

bool Reachability::systemReachable() const
{
    if (!m_backend)
        return true;
    const auto r = QNetworkInformation::instance()->reachability();
    return r != QNetworkInformation::Reachability::Disconnected;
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
