#include "HttpListener.h"

#include "ListeningSocket.h"
#include "RequestPace.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#include <sys/ioctl.h>
#include <unistd.h>
#include <sys/socket.h>

namespace {

// How much Qt takes in of a connection before it is read, and the most read at once; a body
// given its memory is taken in larger steps.
constexpr qint64 kReadChunk = 16 * 1024;
constexpr qint64 kLargeBodyReadBuffer = 256 * 1024;

} // namespace

// One client connection; its socket is its child. Closed connections are deleted later, so a
// queued signal of theirs never reaches a freed one.
struct HttpListener::Connection : public QObject
{
    Connection(QTcpSocket* s, const Limits& limits, const HttpRequestReader::BodyLimit& bodyLimit, QObject* parent)
        : QObject(parent), socket(s), reader(limits.maxHeadBytes, limits.maxBodyBytes, bodyLimit),
          client(s->peerAddress().toString()),
          pace(RequestPace::Rule{limits.minBytesPerSecond, limits.windowMs, limits.pressedWindowMs})
    {
        socket->setParent(this);
    }
    QTcpSocket* socket;
    HttpRequestReader reader;
    QString client;
    RequestPace pace;
    qint64 lastActivity = 0;
    qint64 arrivedAt = 0;
    int requestsTaken = 0;
    std::list<Connection*>* list = nullptr;
    std::list<Connection*>::iterator place;
    bool paceRuns = false;        // a request is being read, and the server reads on
    bool inTurn = false;          // a whole request waits for its turn
    bool answering = false;       // a request was taken and its answer is not out yet
    bool waitsForMemory = false;  // its large body waits for memory, unread
    qsizetype bodyMemory = 0;     // the memory given to its large body
    bool refused = false;         // answered its refusal; what still arrives is dropped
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

qint64 now()
{
    return monotonicClock().elapsed();
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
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

// The most connections a sweep ends at once; the rest are ended in the next turns.
constexpr int kEndedAtOnce = 64;
// How long a refused connection may go on sending before it is cut off.
constexpr int kDrainMs = 2000;
// How often waiting newcomers look for a place.
constexpr int kAdmissionTickMs = 20;
// Answers smaller than this go out with their head in one piece; larger ones after it, as they
// are, not copied.
constexpr qsizetype kCopiedBodyBytes = 64 * 1024;

} // namespace

HttpListener::HttpListener(const Limits& limits, Answer answer, Refusal refuse, QObject* parent)
    : QObject(parent), m_limits(limits), m_answer(std::move(answer)), m_refuse(std::move(refuse)),
      m_listening(new ListeningSocket([this](qintptr descriptor) { accept(descriptor); }, this)),
      m_sweep(new QTimer(this)), m_admission(new QTimer(this))
{
    // A large body must fit its memory, or it would wait for ever.
    m_limits.bodyMemoryBytes = std::max(m_limits.bodyMemoryBytes, m_limits.maxBodyBytes);
    m_sweep->setInterval(std::clamp(std::min({m_limits.idleTimeoutMs, m_limits.windowMs, m_limits.pressedWindowMs}) / 8, 10, 250));
    connect(m_sweep, &QTimer::timeout, this, &HttpListener::sweep);
    m_admission->setInterval(kAdmissionTickMs);
    connect(m_admission, &QTimer::timeout, this, &HttpListener::admitWaiting);
}

HttpListener::~HttpListener()
{
    // The sockets go with their connections, children of this object; none may call back now.
    for (auto* list : {&m_connections, &m_waiting, &m_closing}) {
        for (Connection* connection : *list)
            connection->socket->disconnect();
    }
}

quint16 HttpListener::listen(const QHostAddress& address, quint16 port)
{
    const quint16 chosen = m_listening->listen(address, port, 4096);
    if (chosen != 0)
        m_sweep->start();
    return chosen;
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

void HttpListener::accept(qintptr descriptor)
{
    auto* socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        return;
    }
    socket->setReadBufferSize(kReadChunk);
    // An answer's head and body may go out as two writes: the body must not wait for the
    // client's acknowledgement of the head.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto* connection = new Connection(socket, m_limits, m_bodyLimit, this);
    connection->arrivedAt = connection->lastActivity = now();
    connect(socket, &QTcpSocket::readyRead, connection, [this, connection] { readFrom(connection); });
    connect(socket, &QTcpSocket::bytesWritten, connection, [this, connection] {
        touch(connection);
        readFrom(connection);
    });
    connect(socket, &QTcpSocket::disconnected, connection, [this, connection] { close(connection); });
    if (int(m_connections.size()) < m_limits.maxConnections && m_waiting.empty()) {
        admit(connection);
    } else {
        moveTo(connection, &m_waiting);
        if (!m_admission->isActive())
            m_admission->start();
    }
    updateAccepting();
}

void HttpListener::updateAccepting()
{
    // As many wait in line as are served; the rest wait in the system's queue.
    m_listening->setAccepting(int(m_waiting.size()) < m_limits.maxConnections);
}

void HttpListener::admit(Connection* connection)
{
    // One that waited in line had that time to send its request: it is quiet since it came.
    moveTo(connection, &m_connections);
    ++m_placesByAddress[connection->client];
    readFrom(connection);
}

void HttpListener::admitWaiting()
{
    std::vector<Connection*> spare;
    bool spareLooked = false;
    size_t nextSpare = 0;
    while (!m_waiting.empty()) {
        if (int(m_connections.size()) >= m_limits.maxConnections) {
            if (!spareLooked) {
                spare = spareConnections();
                spareLooked = true;
            }
            if (nextSpare == spare.size())
                break;
            close(spare[nextSpare++]);
        }
        admit(m_waiting.front());
    }
    // The line is let in in order, so its first has waited longest.
    const qint64 tooLongAgo = now() - m_limits.admissionWaitMs;
    while (!m_waiting.empty() && m_waiting.front()->arrivedAt < tooLongAgo)
        refuseAndClose(m_waiting.front(), 503);
    if (m_waiting.empty())
        m_admission->stop();
    updateAccepting();
}

std::vector<HttpListener::Connection*> HttpListener::spareConnections() const
{
    const qint64 quietSince = now() - m_limits.spareAfterMs;
    std::vector<Connection*> spare;
    for (Connection* connection : m_connections) {
        const QTcpSocket* socket = connection->socket;
        if (connection->lastActivity > quietSince || connection->paceRuns || connection->inTurn || connection->answering
            || connection->waitsForMemory || connection->reader.hasPartialRequest() || socket->bytesToWrite() > 0
            || socket->bytesAvailable() > 0 || unreadInKernel(socket) > 0)
            continue;
        spare.push_back(connection);
    }
    // From the address that holds the most places first, then the longest quiet.
    std::sort(spare.begin(), spare.end(), [this](const Connection* a, const Connection* b) {
        const int placesOfA = m_placesByAddress.value(a->client);
        const int placesOfB = m_placesByAddress.value(b->client);
        return placesOfA != placesOfB ? placesOfA > placesOfB : a->lastActivity < b->lastActivity;
    });
    return spare;
}

bool HttpListener::pressed() const
{
    return !m_waiting.empty() || !m_memoryLine.empty()
           || (m_listening->outOfDescriptors() && m_listening->hasWaiting());
}

bool HttpListener::heldBack(const Connection* connection) const
{
    return connection->inTurn || connection->answering || connection->waitsForMemory
           || connection->socket->bytesToWrite() > m_limits.maxUnsentBytes;
}

void HttpListener::runPace(Connection* connection)
{
    if (connection->paceRuns || !connection->reader.hasPartialRequest())
        return;
    connection->paceRuns = true;
    if (connection->reader.headRead())
        connection->pace.resume(now());
    else
        connection->pace.begin(now());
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
    if (connection->closed || connection->list != &m_connections)
        return;
    if (heldBack(connection)) {
        connection->paceRuns = false;
        return;
    }
    HttpRequestReader& reader = connection->reader;
    HttpRequestReader::Status status = reader.status();
    while (status == HttpRequestReader::Status::Incomplete) {
        if (reader.headRead() && reader.bodyLength() > kSmallBodyBytes && connection->bodyMemory == 0
            && !reserveBody(connection)) {
            connection->paceRuns = false;
            return;
        }
        if (reader.takeContinueRequest())
            socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        runPace(connection);
        const qint64 take = std::min({socket->bytesAvailable(), qint64(reader.wanted()),
                                      connection->bodyMemory > 0 ? kLargeBodyReadBuffer : kReadChunk});
        if (take <= 0)
            return;
        const bool headWasRead = reader.headRead();
        status = reader.append(socket->read(take));
        touch(connection);
        const qint64 at = now();
        if (!connection->paceRuns) {
            // Its first byte came; a connection's first request may have been sent as soon as
            // it came, however long it then waited in line.
            connection->paceRuns = true;
            connection->pace.begin(connection->requestsTaken == 0 ? connection->arrivedAt : at);
        }
        if (!headWasRead && reader.headRead()) {
            connection->pace.headDone(at);
            connection->pace.arrived(reader.bodyReceived());
        } else if (headWasRead) {
            connection->pace.arrived(take);
        }
    }
    connection->paceRuns = false;
    switch (status) {
    case HttpRequestReader::Status::Incomplete: break;
    case HttpRequestReader::Status::Complete: queueTurn(connection); break;
    case HttpRequestReader::Status::Malformed: refuseAndClose(connection, 400); break;
    case HttpRequestReader::Status::HeadTooLarge: refuseAndClose(connection, 431); break;
    case HttpRequestReader::Status::BodyTooLarge: refuseAndClose(connection, 413); break;
    case HttpRequestReader::Status::NoLength: refuseAndClose(connection, 411); break;
    }
}

bool HttpListener::reserveBody(Connection* connection)
{
    const qsizetype needed = connection->reader.bodyLength();
    if (!connection->waitsForMemory && m_memoryLine.empty() && m_bodyMemoryHeld + needed <= m_limits.bodyMemoryBytes) {
        giveBodyMemory(connection);
        return true;
    }
    if (!connection->waitsForMemory) {
        connection->waitsForMemory = true;
        m_memoryLine.push_back(connection);
    }
    return false;
}

void HttpListener::giveBodyMemory(Connection* connection)
{
    connection->bodyMemory = connection->reader.bodyLength();
    m_bodyMemoryHeld += connection->bodyMemory;
    connection->reader.makeRoomForBody();
    connection->socket->setReadBufferSize(kLargeBodyReadBuffer);
}

void HttpListener::releaseBody(Connection* connection)
{
    if (connection->bodyMemory == 0)
        return;
    m_bodyMemoryHeld -= connection->bodyMemory;
    connection->bodyMemory = 0;
    if (!connection->closed)
        connection->socket->setReadBufferSize(kReadChunk);
    if (!m_memoryLine.empty())
        QMetaObject::invokeMethod(this, &HttpListener::grantWaitingBodies, Qt::QueuedConnection);
}

void HttpListener::grantWaitingBodies()
{
    // In the order they came: a large body is not passed over for ever by smaller ones.
    while (!m_memoryLine.empty()) {
        Connection* connection = m_memoryLine.front();
        const qsizetype needed = connection->reader.bodyLength();
        if (m_bodyMemoryHeld + needed > m_limits.bodyMemoryBytes)
            return;
        m_memoryLine.pop_front();
        connection->waitsForMemory = false;
        giveBodyMemory(connection);
        readFrom(connection);
    }
}

void HttpListener::queueTurn(Connection* connection)
{
    connection->inTurn = true;
    m_turns.push_back(connection);
    // With nobody before it, its turn is now; within a turn, the next waits for the next.
    if (m_turns.size() == 1 && !m_turnRunning)
        takeTurn();
    else
        queueNextTurn();
}

void HttpListener::queueNextTurn()
{
    if (m_turnQueued || m_turns.empty())
        return;
    m_turnQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_turnQueued = false;
        takeTurn();
    }, Qt::QueuedConnection);
}

