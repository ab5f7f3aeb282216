#include "api/ClientError.h"

ClientError::ClientError(QString domain, qint64 code, QVariantMap userInfo)
    : m_domain(std::move(domain)), m_code(code), m_userInfo(std::move(userInfo))
{
}

QString ClientError::localizedDescription() const
{
    return m_userInfo.value(localizedDescriptionKey()).toString();
}

QString ClientError::networkErrorDomain()
{
    return QStringLiteral("QuenvarNetworkErrorDomain");
}

QString ClientError::replyReaderErrorDomain()
{
    return QStringLiteral("QuenvarReplyReaderErrorDomain");
}

QString ClientError::localizedDescriptionKey()
{
    return QStringLiteral("localizedDescription");
}

QString ClientError::httpStatusKey()
{
    return QStringLiteral("httpStatus");
}
