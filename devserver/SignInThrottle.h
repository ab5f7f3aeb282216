#pragma once

#include <QString>

class DevServerDatabase;

// Bounds password guessing the way reset codes are bounded (a few codes an hour, a few tries
// each): failed password sign-ins are counted per login and per client over the last hour, and
// past either limit a password sign-in is refused, right or wrong, until the hour has passed.
class SignInThrottle
{
public:
    static constexpr int failuresPerLogin = 25;
    // Every client of a loopback server has the same address: a little more room than one login.
    static constexpr int failuresPerClient = 100;
    static constexpr qint64 windowSeconds = 3600;

    explicit SignInThrottle(DevServerDatabase& database) : m_database(database) {}

    bool allows(const QString& login, const QString& client);
    void recordFailure(const QString& login, const QString& client);

private:
    DevServerDatabase& m_database;
};
