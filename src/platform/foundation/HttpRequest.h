#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

// One HTTP request as the app builds it, independent of the network library that sends it
// (HttpTransport).
struct HttpRequest
{
    using Header = QPair<QByteArray, QByteArray>;

    // A part of a "multipart/form-data" body: its own headers and bytes.
    struct FormPart
    {
        QList<Header> headers;
        QByteArray body;
    };

    enum class CacheUse {
        Default,        // the cache's copy while fresh, else the network
        PreferCache,    // any cached copy, stale or not
        PreferNetwork,  // the network, the cache only when the network fails
        AlwaysNetwork,  // never the cache
    };

    explicit HttpRequest(const QUrl& url = {}) : url(url) {}

    QByteArray verb = QByteArrayLiteral("GET");
    QUrl url;
    QList<Header> headers;
    QByteArray body;
    // When set, the body is these parts as "multipart/form-data" and `body` is not sent.
    QList<FormPart> formParts;
    bool multipart = false;
    CacheUse cacheUse = CacheUse::Default;
    bool keepInCache = true;
    // No byte for this long ends the request with a time-out; 0 keeps the transport's.
    int transferTimeoutMilliseconds = 0;
    // An answer that announces or brings more bytes than this ends the request as a failed
    // connection does (DownloadRules::wasTooLarge); 0 is no bound.
    qint64 maximumReplyBytes = 0;
    // The whole exchange, however slowly its bytes come, ends this long after it was sent, as a
    // time-out (DownloadRules::wasTooLate); 0 is no deadline.
    int deadlineMilliseconds = 0;

    void setHeader(const QByteArray& name, const QByteArray& value) { headers.append({name, value}); }
};
