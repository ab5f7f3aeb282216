#pragma once

#include <QString>

class DevServerDatabase;

// Slows password guessing on a login without locking its owner out: the first few wrong
// passwords cost nothing (typing slips), then each one makes the login wait before its next
// try, twice as long as the wait before, up to `longestWaitSeconds`. A try within the wait is
// turned away unchecked; once it is over the right password signs in, however many guesses came
// before, and clears the count. Only the login is counted: every client of a loopback server has
// the same address, and one guessing client must not shut out everyone else.
class SignInThrottle
{
public:
    static constexpr int freeFailures = 5;
    static constexpr qint64 firstWaitSeconds = 1;
    static constexpr qint64 longestWaitSeconds = 300;
    // Failures older than this no longer count.
    static constexpr qint64 memorySeconds = 24 * 3600;

    explicit SignInThrottle(DevServerDatabase& database) : m_database(database) {}

    // The wait that `failures` wrong passwords in a row impose before the next try.
    static qint64 waitAfter(int failures);
    // Seconds before `login` may try a password again; 0 when it may now.
    qint64 secondsToWait(const QString& login);
    void recordFailure(const QString& login, const QString& client);
    void recordSuccess(const QString& login);

private:
    DevServerDatabase& m_database;
};
