#include "HttpListener.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#include <sys/ioctl.h>
#include <sys/socket.h>

// One client connection; its socket is its child. Closed connections are deleted later, so a
// queued signal of theirs never reaches a freed one.
struct HttpListener::Connection : public QObject
{
    Connection(QTcpSocket* s, const Limits& limits, const HttpRequestReader::BodyLimit& bodyLimit, QObject* parent)
        : QObject(parent), socket(s), reader(limits.maxHeadBytes, limits.maxBodyBytes, bodyLimit),
          client(s->peerAddress().toString())
    {
        socket->setParent(this);
    }
    QTcpSocket* socket;
    HttpRequestReader reader;
    QString client;
    qint64 lastActivity = 0;
    qint64 arrivedAt = 0;
    // When the first byte of the request being read arrived; -1 between requests.
    qint64 requestStartedAt = -1;
    std::list<Connection*>* list = nullptr;
    std::list<Connection*>::iterator place;
    bool answering = false;  // a request was taken and its answer is not out yet
    bool wholeHead = false;  // waiting: a whole request head has come
    qint64 peeked = 0;       // waiting: the bytes looked through for it
    bool serving = false;    // inside serve(): an answer given at once goes on in its loop
    bool refused = false;    // answered its refusal; what still arrives is dropped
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

// Bytes the kernel holds for the socket that have not been read yet.
int unreadInKernel(const QTcpSocket* socket)
{
    int unread = 0;
    return ::ioctl(int(socket->socketDescriptor()), FIONREAD, &unread) == 0 ? unread : 0;
}

constexpr qint64 kReadChunk = 64 * 1024;
// How long a refused connection may go on sending before it is cut off.
constexpr int kDrainMs = 2000;
// How often waiting newcomers look for a place.
constexpr int kAdmissionTickMs = 20;

} // namespace

HttpListener::HttpListener(const Limits& limits, Answer answer, Refusal refuse, QObject* parent)
    : QObject(parent), m_limits(limits), m_answer(std::move(answer)), m_refuse(std::move(refuse)),
      m_server(new QTcpServer(this)), m_sweep(new QTimer(this)), m_admission(new QTimer(this))
{
    m_server->setMaxPendingConnections(m_limits.maxConnections);
    connect(m_server, &QTcpServer::newConnection, this, &HttpListener::accept);
    m_sweep->setInterval(std::max(20, std::min({1000, m_limits.idleTimeoutMs / 4, m_limits.requestTimeoutMs / 4})));
    connect(m_sweep, &QTimer::timeout, this, &HttpListener::sweep);
    m_admission->setInterval(kAdmissionTickMs);
    connect(m_admission, &QTimer::timeout, this, &HttpListener::admitWaiting);
}

HttpListener::~HttpListener()
{
    // The sockets go with their connections, children of this object; none may call back now.
    for (auto* list : {&m_connections, &m_waiting, &m_turnedAway}) {
        for (Connection* connection : *list)
            connection->socket->disconnect();
    }
}

quint16 HttpListener::listen(const QHostAddress& address, quint16 port)
{
    m_server->setListenBacklogSize(4096);
    if (!m_server->listen(address, port))
        return 0;
    m_sweep->start();
    return m_server->serverPort();
}

int HttpListener::answersBeingMade() const
{
    return int(std::count_if(m_connections.begin(), m_connections.end(),
                             [](const Connection* connection) { return connection->answering; }));
}

qsizetype HttpListener::unsentBytes() const
{
    qsizetype unsent = 0;
    for (const Connection* connection : m_connections)
        unsent += connection->socket->bytesToWrite();
    return unsent;
}

HttpListener::Connection* HttpListener::spareConnection() const
{
    const qint64 quietSince = monotonicClock().elapsed() - m_limits.spareAfterMs;
    for (Connection* connection : m_connections) {
        // Oldest activity first: the rest are busier still.
        if (connection->lastActivity > quietSince)
            return nullptr;
        const QTcpSocket* socket = connection->socket;
        if (connection->answering || connection->refused || socket->bytesToWrite() > 0 || socket->bytesAvailable() > 0
            || unreadInKernel(socket) > 0)
            continue;
        return connection;
    }
    return nullptr;
}

