#include "modules/network/QtHttpConnections.h"

#include "modules/network/QtHttpReply.h"
#include "modules/network/QtReplyReader.h"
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

// On the client thread.
QNetworkReply* sendOn(QNetworkAccessManager* manager, const HttpRequest& request)
{
    const QNetworkRequest made = qtRequest(request);
    if (request.multipart) {
        QHttpMultiPart* multipart = multipartOf(request);
        QNetworkReply* reply = request.verb == "POST" ? manager->post(made, multipart)
                                                      : manager->sendCustomRequest(made, request.verb, multipart);
        multipart->setParent(reply);
        return reply;
    }
    if (request.verb == "GET")
        return manager->get(made);
    if (request.verb == "POST")
        return manager->post(made, request.body);
    if (request.verb == "PUT")
        return manager->put(made, request.body);
    return manager->sendCustomRequest(made, request.verb, request.body);
}

} // namespace

QtHttpConnections::QtHttpConnections()
    : m_manager(new QNetworkAccessManager),
      m_lifeline(std::make_unique<QObject>()),
      m_stallAfterSendMilliseconds(qEnvironmentVariableIntValue("QUENVAR_STALL_AFTER_SEND_MS"))
{
    m_thread.setObjectName(QStringLiteral("HTTP client"));
    m_manager->moveToThread(&m_thread);
}

QtHttpConnections::~QtHttpConnections()
{
    m_lifeline.reset();
    // The manager goes as its thread ends, with the replies and readers still running.
    m_manager->deleteLater();
    if (!m_thread.isRunning())
        m_thread.start();
    m_thread.quit();
    m_thread.wait();
}

void QtHttpConnections::runOnClientThread(const std::function<void()>& call)
{
    if (!m_thread.isRunning())
        m_thread.start();
    QMetaObject::invokeMethod(m_manager, call, Qt::BlockingQueuedConnection);
}

HttpReply* QtHttpConnections::send(const HttpRequest& request, QObject* owner)
{
    if (!m_thread.isRunning())
        m_thread.start();
    auto* reader = new QtReplyReader(request.maximumReplyBytes);
    reader->moveToThread(&m_thread);
    auto* reply = new QtHttpReply(reader, m_lifeline.get(), request.url, owner);
    QMetaObject::invokeMethod(reader, [reader, manager = m_manager, request] {
        reader->setParent(manager);
        reader->start(sendOn(manager, request));
    }, Qt::QueuedConnection);
    if (m_stallAfterSendMilliseconds > 0)
        QThread::msleep(m_stallAfterSendMilliseconds);
    return reply;
}

void QtHttpConnections::setDiskCache(const QString& directory, qint64 maximumBytes)
{
    runOnClientThread([this, directory, maximumBytes] {
        if (directory.isEmpty()) {
            m_manager->setCache(nullptr);  // deletes the old cache
            return;
        }
        auto* cache = new QNetworkDiskCache;
        cache->setCacheDirectory(directory);
        cache->setMaximumCacheSize(maximumBytes);
        m_manager->setCache(cache);
    });
}

void QtHttpConnections::setTransferTimeout(int milliseconds)
{
    runOnClientThread([this, milliseconds] { m_manager->setTransferTimeout(milliseconds); });
}

void QtHttpConnections::endConnections()
{
    if (!m_thread.isRunning())
        return;
    // Clearing the connection cache is what quits and joins the manager's own thread.
    runOnClientThread([this] { m_manager->clearConnectionCache(); });
    m_thread.quit();
    m_thread.wait();
}
