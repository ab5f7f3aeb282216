#include "HttpListener.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/ioctl.h>
#include <sys/socket.h>

// One client connection; its socket is its child. Closed connections are deleted later, so a
// queued signal of theirs never reaches a freed one.
struct HttpListener::Connection : public QObject
{
    Connection(QTcpSocket* s, const Limits& limits, QObject* parent)
        : QObject(parent), socket(s), reader(limits.maxHeadBytes, limits.maxBodyBytes),
          client(s->peerAddress().toString())
    {
        socket->setParent(this);
    }
    QTcpSocket* socket;
    HttpRequestReader reader;
    QString client;
    qint64 lastActivity = 0;
    // When the first byte of the request being read arrived; -1 between requests.
    qint64 requestStartedAt = -1;
    std::list<Connection*>* list = nullptr;
    std::list<Connection*>::iterator place;
    bool refused = false;  // answered its refusal; what still arrives is dropped
    bool closed = false;
};

namespace {

QElapsedTimer& monotonicClock()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer;
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

constexpr qint64 kReadChunk = 64 * 1024;
// How long a refused connection may go on sending before it is cut off.
constexpr int kDrainMs = 2000;

} // namespace

HttpListener::HttpListener(const Limits& limits, Answer answer, Refusal refuse, QObject* parent)
    : QObject(parent), m_limits(limits), m_answer(std::move(answer)), m_refuse(std::move(refuse)),
      m_server(new QTcpServer(this)), m_sweep(new QTimer(this))
{
    m_server->setMaxPendingConnections(m_limits.maxConnections);
    connect(m_server, &QTcpServer::newConnection, this, &HttpListener::accept);
    m_sweep->setInterval(std::max(20, std::min({1000, m_limits.idleTimeoutMs / 4, m_limits.requestTimeoutMs / 4})));
    connect(m_sweep, &QTimer::timeout, this, &HttpListener::sweep);
}

HttpListener::~HttpListener()
{
    // The sockets go with their connections, children of this object; none may call back now.
    for (Connection* connection : m_connections)
        connection->socket->disconnect();
    for (Connection* connection : m_turnedAway)
        connection->socket->disconnect();
}

quint16 HttpListener::listen(const QHostAddress& address, quint16 port)
{
    m_server->setListenBacklogSize(4096);
    if (!m_server->listen(address, port))
        return 0;
    m_sweep->start();
    return m_server->serverPort();
}

HttpListener::Connection* HttpListener::longestIdleWithNothingToAnswer() const
{
    for (Connection* connection : m_connections) {
        QTcpSocket* socket = connection->socket;
        if (socket->bytesToWrite() > 0 || (!connection->refused && socket->bytesAvailable() > 0))
            continue;
        // Bytes the kernel holds that this has not read yet may be a whole request.
        int unread = 0;
        if (!connection->refused && ::ioctl(int(socket->socketDescriptor()), FIONREAD, &unread) == 0 && unread > 0)
            continue;
        return connection;
    }
    return nullptr;
}

void HttpListener::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Full: the connection idle longest among those with nothing to answer gives way, so a
        // flood of silent sockets cannot keep a working client out, and no client that sent a
        // request loses its answer; when every one has something to answer, the new one waits
        // for nothing and is told so.
        bool turnAway = false;
        if (int(m_connections.size()) >= m_limits.maxConnections) {
            if (Connection* spare = longestIdleWithNothingToAnswer())
                close(spare);
            else
                turnAway = true;
        }
        if (turnAway && int(m_turnedAway.size()) >= m_limits.maxConnections) {
            // Even the refusals are full: nothing more is kept for this one.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Qt would otherwise take in all a fast sender sends before this reads any of it.
        socket->setReadBufferSize(4 * kReadChunk);
        auto* connection = new Connection(socket, m_limits, this);
        connection->list = turnAway ? &m_turnedAway : &m_connections;
        connection->place = connection->list->insert(connection->list->end(), connection);
        connection->lastActivity = monotonicClock().elapsed();
        connect(socket, &QTcpSocket::readyRead, connection, [this, connection] { readFrom(connection); });
        connect(socket, &QTcpSocket::disconnected, connection, [this, connection] { close(connection); });
        if (turnAway)
            refuseAndClose(connection, 503);
    }
}

