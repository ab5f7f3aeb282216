#include "api/ReplyEnvelope.h"

#include "api/ClientError.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/NullMarker.h"

namespace {
const QString statusKey = QStringLiteral("status");
const QString dataKey = QStringLiteral("data");
const QString messageKey = QStringLiteral("message");
} // namespace

ReplyEnvelope::ReplyEnvelope(const QVariant& reply)
    : m_reply(reply),
      m_object(reply.typeId() == QMetaType::QVariantMap ? reply.toMap() : QVariantMap()),
      m_status(QuenvarPost::initWithAttributes(m_object.value(statusKey)))
{
}

bool ReplyEnvelope::isSuccess() const
{
    return m_status.code == successCode;
}

QVariant ReplyEnvelope::data() const
{
    return m_object.value(dataKey);
}

bool ReplyEnvelope::hasUsableData() const
{
    const auto it = m_object.constFind(dataKey);
    return it != m_object.constEnd() && !NullMarker::is(it.value());
}

QString ReplyEnvelope::refusalText() const
{
    const QVariant message = m_object.value(statusKey).toMap().value(messageKey);
    if (!message.isValid() || NullMarker::is(message))
        return networkFailureText();
    const QString decoded = QuenvarClient::replaceUnicode(message.toString());
    // A message the decoder cannot read would otherwise show as an empty alert.
    return decoded.isNull() ? networkFailureText() : decoded;
}

bool ReplyEnvelope::isRefusal(const ClientError& error)
{
    const QString& domain = error.domain();
    return !domain.isEmpty() && domain != ClientError::networkErrorDomain() && domain != ClientError::replyReaderErrorDomain()
           && domain != networkFailureText();
}

QString ReplyEnvelope::networkFailureText()
{
    return QStringLiteral("亲，网络不给力哦！");
}