void HttpListener::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Qt would otherwise take in all a fast sender sends before this reads any of it.
        socket->setReadBufferSize(4 * kReadChunk);
        auto* connection = new Connection(socket, m_limits, m_bodyLimit, this);
        connection->arrivedAt = connection->lastActivity = monotonicClock().elapsed();
        connect(socket, &QTcpSocket::readyRead, connection, [this, connection] { readFrom(connection); });
        connect(socket, &QTcpSocket::bytesWritten, connection, [this, connection] {
            touch(connection);
            if (!connection->serving)
                serve(connection);
        });
        connect(socket, &QTcpSocket::disconnected, connection, [this, connection] { close(connection); });
        if (int(m_connections.size()) >= m_limits.maxConnections || !m_waiting.empty()) {
            // A full line of newcomers: the first without a whole request head makes way.
            if (int(m_waiting.size()) >= m_limits.maxConnections) {
                const auto silent = std::find_if(m_waiting.begin(), m_waiting.end(),
                                                 [this](Connection* waiting) { return !hasWholeHead(waiting); });
                if (silent != m_waiting.end()) {
                    Connection* leaving = *silent;
                    moveTo(leaving, m_turnedAway);
                    refuseAndClose(leaving, 503);
                }
            }
        }
        if (int(m_connections.size()) < m_limits.maxConnections && m_waiting.empty()) {
            admit(connection);
        } else if (int(m_waiting.size()) < m_limits.maxConnections) {
            moveTo(connection, m_waiting);
        } else if (int(m_turnedAway.size()) < 8 * m_limits.maxConnections || hasArrived(connection)) {
            moveTo(connection, m_turnedAway);
            refuseAndClose(connection, 503);
        } else {
            // Past every list, and nothing sent yet: nothing more is kept for this one.
            connection->closed = true;
            socket->disconnect(connection);
            socket->abort();
            connection->deleteLater();
        }
    }
    if (!m_waiting.empty())
        admitWaiting();
}

bool HttpListener::hasArrived(const Connection* connection)
{
    return connection->socket->bytesAvailable() > 0 || unreadInKernel(connection->socket) > 0;
}

bool HttpListener::hasWholeHead(Connection* connection) const
{
    // Looked for again only when more has come in.
    const qint64 available = connection->socket->bytesAvailable();
    if (connection->wholeHead || available == connection->peeked)
        return connection->wholeHead;
    connection->peeked = available;
    connection->wholeHead = connection->socket->peek(std::min<qint64>(available, m_limits.maxHeadBytes + 4)).contains("\r\n\r\n");
    return connection->wholeHead;
}

void HttpListener::admit(Connection* connection)
{
    moveTo(connection, m_connections);
    connection->lastActivity = monotonicClock().elapsed();
    readFrom(connection);
}

void HttpListener::admitWaiting()
{
    // In order of arrival; a place held by a quiet connection is only given to a newcomer whose
    // request head has come, the others wait for a free place.
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        Connection* waiting = *it++;
        if (int(m_connections.size()) >= m_limits.maxConnections) {
            if (!hasWholeHead(waiting))
                continue;
            Connection* spare = spareConnection();
            if (!spare)
                break;
            close(spare);
        }
        admit(waiting);
    }
    // A newcomer without a whole request head after as long as a quiet connection keeps its
    // place has no claim to wait; one with a request waits its full time.
    const qint64 now = monotonicClock().elapsed();
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        Connection* waiting = *it++;
        const qint64 waited = now - waiting->arrivedAt;
        if (waited > m_limits.admissionWaitMs || (waited > m_limits.spareAfterMs && !hasWholeHead(waiting))) {
            moveTo(waiting, m_turnedAway);
            refuseAndClose(waiting, 503);
        }
    }
    if (m_waiting.empty())
        m_admission->stop();
    else if (!m_admission->isActive())
        m_admission->start();
}

void HttpListener::moveTo(Connection* connection, std::list<Connection*>& list)
{
    if (connection->list)
        connection->list->erase(connection->place);
    connection->list = &list;
    connection->place = list.insert(list.end(), connection);
}

void HttpListener::touch(Connection* connection)
{
    connection->lastActivity = monotonicClock().elapsed();
    if (connection->list == &m_connections)
        m_connections.splice(m_connections.end(), m_connections, connection->place);
}

void HttpListener::readFrom(Connection* connection)
{
    QTcpSocket* socket = connection->socket;
    if (connection->refused) {
        // A refused connection goes on being read, and dropped, until it is cut off.
        socket->skip(socket->bytesAvailable());
        return;
    }
    // A waiting newcomer is read once it has a place.
    if (connection->list != &m_connections)
        return;
    if (socket->bytesAvailable() > 0)
        touch(connection);
    serve(connection);
}