void HttpListener::takeTurn()
{
    // One request a turn; the event loop runs between turns, so other clients' bytes are read
    // and their requests join the turns.
    if (m_turns.empty() || m_turnRunning)
        return;
    Connection* connection = m_turns.front();
    m_turns.pop_front();
    connection->inTurn = false;
    m_turnRunning = true;
    answerNext(connection);
    m_turnRunning = false;
    queueNextTurn();
}

void HttpListener::answerNext(Connection* connection)
{
    HttpRequestReader::Request request = connection->reader.take();
    request.client = connection->client;
    ++connection->requestsTaken;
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
    releaseBody(connection);
    write(connection, answer, keepAlive);
    touch(connection);
    if (!keepAlive) {
        connection->refused = true;
        connection->socket->disconnectFromHost();
        return;
    }
    // What the connection sent meanwhile is read now.
    readFrom(connection);
}

QByteArray HttpListener::headOf(const HttpAnswer& answer, bool keepAlive)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
    if (!answer.contentType.isEmpty())
        head += "Content-Type: " + answer.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return head;
}

void HttpListener::write(Connection* connection, const HttpAnswer& answer, bool keepAlive)
{
    QTcpSocket* socket = connection->socket;
    if (answer.body.size() < kCopiedBodyBytes) {
        socket->write(headOf(answer, keepAlive) + answer.body);
        return;
    }
    // The socket keeps a large body as it is, shared, until it is sent.
    socket->write(headOf(answer, keepAlive));
    socket->write(answer.body);
}

