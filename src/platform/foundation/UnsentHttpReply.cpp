#include "platform/foundation/UnsentHttpReply.h"

#include <QMetaObject>

UnsentHttpReply::UnsentHttpReply(const QUrl& url, const QString& reason, QObject* parent)
    : HttpReply(parent), m_url(url), m_reason(reason)
{
    QMetaObject::invokeMethod(this, &UnsentHttpReply::finish, Qt::QueuedConnection);
}

void UnsentHttpReply::abort()
{
    if (!m_running)
        return;
    m_error = OperationCanceledError;
    m_reason = QStringLiteral("Operation canceled");
    finish();
}

void UnsentHttpReply::finish()
{
    if (!m_running)
        return;
    m_running = false;
    emit finished();
}
