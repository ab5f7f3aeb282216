#include "platform/sdk/CloudStorageUploader.h"

#include "platform/foundation/AppSettings.h"
#include "platform/foundation/HttpReply.h"
#include "platform/foundation/HttpRequest.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/HttpsUpgrade.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NetworkThreads.h"

namespace {

HttpRequest::FormPart textPart(const QByteArray& name, const QString& value)
{
    return {{{"Content-Disposition", "form-data; name=\"" + name + '"'}}, value.toUtf8()};
}

} // namespace

CloudStorageUploader::CloudStorageUploader(QObject* parent)
    : QObject(parent), m_manager(new HttpTransport(this))
{
    NetworkThreads::track(m_manager);
}

QString CloudStorageUploader::defaultUploadUrl()
{
    return QStringLiteral("http://127.0.0.1:8080/upload");
}

QUrl CloudStorageUploader::uploadUrl()
{
    // Every upload carries the token and the user's pictures.
    return HttpsUpgrade::unlessLoopback(QUrl(AppSettings::value(
        QStringLiteral("cloud-upload"), QStringLiteral("QUENVAR_CLOUD_UPLOAD_URL"), defaultUploadUrl())));
}

void CloudStorageUploader::putData(const QByteArray& data, const QString& key, const QString& token,
                                   Completion complete, const std::optional<CloudUploadOption>& option)
{
    HttpRequest request(uploadUrl());
    request.verb = QByteArrayLiteral("POST");
    request.multipart = true;
    request.formParts.append(textPart("token", token));
    if (!key.isEmpty())
        request.formParts.append(textPart("key", key));
    const QString mimeType = option && !option->mimeType.isEmpty() ? option->mimeType
                                                                   : QStringLiteral("application/octet-stream");
    request.formParts.append({{{"Content-Disposition", "form-data; name=\"file\"; filename=\"file\""},
                               {"Content-Type", mimeType.toLatin1()}},
                              data});
    request.transferTimeoutMilliseconds = timeoutMilliseconds;
    request.maximumReplyBytes = maximumAnswerBytes;
    request.deadlineMilliseconds = deadlineMilliseconds;
    HttpReply* reply = m_manager->send(request);

    if (option && option->progressHandler) {
        const auto progress = option->progressHandler;
        connect(reply, &HttpReply::uploadProgress, this, [progress, key](qint64 sent, qint64 total) {
            if (total > 0)
                progress(key, double(sent) / double(total));
        });
    }
    connect(reply, &HttpReply::finished, this, [reply, key, complete] {
        reply->deleteLater();
        CloudUploadResponseInfo info;
        info.statusCode = reply->httpStatus().toInt();
        const QVariant body = Json::parse(reply->readAll());
        const QVariantMap response = body.typeId() == QMetaType::QVariantMap ? body.toMap() : QVariantMap();
        if (reply->error() != HttpReply::NoError)
            info.error = response.value(QStringLiteral("error"), reply->errorString()).toString();
        else if (body.typeId() != QMetaType::QVariantMap)
            info.error = QStringLiteral("The store's answer is not a JSON object.");
        if (!complete)
            return;
        if (!info.isOK()) {
            complete(info, key, QVariantMap());
            return;
        }
        const QString storedKey = response.value(QStringLiteral("key")).toString();
        complete(info, storedKey.isEmpty() ? key : storedKey, response);
    });
}
