#include "platform/foundation/DownloadRules.h"

#include <QNetworkReply>

namespace {
const char* const kTooLarge = "quenvarDownloadTooLarge";
}

namespace DownloadRules {

bool isDownloadable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void capSize(QNetworkReply* reply, qint64 maximumBytes)
{
    auto stopWhenOver = [reply, maximumBytes](qint64 received, qint64 total) {
        if (received > maximumBytes || total > maximumBytes) {
            reply->setProperty(kTooLarge, true);
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stopWhenOver] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            stopWhenOver(0, length.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, stopWhenOver);
}

bool wasTooLarge(const QNetworkReply* reply)
{
    return reply->property(kTooLarge).toBool();
}

} // namespace DownloadRules
