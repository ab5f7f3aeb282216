#include "ApiReply.h"

#include "AnswerFile.h"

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

ApiReply ApiReply::writtenTo(std::shared_ptr<const AnswerFile> file)
{
    ApiReply reply;
    reply.m_answerFile = std::move(file);
    return reply;
}

namespace {

QJsonObject statusOf(int code, const QString& message)
{
    return QJsonObject{{QStringLiteral("code"), code},
                       {QStringLiteral("message"), code == ApiReply::Success ? QStringLiteral("成功") : message},
                       {QStringLiteral("no"), QString::number(code)}};
}

} // namespace

std::pair<QByteArray, QByteArray> ApiReply::successEnvelope()
{
    // As the writer orders an object's keys: "data" before "status".
    static const QByteArray after =
        ",\"status\":" + QJsonDocument(statusOf(Success, QString())).toJson(QJsonDocument::Compact) + '}';
    return {QByteArrayLiteral("{\"data\":"), after};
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
    if (m_answerFile)
        return m_answerFile->readAll();
    if (!m_filePath.isEmpty()) {
        QFile file(m_filePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    if (m_isRaw)
        return m_rawBody;
    if (!m_dataJson.isEmpty()) {
        // Only a success holds data written already; a long list is copied once, into its envelope.
        const auto [before, after] = successEnvelope();
        QByteArray body;
        body.reserve(before.size() + m_dataJson.size() + after.size());
        return body.append(before).append(m_dataJson).append(after);
    }
    QJsonObject envelope{{QStringLiteral("status"), statusOf(m_code, m_message)}};
    if (!m_data.isUndefined())
        envelope.insert(QStringLiteral("data"), m_data);
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}
