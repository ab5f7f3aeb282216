#include "modules/network/QtHttpConnections.h"

#include "modules/network/HttpClientThread.h"
#include "modules/network/QtHttpReply.h"
#include "modules/network/QtReplyReader.h"
#include "platform/foundation/HttpRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>

QtHttpConnections::QtHttpConnections(const HttpHoldUps& holdUps)
    : m_clientThread(HttpClientThread::shared()), m_manager(new QNetworkAccessManager),
      m_lifeline(std::make_unique<QObject>()), m_holdUps(holdUps)
{
    m_manager->moveToThread(m_clientThread.thread());
}

QtHttpConnections::~QtHttpConnections()
{
    m_lifeline.reset();
    // The manager goes on the client thread, with the replies and readers still running; when no
    // other transport holds that thread, it goes as the thread ends.
    m_manager->deleteLater();
    m_clientThread.use(this);
    m_clientThread.release(this);
}

HttpReply* QtHttpConnections::send(const HttpRequest& request, QObject* owner)
{
    m_clientThread.use(this);
    m_usesThread = true;
    auto* reader = new QtReplyReader(request, m_holdUps);
    reader->moveToThread(m_clientThread.thread());
    auto* reply = new QtHttpReply(reader, m_lifeline.get(), request.url, owner);
    m_clientThread.post([reader, manager = m_manager] {
        reader->setParent(manager);
        reader->start(manager);
    });
    return reply;
}

// The settings reach the manager before any request sent after them: the client thread takes
// its calls in the order they were made. Nobody waits for them.
void QtHttpConnections::setDiskCache(const QString& directory, qint64 maximumBytes)
{
    m_clientThread.post([manager = m_manager, directory, maximumBytes] {
        if (directory.isEmpty()) {
            manager->setCache(nullptr);  // deletes the old cache
            return;
        }
        auto* cache = new QNetworkDiskCache;
        cache->setCacheDirectory(directory);
        cache->setMaximumCacheSize(maximumBytes);
        manager->setCache(cache);
    });
}

void QtHttpConnections::setTransferTimeout(int milliseconds)
{
    m_clientThread.post([manager = m_manager, milliseconds] { manager->setTransferTimeout(milliseconds); });
}

void QtHttpConnections::endConnections()
{
    if (!m_usesThread)
        return;
    // Clearing the connection cache is what quits and joins the manager's own thread: the client
    // thread does it, and ends after it unless another transport still sends.
    m_clientThread.post([manager = m_manager] { manager->clearConnectionCache(); });
    m_usesThread = false;
    m_clientThread.release(this, HttpClientThread::Ending::Asked);
}
