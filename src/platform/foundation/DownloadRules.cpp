#include "platform/foundation/DownloadRules.h"

#include "platform/foundation/HttpReply.h"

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

void capSize(HttpReply* reply, qint64 maximumBytes)
{
    auto stopWhenOver = [reply, maximumBytes](qint64 received, qint64 total) {
        if (received > maximumBytes || total > maximumBytes) {
            reply->setProperty(kTooLarge, true);
            reply->abort();
        }
    };
    QObject::connect(reply, &HttpReply::metaDataChanged, reply, [reply, stopWhenOver] {
        const QVariant length = reply->contentLength();
        if (length.isValid())
            stopWhenOver(0, length.toLongLong());
    });
    QObject::connect(reply, &HttpReply::downloadProgress, reply, stopWhenOver);
}

bool wasTooLarge(const HttpReply* reply)
{
    return reply->property(kTooLarge).toBool();
}

} // namespace DownloadRules
