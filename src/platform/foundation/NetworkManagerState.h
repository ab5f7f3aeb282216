#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

// Whether NetworkManager, asked over D-Bus, says the network can be reached, and each change it
// announces. Asks once on construction; a bus without NetworkManager gives no answer.
class NetworkManagerState : public QObject
{
    Q_OBJECT
public:
    explicit NetworkManagerState(const QDBusConnection& bus, QObject* parent = nullptr);

    // None until NetworkManager has answered.
    std::optional<bool> reachable() const { return m_reachable; }

    // NetworkManager's overall state (NMState) as reachable or not: asleep (networking turned
    // off), disconnected and disconnecting are not; unknown, connecting and any connection are.
    static bool reachableInState(uint state);

signals:
    // A change NetworkManager announced; before its first answer the network counts as reachable.
    void reachabilityChanged(bool reachable);

private slots:
    void stateChanged(uint state);

private:
    QDBusConnection m_bus;
    std::optional<bool> m_reachable;
};
