#include "ApiReply.h"

#include <QFile>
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

ApiReply ApiReply::file(const QByteArray& contentType, const QString& path)
{
    ApiReply reply = raw(200, contentType, QByteArray());
    reply.m_filePath = path;
    return reply;
}

ApiReply ApiReply::readLater(Reading read)
{
    ApiReply reply;
    reply.m_reading = std::move(read);
    return reply;
}

ApiReply& ApiReply::withHttpStatus(int status)
{
    m_httpStatus = status;
    return *this;
}

ApiReply ApiReply::withoutData() const
{
    ApiReply light = *this;
    light.m_data = QJsonValue(QJsonValue::Undefined);
    light.m_dataJson.clear();
    light.m_rawBody.clear();
    light.m_reading = nullptr;
    return light;
}

QByteArray ApiReply::body() const
{
    if (!m_filePath.isEmpty()) {
        QFile file(m_filePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    if (m_isRaw)
        return m_rawBody;
    const auto statusOf = [](int code, const QString& message) {
        return QJsonObject{{QStringLiteral("code"), code},
                           {QStringLiteral("message"), code == Success ? QStringLiteral("成功") : message},
                           {QStringLiteral("no"), QString::number(code)}};
    };
    if (!m_dataJson.isEmpty()) {
        // As the writer orders an object's keys: "data" before "status". A long list written
        // already is copied once, into its envelope.
        static const QByteArray success = QJsonDocument(statusOf(Success, QString())).toJson(QJsonDocument::Compact);
        const QByteArray status =
            m_code == Success ? success : QJsonDocument(statusOf(m_code, m_message)).toJson(QJsonDocument::Compact);
        QByteArray body;
        body.reserve(m_dataJson.size() + status.size() + 20);
        return body.append("{\"data\":").append(m_dataJson).append(",\"status\":").append(status).append('}');
    }
    QJsonObject envelope{{QStringLiteral("status"), statusOf(m_code, m_message)}};
    if (!m_data.isUndefined())
        envelope.insert(QStringLiteral("data"), m_data);
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}
