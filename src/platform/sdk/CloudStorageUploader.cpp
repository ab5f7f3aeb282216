#include "platform/sdk/CloudStorageUploader.h"

#include "platform/foundation/AppSettings.h"
#include "platform/foundation/HttpsUpgrade.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NetworkThreads.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

QHttpPart textPart(const QByteArray& name, const QString& value)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + name + '"');
    part.setBody(value.toUtf8());
    return part;
}

} // namespace

CloudStorageUploader::CloudStorageUploader(QObject* parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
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
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multipart->append(textPart("token", token));
    if (!key.isEmpty())
        multipart->append(textPart("key", key));
    QHttpPart file;
    file.setRawHeader("Content-Disposition", "form-data; name=\"file\"; filename=\"file\"");
    const QString mimeType = option && !option->mimeType.isEmpty() ? option->mimeType
                                                                   : QStringLiteral("application/octet-stream");
    file.setHeader(QNetworkRequest::ContentTypeHeader, mimeType);
    file.setBody(data);
    multipart->append(file);

    QNetworkRequest request(uploadUrl());
    request.setTransferTimeout(timeoutMilliseconds);
    QNetworkReply* reply = m_manager->post(request, multipart);
    multipart->setParent(reply);

    if (option && option->progressHandler) {
        const auto progress = option->progressHandler;
        connect(reply, &QNetworkReply::uploadProgress, this, [progress, key](qint64 sent, qint64 total) {
            if (total > 0)
                progress(key, double(sent) / double(total));
        });
    }
    connect(reply, &QNetworkReply::finished, this, [reply, key, complete] {
        reply->deleteLater();
        CloudUploadResponseInfo info;
        info.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant body = Json::parse(reply->readAll());
        const QVariantMap response = body.typeId() == QMetaType::QVariantMap ? body.toMap() : QVariantMap();
        if (reply->error() != QNetworkReply::NoError)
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
