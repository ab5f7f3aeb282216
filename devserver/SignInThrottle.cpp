#include "SignInThrottle.h"

#include "DevServerDatabase.h"

#include <QDateTime>

#include <algorithm>

qint64 SignInThrottle::waitAfter(int failures)
{
    if (failures <= freeFailures)
        return 0;
    qint64 wait = firstWaitSeconds;
    for (int doubled = freeFailures + 1; doubled < failures && wait < longestWaitSeconds; ++doubled)
        wait *= 2;
    return std::min(wait, longestWaitSeconds);
}

qint64 SignInThrottle::secondsToWait(const QString& login)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    m_database.execute(QStringLiteral("DELETE FROM sign_in_failures WHERE failed_at <= ?"), {now - memorySeconds});
    const QVariantMap failures = m_database.row(
        QStringLiteral("SELECT COUNT(*) AS failures, MAX(failed_at) AS last FROM sign_in_failures WHERE login = ?"), {login});
    const qint64 wait = waitAfter(failures.value(QStringLiteral("failures")).toInt());
    if (wait == 0)
        return 0;
    return std::max<qint64>(0, failures.value(QStringLiteral("last")).toLongLong() + wait - now);
}

void SignInThrottle::recordFailure(const QString& login, const QString& client)
{
    m_database.execute(QStringLiteral("INSERT INTO sign_in_failures (login, client, failed_at) VALUES (?, ?, ?)"),
                       {login, client, QDateTime::currentSecsSinceEpoch()});
}

void SignInThrottle::recordSuccess(const QString& login)
{
    m_database.execute(QStringLiteral("DELETE FROM sign_in_failures WHERE login = ?"), {login});
}
