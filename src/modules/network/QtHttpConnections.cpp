#include "modules/network/QtHttpConnections.h"

#include "modules/network/QtHttpReply.h"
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

QNetworkRequest qtRequest(const HttpRequest& request)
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

} // namespace

QtHttpConnections::QtHttpConnections() : m_manager(std::make_unique<QNetworkAccessManager>()) {}

QtHttpConnections::~QtHttpConnections() = default;

HttpReply* QtHttpConnections::send(const HttpRequest& request, QObject* owner)
{
    const QNetworkRequest made = qtRequest(request);
    QNetworkReply* reply = nullptr;
    if (request.multipart) {
        QHttpMultiPart* multipart = multipartOf(request);
        reply = request.verb == "POST" ? m_manager->post(made, multipart)
                                       : m_manager->sendCustomRequest(made, request.verb, multipart);
        multipart->setParent(reply);
    } else if (request.verb == "GET") {
        reply = m_manager->get(made);
    } else if (request.verb == "POST") {
        reply = m_manager->post(made, request.body);
    } else if (request.verb == "PUT") {
        reply = m_manager->put(made, request.body);
    } else {
        reply = m_manager->sendCustomRequest(made, request.verb, request.body);
    }
    return new QtHttpReply(reply, owner);
}

void QtHttpConnections::setDiskCache(const QString& directory, qint64 maximumBytes)
{
    if (directory.isEmpty()) {
        m_manager->setCache(nullptr);  // deletes the old cache
        return;
    }
    auto* cache = new QNetworkDiskCache;
    cache->setCacheDirectory(directory);
    cache->setMaximumCacheSize(maximumBytes);
    m_manager->setCache(cache);
}

void QtHttpConnections::setTransferTimeout(int milliseconds)
{
    m_manager->setTransferTimeout(milliseconds);
}

void QtHttpConnections::endConnections()
{
    // Clearing the connection cache is what quits and joins the manager's thread.
    m_manager->clearConnectionCache();
}