void HttpListener::refuseAndClose(Connection* connection, int status)
{
    connection->refused = true;
    connection->paceRuns = false;
    releaseBody(connection);
    const bool hadPlace = connection->list == &m_connections;
    moveTo(connection, &m_closing);
    QTcpSocket* socket = connection->socket;
    if (status == 503) {
        // The same for every newcomer turned away: a flood is refused at the cost of a write.
        if (m_busyRefusal.isEmpty()) {
            const HttpAnswer busy = m_refuse(503);
            m_busyRefusal = headOf(busy, false) + busy.body;
        }
        socket->write(m_busyRefusal);
    } else {
        write(connection, m_refuse(status), false);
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
    if (hadPlace && !m_waiting.empty())
        QMetaObject::invokeMethod(this, &HttpListener::admitWaiting, Qt::QueuedConnection);
}

void HttpListener::moveTo(Connection* connection, std::list<Connection*>* list)
{
    if (connection->list) {
        connection->list->erase(connection->place);
        if (connection->list == &m_connections && --m_placesByAddress[connection->client] == 0)
            m_placesByAddress.remove(connection->client);
    }
    connection->list = list;
    if (list)
        connection->place = list->insert(list->end(), connection);
}

void HttpListener::touch(Connection* connection)
{
    connection->lastActivity = now();
}

void HttpListener::close(Connection* connection)
{
    if (connection->closed)
        return;
    connection->closed = true;
    const bool hadPlace = connection->list == &m_connections;
    moveTo(connection, nullptr);
    releaseBody(connection);
    if (connection->inTurn)
        m_turns.erase(std::find(m_turns.begin(), m_turns.end(), connection));
    if (connection->waitsForMemory) {
        m_memoryLine.erase(std::find(m_memoryLine.begin(), m_memoryLine.end(), connection));
        // The bodies behind it may fit in the memory it waited for.
        if (!m_memoryLine.empty())
            QMetaObject::invokeMethod(this, &HttpListener::grantWaitingBodies, Qt::QueuedConnection);
    }
    connection->socket->disconnect(connection);
    connection->socket->abort();
    connection->deleteLater();
    m_listening->descriptorFreed();
    if (hadPlace && !m_waiting.empty())
        QMetaObject::invokeMethod(this, &HttpListener::admitWaiting, Qt::QueuedConnection);
    updateAccepting();
}

void HttpListener::sweep()
{
    const qint64 at = now();
    const bool othersWait = pressed();
    // A request that trickles in is not idle, but it may not hold its place for ever; one whose
    // answer is being made is not idle, however long that takes.
    std::vector<Connection*> behind;
    std::vector<Connection*> idle;
    for (Connection* connection : m_connections) {
        if (connection->paceRuns) {
            // Judged by what has come to the door, read or not: a server that was busy a while
            // does not blame the client for it.
            const qint64 atTheDoor = connection->socket->bytesAvailable() + unreadInKernel(connection->socket);
            if (connection->pace.behind(at, othersWait, atTheDoor))
                behind.push_back(connection);
        } else if (!connection->answering && !connection->inTurn && !connection->waitsForMemory
                   && at - connection->lastActivity > m_limits.idleTimeoutMs) {
            idle.push_back(connection);
        }
    }
    // A crowd that fell behind together is let go over several turns of the event loop, so
    // those keeping their pace are served meanwhile.
    int ended = 0;
    for (Connection* connection : behind) {
        if (ended++ < kEndedAtOnce)
            refuseAndClose(connection, 408);
    }
    for (Connection* connection : idle) {
        if (ended++ < kEndedAtOnce)
            close(connection);
    }
    if (ended > kEndedAtOnce)
        QMetaObject::invokeMethod(this, &HttpListener::sweep, Qt::QueuedConnection);
    if (!m_waiting.empty())
        admitWaiting();
}
