#pragma once

#include <QString>

#include <functional>

class ApiRequest;
class DevServerDatabase;

// Slows password guessing without locking the owner out. Every check of a password (a sign-in,
// the old password of a change) goes through it, on one of two roads:
// - A phone that proved the account's password before holds the device token the server gave it
//   then, and sends it along: its checks count only against that token, so guesses from
//   elsewhere never hold the owner's phone back.
// - Any other check counts against the login; a check of a login no account holds counts against
//   the address it came from as well, and waits on it too, so that guesses at unknown logins
//   never hold back a phone signing in to a real one.
// On each road the first few wrong passwords cost nothing (typing slips), then each one makes
// the road wait before its next check, twice as long as the wait before, up to
// `longestWaitSeconds`; a check within the wait is turned away unchecked and uncounted. An
// address tries many logins (every client of a loopback server has the same one): it has more
// free failures. Once its waits are over, the right password gets through on either road and
// clears that road's count. Reading the throttle writes nothing; only a failure, a cleared count
// or a new device token does.
class SignInThrottle
{
public:
    static constexpr int freeFailures = 5;
    static constexpr int freeFailuresPerAddress = 20;
    static constexpr qint64 firstWaitSeconds = 1;
    static constexpr qint64 longestWaitSeconds = 300;
    // Failures older than this no longer count.
    static constexpr qint64 memorySeconds = 24 * 3600;
    // Device tokens an account keeps; a new one beyond them retires the oldest.
    static constexpr int tokensPerAccount = 20;

    explicit SignInThrottle(DevServerDatabase& database);

    // Seconds since 1970; the system clock unless a test puts in its own.
    void setClock(std::function<qint64()> clock);
    qint64 now() const;

    // The wait that `failures` wrong passwords in a row impose before the next check, when the
    // first `free` of them cost nothing.
    static qint64 waitAfter(int failures, int free = freeFailures);

    struct Attempt
    {
        QString login;
        QString client;       // the address; empty for a request answered directly
        QString deviceToken;  // as the phone sent it; empty when none
    };
    // The field a phone sends its device token in, and the signed-in user's key it is given in.
    static constexpr const char* deviceTokenField = "device_token";
    // The request's check of the password of `login`.
    static Attempt attemptOn(const QString& login, const ApiRequest& request);
    // The request's check of an account's password (its login's; an account without one counts
    // under its id).
    Attempt attemptOnAccount(qint64 accountId, const ApiRequest& request);
    // Where an attempt stands, read from the database.
    struct Standing
    {
        qint64 accountId = 0;  // the login's account; 0 when there is none
        qint64 deviceId = 0;   // the phone's token is this account's: the trusted road
        int failures = 0;      // counted on the attempt's road (the login's on the other road)
        qint64 wait = 0;       // seconds before a password may be checked; 0 now
    };
    Standing standing(const Attempt& attempt);
    // The id of `token` when it is a device token of the account of `login`; 0 when not.
    qint64 deviceOf(const QString& login, const QString& token);

    // A wrong password checked on the attempt's road. False when the database refused.
    bool recordFailure(const Attempt& attempt, const Standing& standing);
    // The right password: the road's count starts again.
    bool recordSuccess(const Attempt& attempt, const Standing& standing);
    // The token the phone keeps for the account after a good check: the one it sent, when that is
    // the account's, else a new one. Null when the database refused.
    QString deviceTokenAfterSuccess(const Attempt& attempt, const Standing& standing);
    // A proof other than the password (a texted code): the login's count starts again, so that
    // a new phone signs in with the new password.
    bool forgetLoginFailures(const QString& login);
    // A new password: the account's device tokens but `keepDeviceId`'s end, with what was counted
    // on them, so that a phone (or a copy of its token) sends no checked guess on them again.
    bool endDeviceTokens(qint64 accountId, qint64 keepDeviceId = 0);

private:
    struct Count
    {
        int failures = 0;
        qint64 last = 0;
    };
    Count count(const QString& condition, const QVariant& value, qint64 since);
    qint64 waitFor(const Count& count, int free, qint64 at) const;
    qint64 deviceOfAccount(qint64 accountId, const QString& token);

    DevServerDatabase& m_database;
    std::function<qint64()> m_clock;
};
