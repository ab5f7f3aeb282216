#include "modules/network/QtHttpConnections.h"

#include "modules/network/QtHttpReply.h"
#include "modules/network/QtReplyReader.h"
#include "platform/foundation/HttpRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>

QtHttpConnections::QtHttpConnections(const HttpHoldUps& holdUps)
    : m_manager(new QNetworkAccessManager), m_lifeline(std::make_unique<QObject>()), m_holdUps(holdUps)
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

void QtHttpConnections::postToClientThread(const std::function<void()>& call)
{
    if (!m_thread.isRunning())
        m_thread.start();
    QMetaObject::invokeMethod(m_manager, call, Qt::QueuedConnection);
}

HttpReply* QtHttpConnections::send(const HttpRequest& request, QObject* owner)
{
    if (!m_thread.isRunning())
        m_thread.start();
    auto* reader = new QtReplyReader(request, m_holdUps);
    reader->moveToThread(&m_thread);
    auto* reply = new QtHttpReply(reader, m_lifeline.get(), request.url, owner);
    QMetaObject::invokeMethod(reader, [reader, manager = m_manager] {
        reader->setParent(manager);
        reader->start(manager);
    }, Qt::QueuedConnection);
    return reply;
}

void QtHttpConnections::setDiskCache(const QString& directory, qint64 maximumBytes)
{
    postToClientThread([this, directory, maximumBytes] {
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
    postToClientThread([this, milliseconds] { m_manager->setTransferTimeout(milliseconds); });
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
