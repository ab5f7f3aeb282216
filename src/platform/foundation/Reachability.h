#pragma once

#include <QObject>

#include <optional>

class NetworkManagerState;

// Whether the network can be reached. Asks NetworkManager on the system bus, once
// startBackend() has been called, else (or while it has no answer) assumes reachable. Tests
// force a value with setForced().
class Reachability : public QObject
{
    Q_OBJECT
public:
    static Reachability* shared();
    static bool isReachable() { return shared()->reachable(); }

    bool reachable() const;
    void setForced(std::optional<bool> reachable);
    // Starts listening to the system's network state, once; tells a change from the assumed
    // reachable state.
    void startBackend();
    bool backendStarted() const { return m_backendStarted; }

signals:
    void reachabilityChanged(bool reachable);

private:
    explicit Reachability(QObject* parent = nullptr);
    bool systemReachable() const;
    std::optional<bool> m_forced;
    NetworkManagerState* m_system = nullptr;
    bool m_backendStarted = false;
};