void HttpListener::serve(Connection* connection)
{
    if (connection->closed || connection->refused || connection->list != &m_connections)
        return;
    QTcpSocket* socket = connection->socket;
    connection->serving = true;
    // An answer still being made, or too much of the answers before still unsent, holds the
    // next request back; its bytes wait in the socket and then in the kernel.
    while (!connection->answering && !connection->refused && socket->bytesToWrite() <= m_limits.maxUnsentBytes) {
        HttpRequestReader::Status status = connection->reader.status();
        if (status == HttpRequestReader::Status::Incomplete) {
            if (socket->bytesAvailable() == 0)
                break;
            status = connection->reader.append(socket->read(kReadChunk));
            if (status == HttpRequestReader::Status::Incomplete && connection->reader.takeContinueRequest())
                socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        switch (status) {
        case HttpRequestReader::Status::Incomplete: break;
        case HttpRequestReader::Status::Complete: answerNext(connection); break;
        case HttpRequestReader::Status::Malformed: refuseAndClose(connection, 400); break;
        case HttpRequestReader::Status::HeadTooLarge: refuseAndClose(connection, 431); break;
        case HttpRequestReader::Status::BodyTooLarge: refuseAndClose(connection, 413); break;
        case HttpRequestReader::Status::NoLength: refuseAndClose(connection, 411); break;
        }
    }
    connection->serving = false;
    // The request being read is timed from the read that brought its first bytes.
    if (!connection->reader.hasPartialRequest())
        connection->requestStartedAt = -1;
    else if (connection->requestStartedAt < 0)
        connection->requestStartedAt = monotonicClock().elapsed();
}

void HttpListener::answerNext(Connection* connection)
{
    HttpRequestReader::Request request = connection->reader.take();
    request.client = connection->client;
    connection->requestStartedAt = -1;
    connection->answering = true;
    const bool keepAlive = request.keepAlive;
    QPointer<Connection> alive(connection);
    m_answer(request, [this, alive, keepAlive](const HttpAnswer& answer) {
        if (alive && !alive->closed)
            deliver(alive, answer, keepAlive);
    });
}

void HttpListener::deliver(Connection* connection, const HttpAnswer& answer, bool keepAlive)
{
    connection->answering = false;
    connection->socket->write(response(answer, keepAlive));
    touch(connection);
    if (!keepAlive) {
        connection->refused = true;
        connection->socket->disconnectFromHost();
        return;
    }
    // An answer made later: what the connection sent meanwhile is read now.
    if (!connection->serving)
        serve(connection);
}

void HttpListener::refuseAndClose(Connection* connection, int status)
{
    connection->refused = true;
    QTcpSocket* socket = connection->socket;
    if (status == 503) {
        // The same for every newcomer turned away: a flood is refused at the cost of a write.
        if (m_busyRefusal.isEmpty())
            m_busyRefusal = response(m_refuse(503), false);
        socket->write(m_busyRefusal);
    } else {
        socket->write(response(m_refuse(status), false));
    }
    // The client may still be sending its body. Closing now would reset the connection and
    // could lose the answer: end the sending side once the answer is out, drop what still
    // arrives, and cut the connection after a moment.
    const auto endSending = [socket] {
        if (socket->bytesToWrite() == 0)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    connect(socket, &QTcpSocket::bytesWritten, connection, endSending);
    endSending();
    socket->skip(socket->bytesAvailable());
    QTimer::singleShot(kDrainMs, connection, [this, connection] { close(connection); });
}

void HttpListener::close(Connection* connection)
{
    if (connection->closed)
        return;
    connection->closed = true;
    const bool hadPlace = connection->list == &m_connections;
    connection->list->erase(connection->place);
    connection->socket->disconnect(connection);
    connection->socket->abort();
    connection->deleteLater();
    if (hadPlace && !m_waiting.empty())
        QMetaObject::invokeMethod(this, &HttpListener::admitWaiting, Qt::QueuedConnection);
}

void HttpListener::sweep()
{
    const qint64 now = monotonicClock().elapsed();
    // A request trickling in, a byte now and then, is not idle, but it may not take forever.
    for (Connection* connection : m_connections) {
        if (!connection->refused && !connection->answering && connection->requestStartedAt >= 0
            && now - connection->requestStartedAt > m_limits.requestTimeoutMs)
            refuseAndClose(connection, 408);
    }
    // A connection whose answer is being made is not idle, however long that takes.
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        Connection* connection = *it++;
        if (now - connection->lastActivity <= m_limits.idleTimeoutMs)
            break;
        if (!connection->answering)
            close(connection);
    }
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
