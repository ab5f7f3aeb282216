#include "modules/network/QtHttpConnections.h"

#include "modules/network/QtHttpReply.h"
#include "modules/network/QtNetworkThread.h"
#include "modules/network/QtReplyLink.h"
#include "platform/foundation/HttpRequest.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

QNetworkRequest::CacheLoadControl cacheLoadControl(HttpRequest::CacheUse use)
{
    switch (use) {
    case HttpRequest::CacheUse::Default:
        break;
    case HttpRequest::CacheUse::PreferCache:
        return QNetworkRequest::PreferCache;
    case HttpRequest::CacheUse::PreferNetwork:
        return QNetworkRequest::PreferNetwork;
    case HttpRequest::CacheUse::AlwaysNetwork:
        return QNetworkRequest::AlwaysNetwork;
    }
    return QNetworkRequest::PreferNetwork;
}

QNetworkRequest qtRequest(const HttpRequest& request, int defaultTimeoutMilliseconds)
{
    QNetworkRequest made(request.url);
    for (const HttpRequest::Header& header : request.headers)
        made.setRawHeader(header.first, header.second);
    if (request.cacheUse != HttpRequest::CacheUse::Default)
        made.setAttribute(QNetworkRequest::CacheLoadControlAttribute, cacheLoadControl(request.cacheUse));
    if (!request.keepInCache)
        made.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (request.onlySafeRedirects)
        made.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (request.transferTimeoutMilliseconds > 0)
        made.setTransferTimeout(request.transferTimeoutMilliseconds);
    else if (defaultTimeoutMilliseconds > 0)
        made.setTransferTimeout(defaultTimeoutMilliseconds);
    return made;
}

QHttpMultiPart* multipartOf(const HttpRequest& request)
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const HttpRequest::FormPart& part : request.formParts) {
        QHttpPart made;
        for (const HttpRequest::Header& header : part.headers)
            made.setRawHeader(header.first, header.second);
        made.setBody(part.body);
        multipart->append(made);
    }
    return multipart;
}

QNetworkReply* sent(QNetworkAccessManager& manager, const HttpRequest& request, int defaultTimeoutMilliseconds)
{
    const QNetworkRequest made = qtRequest(request, defaultTimeoutMilliseconds);
    if (request.multipart) {
        QHttpMultiPart* multipart = multipartOf(request);
        QNetworkReply* reply = request.verb == "POST" ? manager.post(made, multipart)
                                                      : manager.sendCustomRequest(made, request.verb, multipart);
        multipart->setParent(reply);
        return reply;
    }
    if (request.verb == "GET")
        return manager.get(made);
    if (request.verb == "POST")
        return manager.post(made, request.body);
    if (request.verb == "PUT")
        return manager.put(made, request.body);
    return manager.sendCustomRequest(made, request.verb, request.body);
}

} // namespace

QtHttpConnections::QtHttpConnections() : m_thread(std::make_shared<QtNetworkThread>()) {}

QtHttpConnections::~QtHttpConnections()
{
    m_thread->stop();
}

HttpReply* QtHttpConnections::send(const HttpRequest& request, QObject* owner)
{
    auto* reply = new QtHttpReply(request.url, m_thread, owner);
    m_thread->post([request, link = reply->link(), timeout = m_timeoutMilliseconds](QNetworkAccessManager& manager) {
        QtReplyLink::follow(link, sent(manager, request, timeout));
    });
    return reply;
}

void QtHttpConnections::setDiskCache(const QString& directory, qint64 maximumBytes)
{
    m_thread->post([directory, maximumBytes](QNetworkAccessManager& manager) {
        if (directory.isEmpty()) {
            manager.setCache(nullptr);  // deletes the old cache
            return;
        }
        auto* cache = new QNetworkDiskCache;
        cache->setCacheDirectory(directory);
        cache->setMaximumCacheSize(maximumBytes);
        manager.setCache(cache);
    });
}

void QtHttpConnections::setTransferTimeout(int milliseconds)
{
    m_timeoutMilliseconds = milliseconds;
}

void QtHttpConnections::endConnections()
{
    m_thread->end();
}
