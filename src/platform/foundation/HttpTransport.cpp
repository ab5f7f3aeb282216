#include "platform/foundation/HttpTransport.h"

#include "platform/foundation/DownloadRules.h"
#include "platform/foundation/HttpConnections.h"
#include "platform/foundation/HttpReply.h"
#include "platform/foundation/HttpRequest.h"
#include "platform/foundation/NetworkModule.h"
#include "platform/foundation/UnsentHttpReply.h"

HttpTransport::HttpTransport(QObject* parent, const NetworkModule* module) : QObject(parent), m_module(module) {}

HttpTransport::~HttpTransport()
{
    // The replies first, while the connections they run on still exist.
    qDeleteAll(findChildren<HttpReply*>(Qt::FindDirectChildrenOnly));
}

HttpConnections* HttpTransport::connections()
{
    if (!m_connections) {
        if (!m_module)
            m_module = &NetworkModule::installed();
        if (HttpConnectionsMaker* maker = m_module->maker())
            m_connections.reset(maker->createConnections(m_holdUps));
        if (!m_connections)
            return nullptr;
        if (m_cacheSet)
            m_connections->setDiskCache(m_cacheDirectory, m_cacheBytes);
        if (m_timeoutSet)
            m_connections->setTransferTimeout(m_timeoutMilliseconds);
    }
    return m_connections.get();
}

HttpReply* HttpTransport::send(const HttpRequest& request)
{
    HttpConnections* sender = connections();
    if (!sender)
        return new UnsentHttpReply(request.url, QStringLiteral("no network: %1").arg(m_module->error()), this);
    HttpReply* reply = sender->send(request, this);
    if (request.maximumReplyBytes > 0)
        DownloadRules::capSize(reply, request.maximumReplyBytes);
    if (request.deadlineMilliseconds > 0)
        DownloadRules::capTime(reply, request.deadlineMilliseconds);
    return reply;
}

void HttpTransport::setDiskCache(const QString& directory, qint64 maximumBytes)
{
    m_cacheDirectory = directory;
    m_cacheBytes = maximumBytes;
    m_cacheSet = true;
    if (m_connections)
        m_connections->setDiskCache(directory, maximumBytes);
}

void HttpTransport::setTransferTimeout(int milliseconds)
{
    // Callers set it before each request; the connections hear only of a change.
    if (m_timeoutSet && m_timeoutMilliseconds == milliseconds)
        return;
    m_timeoutMilliseconds = milliseconds;
    m_timeoutSet = true;
    if (m_connections)
        m_connections->setTransferTimeout(milliseconds);
}

void HttpTransport::endConnections()
{
    if (m_connections)
        m_connections->endConnections();
}
