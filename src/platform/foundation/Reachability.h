#pragma once

#include <QObject>

#include <optional>

// Whether the network can be reached. Uses Qt's network information backend where one exists,
// once startBackend() has loaded it, else assumes reachable. Tests force a value with setForced().
class Reachability : public QObject
{
    Q_OBJECT
public:
    static Reachability* shared();
    static bool isReachable() { return shared()->reachable(); }

    bool reachable() const;
    void setForced(std::optional<bool> reachable);
    // Loads the system's backend (a plugin that costs start-up time), once; tells a change from
    // the assumed reachable state.
    void startBackend();
    bool backendStarted() const { return m_backendStarted; }

signals:
    void reachabilityChanged(bool reachable);

private:
    explicit Reachability(QObject* parent = nullptr);
    bool systemReachable() const;
    std::optional<bool> m_forced;
    bool m_backend = false;
    bool m_backendStarted = false;
};
