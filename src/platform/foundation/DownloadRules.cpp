#include "platform/foundation/DownloadRules.h"

#include "platform/foundation/HttpReply.h"

#include <QTimer>

#include <atomic>

namespace {
const char* const kTooLarge = "quenvarDownloadTooLarge";
const char* const kTooLate = "quenvarDownloadTooLate";
std::atomic<int> downloadDeadline{DownloadRules::defaultDeadlineMilliseconds};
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

void capTime(HttpReply* reply, int milliseconds)
{
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] {
        if (!reply->isRunning())
            return;
        reply->setProperty(kTooLate, true);
        reply->abort();
    });
    QObject::connect(reply, &HttpReply::finished, deadline, &QTimer::stop);
    deadline->start(milliseconds);
}

bool wasTooLate(const HttpReply* reply)
{
    return reply->property(kTooLate).toBool();
}

int deadlineMilliseconds()
{
    return downloadDeadline;
}

void setDeadlineMilliseconds(int milliseconds)
{
    downloadDeadline = milliseconds;
}

} // namespace DownloadRules
