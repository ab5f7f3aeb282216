#include "SignInThrottle.h"

#include "DevServerDatabase.h"

#include <QDateTime>

bool SignInThrottle::allows(const QString& login, const QString& client)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    m_database.execute(QStringLiteral("DELETE FROM sign_in_failures WHERE failed_at <= ?"), {now - windowSeconds});
    const QVariantMap counts = m_database.row(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM sign_in_failures WHERE login = ?) AS by_login,"
                       " (SELECT COUNT(*) FROM sign_in_failures WHERE client = ?) AS by_client"),
        {login, client});
    return counts.value(QStringLiteral("by_login")).toLongLong() < failuresPerLogin
           && counts.value(QStringLiteral("by_client")).toLongLong() < failuresPerClient;
}

void SignInThrottle::recordFailure(const QString& login, const QString& client)
{
    m_database.execute(QStringLiteral("INSERT INTO sign_in_failures (login, client, failed_at) VALUES (?, ?, ?)"),
                       {login, client, QDateTime::currentSecsSinceEpoch()});
}
