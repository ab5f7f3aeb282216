#pragma once

#include <QObject>

#include <optional>

// Whether the network can be reached. Uses Qt's network information backend where one exists,
// else assumes reachable. Tests force a value with setForced().
class Reachability : public QObject
{
    Q_OBJECT
public:
    static Reachability* shared();
    static bool isReachable() { return shared()->reachable(); }

    bool reachable() const;
    void setForced(std::optional<bool> reachable);

signals:
    void reachabilityChanged(bool reachable);

private:
    explicit Reachability(QObject* parent = nullptr);
    bool systemReachable() const;
    std::optional<bool> m_forced;
    bool m_backend = false;
};