void HttpListener::touch(Connection* connection)
{
    connection->lastActivity = monotonicClock().elapsed();
    connection->list->splice(connection->list->end(), *connection->list, connection->place);
}

void HttpListener::readFrom(Connection* connection)
{
    touch(connection);
    QTcpSocket* socket = connection->socket;
    while (socket->bytesAvailable() > 0) {
        if (connection->refused) {
            socket->skip(socket->bytesAvailable());
            continue;
        }
        HttpRequestReader::Status status = connection->reader.append(socket->read(kReadChunk));
        while (status == HttpRequestReader::Status::Complete) {
            HttpRequestReader::Request request = connection->reader.take();
            request.client = connection->client;
            connection->requestStartedAt = -1;
            socket->write(response(m_answer(request), request.keepAlive));
            if (!request.keepAlive) {
                connection->refused = true;
                socket->disconnectFromHost();
                return;
            }
            status = connection->reader.status();
        }
        // The request being read is timed from the read that brought its first bytes.
        if (!connection->reader.hasPartialRequest())
            connection->requestStartedAt = -1;
        else if (connection->requestStartedAt < 0)
            connection->requestStartedAt = monotonicClock().elapsed();
        switch (status) {
        case HttpRequestReader::Status::Incomplete:
            if (connection->reader.takeContinueRequest())
                socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            break;
        // A refused connection goes on being read, and dropped, until it is cut off.
        case HttpRequestReader::Status::Malformed: refuseAndClose(connection, 400); break;
        case HttpRequestReader::Status::HeadTooLarge: refuseAndClose(connection, 431); break;
        case HttpRequestReader::Status::BodyTooLarge: refuseAndClose(connection, 413); break;
        case HttpRequestReader::Status::NoLength: refuseAndClose(connection, 411); break;
        case HttpRequestReader::Status::Complete: break;
        }
    }
}

void HttpListener::refuseAndClose(Connection* connection, int status)
{
    connection->refused = true;
    QTcpSocket* socket = connection->socket;
    socket->write(response(m_refuse(status), false));
    // The client may still be sending its body. Closing now would reset the connection and
    // could lose the answer: end the sending side once the answer is out, drop what still
    // arrives, and cut the connection after a moment.
    const auto endSending = [socket] {
        if (socket->bytesToWrite() == 0)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    connect(socket, &QTcpSocket::bytesWritten, connection, endSending);
    endSending();
    QTimer::singleShot(kDrainMs, connection, [this, connection] { close(connection); });
}

void HttpListener::close(Connection* connection)
{
    if (connection->closed)
        return;
    connection->closed = true;
    connection->list->erase(connection->place);
    connection->socket->disconnect(connection);
    connection->socket->abort();
    connection->deleteLater();
}

void HttpListener::sweep()
{
    const qint64 now = monotonicClock().elapsed();
    // A request trickling in, a byte now and then, is not idle, but it may not take forever.
    for (Connection* connection : m_connections) {
        if (!connection->refused && connection->requestStartedAt >= 0
            && now - connection->requestStartedAt > m_limits.requestTimeoutMs)
            refuseAndClose(connection, 408);
    }
    while (!m_connections.empty() && now - m_connections.front()->lastActivity > m_limits.idleTimeoutMs)
        close(m_connections.front());
}

QByteArray HttpListener::response(const HttpAnswer& answer, bool keepAlive)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
    if (!answer.contentType.isEmpty())
        head += "Content-Type: " + answer.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return head + answer.body;
}
