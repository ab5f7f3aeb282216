#include "ApiReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

ApiReply ApiReply::success(const QJsonValue& data)
{
    ApiReply reply;
    reply.m_data = data;
    return reply;
}

ApiReply ApiReply::successWithJson(const QByteArray& data)
{
    ApiReply reply;
    reply.m_dataJson = data;
    return reply;
}

QJsonValue ApiReply::data() const
{
    if (m_dataJson.isEmpty())
        return m_data;
    // The envelope's own reading of it, whatever its kind.
    return QJsonDocument::fromJson("[" + m_dataJson + "]").array().at(0);
}

ApiReply ApiReply::refusal(int code, const QString& message)
{
    ApiReply reply;
    reply.m_code = code;
    reply.m_message = message;
    return reply;
}

ApiReply ApiReply::malformed()
{
    return refusal(MalformedRequest, RefusalText::malformed);
}

ApiReply ApiReply::forbidden()
{
    return refusal(Forbidden, RefusalText::forbidden);
}

ApiReply ApiReply::raw(int httpStatus, const QByteArray& contentType, const QByteArray& body)
{
    ApiReply reply;
    reply.m_isRaw = true;
    reply.m_httpStatus = httpStatus;
    reply.m_contentType = contentType;
    reply.m_rawBody = body;
    reply.m_code = httpStatus >= 200 && httpStatus < 300 ? Success : ServerFault;
    return reply;
}

ApiReply& ApiReply::withHttpStatus(int status)
{
    m_httpStatus = status;
    return *this;
}

QByteArray ApiReply::body() const
{
    if (m_isRaw)
        return m_rawBody;
    QJsonObject status{{QStringLiteral("code"), m_code},
                       {QStringLiteral("message"), m_code == Success ? QStringLiteral("成功") : m_message},
                       {QStringLiteral("no"), QString::number(m_code)}};
    if (!m_dataJson.isEmpty()) {
        // As the writer orders an object's keys: "data" before "status".
        return "{\"data\":" + m_dataJson + ",\"status\":" + QJsonDocument(status).toJson(QJsonDocument::Compact) + '}';
    }
    QJsonObject envelope{{QStringLiteral("status"), status}};
    if (!m_data.isUndefined())
        envelope.insert(QStringLiteral("data"), m_data);
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}
