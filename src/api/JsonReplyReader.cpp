#include "api/JsonReplyReader.h"

#include "platform/foundation/HttpReply.h"
#include "platform/foundation/Json.h"

namespace {

enum ReaderErrorCode {
    BadStatus = 1,
    UnacceptedContentType = 2,
    InvalidJson = 3,
};

ClientError readerError(ReaderErrorCode code, int httpStatus, const QString& description)
{
    return ClientError(ClientError::replyReaderErrorDomain(), code,
                       {{ClientError::localizedDescriptionKey(), description},
                        {ClientError::httpStatusKey(), httpStatus}});
}

} // namespace

JsonReplyReader::Outcome JsonReplyReader::read(HttpReply* reply)
{
    const QVariant status = reply->httpStatus();
    if (!status.isValid()) {
        // No HTTP exchange took place: refused, timed out, cancelled, TLS failure.
        return {std::nullopt,
                ClientError(ClientError::networkErrorDomain(), reply->error(),
                            {{ClientError::localizedDescriptionKey(), reply->errorString()}})};
    }
    return read(status.toInt(), reply->rawHeader("Content-Type"),
                reply->readAll());
}

JsonReplyReader::Outcome JsonReplyReader::read(int httpStatus, const QByteArray& contentType,
                                               const QByteArray& body)
{
    if (httpStatus < 200 || httpStatus > 299) {
        return {std::nullopt, readerError(BadStatus, httpStatus,
                                          QStringLiteral("Request failed: HTTP status %1").arg(httpStatus))};
    }
    if (body.trimmed().isEmpty())
        return {Reply{httpStatus, QVariant()}, std::nullopt};
    if (!isAcceptedContentType(contentType)) {
        return {std::nullopt,
                readerError(UnacceptedContentType, httpStatus,
                            QStringLiteral("Request failed: unacceptable content type \"%1\"")
                                .arg(QString::fromLatin1(contentType)))};
    }
    QString parseError;
    const QVariant parsed = Json::parse(body, &parseError);
    if (!parsed.isValid()) {
        return {std::nullopt, readerError(InvalidJson, httpStatus,
                                          QStringLiteral("Reply is not JSON: %1").arg(parseError))};
    }
    return {Reply{httpStatus, parsed}, std::nullopt};
}

bool JsonReplyReader::isAcceptedContentType(const QByteArray& contentType)
{
    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime == "text/javascript";
}
