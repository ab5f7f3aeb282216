#include "SignInThrottle.h"

#include "ApiRequest.h"
#include "Credentials.h"
#include "DevServerDatabase.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Conditions on sign_in_failures, each with one marker; the trusted road's rows name their token.
const QString kLoginRoad = QStringLiteral("login = ? AND device_id = 0");
// Only failures at logins no account holds count on the address.
const QString kAddressRoad =
    QStringLiteral("client = ? AND device_id = 0 AND login NOT IN (SELECT login FROM users WHERE login IS NOT NULL)");
const QString kDeviceRoad = QStringLiteral("device_id = ?");

} // namespace

SignInThrottle::SignInThrottle(DevServerDatabase& database)
    : m_database(database), m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
}

void SignInThrottle::setClock(std::function<qint64()> clock)
{
    m_clock = clock ? std::move(clock) : [] { return QDateTime::currentSecsSinceEpoch(); };
}

qint64 SignInThrottle::now() const
{
    return m_clock();
}

qint64 SignInThrottle::waitAfter(int failures, int free)
{
    if (failures <= free)
        return 0;
    qint64 wait = firstWaitSeconds;
    for (int doubled = free + 1; doubled < failures && wait < longestWaitSeconds; ++doubled)
        wait *= 2;
    return std::min(wait, longestWaitSeconds);
}

SignInThrottle::Attempt SignInThrottle::attemptOn(const QString& login, const ApiRequest& request)
{
    return {login, request.client, request.value(QLatin1String(deviceTokenField))};
}

SignInThrottle::Attempt SignInThrottle::attemptOnAccount(qint64 accountId, const ApiRequest& request)
{
    const QString login =
        m_database.row(QStringLiteral("SELECT login FROM users WHERE id = ?"), {accountId}).value(QStringLiteral("login")).toString();
    return attemptOn(login.isEmpty() ? QStringLiteral("#%1").arg(accountId) : login, request);
}

SignInThrottle::Count SignInThrottle::count(const QString& condition, const QVariant& value, qint64 since)
{
    // The condition is one of this file's own.
    const QVariantMap row = m_database.row(
        QStringLiteral("SELECT COUNT(*) AS failures, MAX(failed_at) AS last FROM sign_in_failures WHERE %1 AND failed_at > ?")
            .arg(condition),
        {value, since});
    return {row.value(QStringLiteral("failures")).toInt(), row.value(QStringLiteral("last")).toLongLong()};
}

qint64 SignInThrottle::waitFor(const Count& count, int free, qint64 at) const
{
    const qint64 wait = waitAfter(count.failures, free);
    return wait == 0 ? 0 : std::max<qint64>(0, count.last + wait - at);
}

SignInThrottle::Standing SignInThrottle::standing(const Attempt& attempt)
{
    Standing standing;
    if (!attempt.login.isEmpty())
        standing.accountId = m_database.row(QStringLiteral("SELECT id FROM users WHERE login = ?"), {attempt.login})
                                 .value(QStringLiteral("id"))
                                 .toLongLong();
    if (standing.accountId != 0 && !attempt.deviceToken.isEmpty())
        standing.deviceId = deviceOfAccount(standing.accountId, attempt.deviceToken);
    const qint64 at = now();
    const qint64 since = at - memorySeconds;
    if (standing.deviceId != 0) {
        const Count device = count(kDeviceRoad, standing.deviceId, since);
        standing.failures = device.failures;
        standing.wait = waitFor(device, freeFailures, at);
        return standing;
    }
    const Count login = count(kLoginRoad, attempt.login, since);
    standing.failures = login.failures;
    standing.wait = waitFor(login, freeFailures, at);
    if (!attempt.client.isEmpty() && standing.accountId == 0)
        standing.wait = std::max(standing.wait, waitFor(count(kAddressRoad, attempt.client, since), freeFailuresPerAddress, at));
    return standing;
}

qint64 SignInThrottle::deviceOfAccount(qint64 accountId, const QString& token)
{
    return m_database
        .row(QStringLiteral("SELECT id FROM device_tokens WHERE digest = ? AND account_id = ?"),
             {Credentials::digest(token), accountId})
        .value(QStringLiteral("id"))
        .toLongLong();
}

qint64 SignInThrottle::deviceOf(const QString& login, const QString& token)
{
    if (login.isEmpty() || token.isEmpty())
        return 0;
    const qint64 accountId =
        m_database.row(QStringLiteral("SELECT id FROM users WHERE login = ?"), {login}).value(QStringLiteral("id")).toLongLong();
    return accountId == 0 ? 0 : deviceOfAccount(accountId, token);
}

bool SignInThrottle::recordFailure(const Attempt& attempt, const Standing& standing)
{
    const qint64 at = now();
    return m_database.execute(QStringLiteral("DELETE FROM sign_in_failures WHERE failed_at <= ?"), {at - memorySeconds})
           && m_database.execute(
               QStringLiteral("INSERT INTO sign_in_failures (login, client, failed_at, device_id) VALUES (?, ?, ?, ?)"),
               {attempt.login, attempt.client, at, standing.deviceId});
}

bool SignInThrottle::recordSuccess(const Attempt& attempt, const Standing& standing)
{
    if (standing.failures == 0)
        return true;
    if (standing.deviceId != 0)
        return m_database.execute(QStringLiteral("DELETE FROM sign_in_failures WHERE ") + kDeviceRoad, {standing.deviceId});
    return forgetLoginFailures(attempt.login);
}

bool SignInThrottle::forgetLoginFailures(const QString& login)
{
    return m_database.execute(QStringLiteral("DELETE FROM sign_in_failures WHERE ") + kLoginRoad, {login});
}

bool SignInThrottle::endDeviceTokens(qint64 accountId, qint64 keepDeviceId)
{
    return m_database.execute(QStringLiteral("DELETE FROM sign_in_failures WHERE device_id IN"
                                             " (SELECT id FROM device_tokens WHERE account_id = ?1 AND id != ?2)"),
                              {accountId, keepDeviceId})
           && m_database.execute(QStringLiteral("DELETE FROM device_tokens WHERE account_id = ? AND id != ?"),
                                 {accountId, keepDeviceId});
}

QString SignInThrottle::deviceTokenAfterSuccess(const Attempt& attempt, const Standing& standing)
{
    if (standing.deviceId != 0)
        return attempt.deviceToken;
    const QString token = Credentials::newToken();
    if (!m_database.execute(QStringLiteral("INSERT INTO device_tokens (account_id, digest, created_at) VALUES (?, ?, ?)"),
                            {standing.accountId, Credentials::digest(token), now()})
        || !m_database.execute(QStringLiteral("DELETE FROM device_tokens WHERE account_id = ?1 AND id NOT IN"
                                              " (SELECT id FROM device_tokens WHERE account_id = ?1 ORDER BY id DESC LIMIT ?2)"),
                               {standing.accountId, tokensPerAccount}))
        return QString();
    return token;
}
