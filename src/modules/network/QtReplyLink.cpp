#include "modules/network/QtReplyLink.h"

#include "modules/network/QtHttpReply.h"

#include <QNetworkReply>

namespace {

QtHttpReply::Head headOf(const QNetworkReply& network)
{
    QtHttpReply::Head head;
    head.url = network.url();
    head.status = network.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    head.headers = network.rawHeaderPairs();
    head.contentLength = network.header(QNetworkRequest::ContentLengthHeader);
    return head;
}

} // namespace

void QtReplyLink::cut()
{
    QMutexLocker lock(&m_mutex);
    m_reply = nullptr;
}

template <typename Change>
void QtReplyLink::tell(Change&& change)
{
    // Held while posting: the reply, once cut, takes what was posted to it with it when deleted.
    QMutexLocker lock(&m_mutex);
    if (QtHttpReply* reply = m_reply) {
        QMetaObject::invokeMethod(
            reply, [reply, change = std::forward<Change>(change)] { change(*reply); }, Qt::QueuedConnection);
    }
}

void QtReplyLink::follow(const std::shared_ptr<QtReplyLink>& link, QNetworkReply* network)
{
    link->m_network = network;
    QObject::connect(network, &QNetworkReply::metaDataChanged, network, [link, network] {
        link->tell([head = headOf(*network)](QtHttpReply& reply) { reply.takeHead(head); });
    });
    QObject::connect(network, &QNetworkReply::readyRead, network, [link, network] {
        link->tell([bytes = network->readAll()](QtHttpReply& reply) { reply.takeBytes(bytes); });
    });
    QObject::connect(network, &QNetworkReply::downloadProgress, network, [link](qint64 received, qint64 total) {
        link->tell([received, total](QtHttpReply& reply) { emit reply.downloadProgress(received, total); });
    });
    QObject::connect(network, &QNetworkReply::uploadProgress, network, [link](qint64 sent, qint64 total) {
        link->tell([sent, total](QtHttpReply& reply) { emit reply.uploadProgress(sent, total); });
    });
    QObject::connect(network, &QNetworkReply::finished, network, [link, network] {
        // An aborted reply is closed: nothing is left to read.
        const QByteArray rest = network->isOpen() ? network->readAll() : QByteArray();
        link->tell([head = headOf(*network), bytes = rest, error = int(network->error()),
              errorString = network->errorString()](QtHttpReply& reply) {
            reply.finish(head, bytes, error, errorString);
        });
        link->m_network = nullptr;
        network->deleteLater();
    });
}

void QtReplyLink::abortRequest()
{
    if (m_network)
        m_network->abort();
}
