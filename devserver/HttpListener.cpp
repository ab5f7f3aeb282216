#include "HttpListener.h"

#include <QPointer>

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

namespace {

// How long a request may be quiet before the sweep looks whether its client left.
constexpr qint64 kQuietBeforeLookingForAnEndMs = 250;

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string textOf(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (!address)
        return {};
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    return text;
}

std::string addressOf(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return info ? textOf(info->client_addr) : std::string();
}

QByteArray headerOf(MHD_Connection* connection, const char* name)
{
    return QByteArray(MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name));
}

// How many times the head names `name` (the engine keeps each, where a lookup finds the first).
int headerCount(MHD_Connection* connection, const char* name)
{
    struct Count
    {
        const char* name;
        int times = 0;
    } count{name};
    MHD_get_connection_values(
        connection, MHD_HEADER_KIND,
        [](void* cls, MHD_ValueKind, const char* key, const char*) {
            auto* counted = static_cast<Count*>(cls);
            if (key && ::strcasecmp(key, counted->name) == 0)
                ++counted->times;
            return MHD_YES;
        },
        &count);
    return count.times;
}

} // namespace

// A connection, from its arrival to its close.
struct HttpListener::Peer
{
    explicit Peer(const RequestPace::Rule& rule) : pace(rule) {}

    enum class Stage { Head, Body, Answer };
    int fd = -1;
    std::string address;
    Stage stage = Stage::Head;
    bool answeredBefore = false;
    qint64 headSince = 0;  // since when the head being read may come
    qint64 arrivedAt = 0;
    // The order in which connections became idle after an answer: milliseconds rank two that
    // did in the same one by chance.
    quint64 idleOrder = 0;
    RequestPace pace;
    qint64 lastBytesAt = 0;
    bool cut = false;
    // The request whose answer is being made, while the connection waits for it.
    Exchange* handed = nullptr;
};

// One request, from its head to its answer's last byte.
struct HttpListener::Exchange
{
    Request request;
    bool headSeen = false;
    bool refused = false;
    // Answered past the engine before its head was read: nothing more is done for it.
    bool answeredUnread = false;
    // A refusal that waits for the rest of the body, read and dropped: the engine answers only
    // before a body or after it.
    int refusalDue = 0;
    bool handedOver = false;
    // Suspended by the listener and not yet run again by the engine.
    bool suspended = false;
    qsizetype limit = 0;
    qsizetype bodyHeld = 0;    // counted in the body memory
    qsizetype answerHeld = 0;  // counted in the answer memory
    qint64 answerFileHeld = 0;  // counted in the disk of answers' own files
    std::string address;
    // Set on the listener's thread before the connection is resumed.
    std::optional<HttpAnswer> answer;
};

// The engine's callbacks, in its own signatures.
struct EngineCallbacks
{
    static void* uri(void* self, const char* uri, MHD_Connection* connection)
    {
        auto* listener = static_cast<HttpListener*>(self);
        auto* exchange = new HttpListener::Exchange;
        exchange->request.target = QByteArray(uri);
        exchange->request.left = std::make_shared<std::atomic<bool>>(false);
        // The engine keeps each argument of the query in the connection's memory, and with more
        // than it holds it answers nothing at all: such a request is answered here, before the
        // engine reads its arguments.
        const qsizetype query = exchange->request.target.indexOf('?');
        if (query >= 0 && exchange->request.target.count('&') + 1 > HttpListener::mostQueryArguments) {
            if (HttpListener::Peer* peer = peerOf(connection))
                listener->refuseUnread(peer, 414);
            exchange->answeredUnread = true;
        }
        return exchange;
    }

    static HttpListener::Peer* peerOf(MHD_Connection* connection)
    {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        return info ? static_cast<HttpListener::Peer*>(info->socket_context) : nullptr;
    }

    static MHD_Result request(void* self, MHD_Connection* connection, const char* url, const char* method,
                              const char*, const char* uploadData, size_t* uploadSize, void** context)
    {
        auto* listener = static_cast<HttpListener*>(self);
        auto* exchange = static_cast<HttpListener::Exchange*>(*context);
        if (!exchange) {
            exchange = static_cast<HttpListener::Exchange*>(uri(self, url, connection));
            *context = exchange;
        }
        HttpListener::Peer* peer = peerOf(connection);
        if (!peer || exchange->answeredUnread)
            return MHD_NO;
        if (!exchange->headSeen)
            return MHD_Result(listener->headRead(connection, peer, exchange, method));
        if (exchange->refused) {
            *uploadSize = 0;
            return MHD_YES;
        }
        if (*uploadSize > 0) {
            const size_t size = *uploadSize;
            *uploadSize = 0;
            return MHD_Result(listener->bodyArrived(connection, peer, exchange, uploadData, size));
        }
        return MHD_Result(listener->whole(connection, peer, exchange));
    }

    static void completed(void* self, MHD_Connection* connection, void** context, MHD_RequestTerminationCode)
    {
        auto* listener = static_cast<HttpListener*>(self);
        auto* exchange = static_cast<HttpListener::Exchange*>(*context);
        *context = nullptr;
        if (!exchange)
            return;
        HttpListener::Peer* peer = peerOf(connection);
        {
            std::lock_guard<std::mutex> lock(listener->m_lock);
            if (exchange->bodyHeld > 0 && peer) {
                auto held = listener->m_bodyHeldByAddress.find(peer->address);
                if (held != listener->m_bodyHeldByAddress.end() && (held->second -= exchange->bodyHeld) <= 0)
                    listener->m_bodyHeldByAddress.erase(held);
            }
            listener->m_bodyHeld -= exchange->bodyHeld;
            if (exchange->bodyHeld > 0)
                --listener->m_bodyHolders;
            listener->m_handedOver.erase(exchange);
            if (exchange->suspended)
                --listener->m_suspended;
            if (exchange->answerHeld > 0) {
                auto held = listener->m_answerHeldByAddress.find(exchange->address);
                if (held != listener->m_answerHeldByAddress.end() && (held->second -= exchange->answerHeld) <= 0)
                    listener->m_answerHeldByAddress.erase(held);
            }
            if (exchange->answerFileHeld > 0) {
                auto held = listener->m_answerFileHeldByAddress.find(exchange->address);
                if (held != listener->m_answerFileHeldByAddress.end() && (held->second -= exchange->answerFileHeld) <= 0)
                    listener->m_answerFileHeldByAddress.erase(held);
            }
            if (peer) {
                peer->handed = nullptr;
                peer->stage = HttpListener::Peer::Stage::Head;
                peer->answeredBefore = true;
                peer->headSince = nowMs();
                peer->idleOrder = ++listener->m_becameIdle;
            }
        }
        listener->m_answerHeld -= exchange->answerHeld;
        listener->m_answerFileHeld -= exchange->answerFileHeld;
        exchange->request.left->store(true);
        if (exchange->answer && exchange->answer->fileDescriptor >= 0)
            ::close(exchange->answer->fileDescriptor);
        delete exchange;
    }

    static void connection(void* self, MHD_Connection* connection, void** context, MHD_ConnectionNotificationCode what)
    {
        auto* listener = static_cast<HttpListener*>(self);
        if (what == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* peer = new HttpListener::Peer(RequestPace::Rule{listener->m_limits.minBytesPerSecond,
                                                                  listener->m_limits.windowMs,
                                                                  listener->m_limits.pressedWindowMs});
            const MHD_ConnectionInfo* fd = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            peer->fd = fd ? fd->connect_fd : -1;
            peer->address = addressOf(connection);
            peer->headSince = nowMs();
            peer->arrivedAt = peer->headSince;
            peer->pace.begin(peer->headSince);
            *context = peer;
            std::lock_guard<std::mutex> lock(listener->m_lock);
            listener->m_peers.insert(peer);
            ++listener->m_openByAddress[peer->address];
            ++listener->m_open;
            return;
        }
        auto* peer = static_cast<HttpListener::Peer*>(*context);
        *context = nullptr;
        if (!peer)
            return;
        {
            // The sweep no longer reaches its socket, before the engine closes it.
            std::lock_guard<std::mutex> lock(listener->m_lock);
            listener->m_peers.erase(peer);
            auto open = listener->m_openByAddress.find(peer->address);
            if (open != listener->m_openByAddress.end() && --open->second <= 0)
                listener->m_openByAddress.erase(open);
            --listener->m_open;
        }
        delete peer;
    }

    static MHD_Result admit(void* self, const sockaddr* address, socklen_t)
    {
        return static_cast<HttpListener*>(self)->admit(textOf(address)) ? MHD_YES : MHD_NO;
    }

    static void message(void* self, const char* format, va_list arguments)
    {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        auto* listener = static_cast<HttpListener*>(self);
        // The engine says the same for every connection it refuses, thousands a second under
        // attack: it is passed on once a second at most, and the rest cost the listener nothing.
        {
            const qint64 now = nowMs();
            std::lock_guard<std::mutex> lock(listener->m_messageLock);
            if (std::strcmp(text, listener->m_lastEngineMessage) == 0 && now - listener->m_lastEngineMessageAt < 1000)
                return;
            std::strcpy(listener->m_lastEngineMessage, text);
            listener->m_lastEngineMessageAt = now;
        }
        const QString said = QString::fromLocal8Bit(text).trimmed();
        QMetaObject::invokeMethod(listener, [listener, said] { emit listener->engineSaid(said); }, Qt::QueuedConnection);
    }
};

HttpListener::HttpListener(const Limits& limits, Answer answer, const Refusal& refuse, QObject* parent)
    : QObject(parent),
      m_limits(limits),
      m_answer(std::move(answer)),
      m_sweepInterval(std::clamp(std::min(limits.windowMs, limits.pressedWindowMs) / 4, 20, 250))
{
    for (const int status : {400, 411, 413, 414, 503})
        m_refusals.insert(status, refuse(status));
    const HttpAnswer late = refuse(408);
    m_lateAnswer = "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Type: " + late.contentType
                   + "\r\nContent-Length: " + QByteArray::number(late.body.size()) + "\r\n\r\n" + late.body;
}

HttpListener::~HttpListener()
{
    {
        std::lock_guard<std::mutex> lock(m_sweepLock);
        m_sweepStopped = true;
    }
    m_sweepStop.notify_all();
    if (m_sweeper.joinable())
        m_sweeper.join();
    {
        // The engine stops only once no connection is suspended: the answers still being made
        // are given up.
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        for (const auto& [exchange, connection] : m_handedOver)
            MHD_resume_connection(connection);
        m_handedOver.clear();
    }
    // The engine refuses to stop while a connection is suspended, and a resumption counts only
    // once its thread has run the connection again: stopping at once could meet one asked for a
    // moment ago, here or by an answer, still waiting for that turn.
    for (int waited = 0; m_daemon && m_suspended.load() > 0 && waited < 2000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (m_daemon)
        MHD_stop_daemon(m_daemon);
}

quint16 HttpListener::listen(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const unsigned idleSeconds = unsigned((m_limits.idleTimeoutMs + 999) / 1000);
    // epoll: a turn of the engine costs what is ready, not every connection it holds, and takes
    // in up to ten newcomers, so that a crowd refused for its address's bound and connecting again
    // at once leaves the system's queue, where honest newcomers wait behind it, as fast as the
    // crowd fills it.
    // A pool is named only when there is one: the engine warns of a pool of size 0.
    const MHD_OptionItem pool[] = {
        {m_limits.threads > 1 ? MHD_OPTION_THREAD_POOL_SIZE : MHD_OPTION_END, intptr_t(m_limits.threads), nullptr},
        {MHD_OPTION_END, 0, nullptr}};
    m_daemon = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG, port,
        &EngineCallbacks::admit, this, &EngineCallbacks::request, this, MHD_OPTION_EXTERNAL_LOGGER, &EngineCallbacks::message, this,
        MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_ARRAY, pool, MHD_OPTION_CONNECTION_LIMIT, unsigned(m_limits.maxConnections),
        MHD_OPTION_CONNECTION_TIMEOUT,
        idleSeconds,
        // A connection's memory holds its head and what it reads next: a larger head is refused.
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(m_limits.maxHeadBytes), MHD_OPTION_LISTEN_BACKLOG_SIZE,
        4096u, MHD_OPTION_URI_LOG_CALLBACK, &EngineCallbacks::uri, this, MHD_OPTION_NOTIFY_COMPLETED,
        &EngineCallbacks::completed, this, MHD_OPTION_NOTIFY_CONNECTION, &EngineCallbacks::connection, this,
        MHD_OPTION_END);
    if (!m_daemon)
        return 0;
    m_sweeper = std::thread([this] { sweepUntilStopped(); });
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    return info ? info->port : 0;
}

bool HttpListener::answerFits(const QString& client, qsizetype bytes) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto held = m_answerHeldByAddress.find(client.toStdString());
    const qsizetype byAddress = held == m_answerHeldByAddress.end() ? 0 : held->second;
    return m_answerHeld.load() + bytes <= m_limits.answerMemoryBytes && byAddress + bytes <= m_limits.answerMemoryPerAddress;
}

bool HttpListener::answerFileFits(const QString& client, qint64 bytes) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto held = m_answerFileHeldByAddress.find(client.toStdString());
    const qint64 byAddress = held == m_answerFileHeldByAddress.end() ? 0 : held->second;
    return m_answerFileHeld.load() + bytes <= m_limits.answerFileBytes && byAddress + bytes <= m_limits.answerFileBytesPerAddress;
}

bool HttpListener::admit(const std::string& address)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto open = m_openByAddress.find(address);
    if (open == m_openByAddress.end() || open->second < m_limits.maxConnectionsPerAddress)
        return true;
    // Every place of the address is taken: the newcomer takes the one its oldest idle connection
    // holds, where there is one, so that one local program cannot keep another out by keeping
    // its connections open.
    // One idle a moment only, as a crowd's answered connections are, is not given away: a crowd
    // that connects again at once would otherwise take its own places in turn, thousands of
    // times a second, each newcomer read and answered at everyone else's cost.
    // Else it takes the place of the oldest that has not completed its first request within as
    // long: a crowd that never completes one gives its places up in turn, at most one each such
    // while, without every reconnect of its own being taken in at everyone else's cost.
    return cutOldestIdle(&address, m_limits.idleBeforeGivingWayMs)
           || cutOldestUnfinished(address, m_limits.idleBeforeGivingWayMs);
}

bool HttpListener::cutOldestUnfinished(const std::string& address, qint64 openAtLeastMs)
{
    const qint64 openSince = nowMs() - openAtLeastMs;
    Peer* oldest = nullptr;
    for (Peer* peer : m_peers) {
        if (peer->cut || peer->fd < 0 || peer->answeredBefore || peer->stage == Peer::Stage::Answer
            || peer->arrivedAt > openSince || peer->address != address)
            continue;
        if (!oldest || peer->arrivedAt < oldest->arrivedAt)
            oldest = peer;
    }
    if (!oldest)
        return false;
    tellLate(oldest->fd);
    ::shutdown(oldest->fd, SHUT_RDWR);
    oldest->cut = true;
    return true;
}

bool HttpListener::cutOldestIdle(const std::string* address, qint64 idleAtLeastMs)
{
    const qint64 idleSince = nowMs() - idleAtLeastMs;
    Peer* oldest = nullptr;
    for (Peer* peer : m_peers) {
        if (peer->cut || peer->fd < 0 || peer->stage != Peer::Stage::Head || !peer->answeredBefore
            || peer->headSince > idleSince)
            continue;
        if (address && peer->address != *address)
            continue;
        if (!oldest || peer->idleOrder < oldest->idleOrder)
            oldest = peer;
    }
    if (!oldest)
        return false;
    ::shutdown(oldest->fd, SHUT_RDWR);
    oldest->cut = true;
    return true;
}

int HttpListener::answersBeingMade() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return int(m_handedOver.size());
}

int HttpListener::headRead(MHD_Connection* connection, Peer* peer, Exchange* exchange, const char* method)
{
    exchange->headSeen = true;
    exchange->request.verb = QByteArray(method);
    exchange->request.contentType = headerOf(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
    exchange->request.client = QString::fromStdString(peer->address);
    exchange->address = peer->address;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        peer->stage = Peer::Stage::Body;
        peer->lastBytesAt = nowMs();
        peer->pace.headDone(peer->lastBytesAt);
    }
    // A request whose length two headers could tell differently is refused unread: a second
    // request could hide behind the length one reader takes, where another takes the other.
    const int lengths = headerCount(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
    const int encodings = headerCount(connection, MHD_HTTP_HEADER_TRANSFER_ENCODING);
    if (lengths > 1 || (encodings > 0 && lengths > 0))
        return refuse(connection, exchange, 400);
    if (encodings > 0)
        return refuse(connection, exchange, headerOf(connection, MHD_HTTP_HEADER_TRANSFER_ENCODING).toLower().contains("chunked")
                                                ? 411
                                                : 400);
    exchange->limit = m_limits.maxBodyBytes;
    if (m_bodyLimit) {
        const qsizetype smaller = m_bodyLimit(exchange->request.verb, exchange->request.target);
        if (smaller >= 0)
            exchange->limit = std::min(exchange->limit, smaller);
    }
    bool isNumber = false;
    const qint64 announced = headerOf(connection, MHD_HTTP_HEADER_CONTENT_LENGTH).toLongLong(&isNumber);
    if (isNumber && announced > exchange->limit)
        return refuse(connection, exchange, 413);
    return MHD_YES;
}

int HttpListener::bodyArrived(MHD_Connection* connection, Peer* peer, Exchange* exchange, const char* data,
                              size_t size)
{
    Q_UNUSED(connection);
    const qsizetype bytes = qsizetype(size);
    const bool keep = exchange->refusalDue == 0 && exchange->request.body.size() + bytes <= exchange->limit;
    bool fits = false;
    bool behind = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (keep) {
            qsizetype& byAddress = m_bodyHeldByAddress[peer->address];
            // Within the address's share, or within the connection's own: an even share of all
            // the memory among the bodies being read (every local program has the one address).
            const int holders = m_bodyHolders + (exchange->bodyHeld == 0 ? 1 : 0);
            fits = m_bodyHeld + bytes <= m_limits.bodyMemoryBytes
                   && (byAddress + bytes <= m_limits.bodyMemoryPerAddress
                       || exchange->bodyHeld + bytes <= m_limits.bodyMemoryBytes / holders);
            if (fits) {
                if (exchange->bodyHeld == 0)
                    ++m_bodyHolders;
                byAddress += bytes;
                m_bodyHeld += bytes;
                exchange->bodyHeld += bytes;
            } else if (byAddress == 0) {
                m_bodyHeldByAddress.erase(peer->address);
            }
        }
        const qint64 now = nowMs();
        peer->lastBytesAt = now;
        peer->pace.arrived(bytes);
        behind = peer->pace.behind(now, pressed());
    }
    if (behind) {
        // Closed at once: the engine has no way to answer in the middle of a body.
        tellLate(peer->fd);
        QMetaObject::invokeMethod(this, [this] { emit refused(408, false); }, Qt::QueuedConnection);
        return MHD_NO;
    }
    if (exchange->refusalDue == 0 && !keep)
        exchange->refusalDue = 413;
    else if (exchange->refusalDue == 0 && !fits)
        exchange->refusalDue = 503;
    if (exchange->refusalDue == 0)
        exchange->request.body.append(data, bytes);
    return MHD_YES;
}

int HttpListener::whole(MHD_Connection* connection, Peer* peer, Exchange* exchange)
{
    if (exchange->suspended) {
        exchange->suspended = false;
        --m_suspended;
    }
    if (exchange->answer)
        return send(connection, *exchange->answer, exchange);
    if (exchange->refusalDue != 0)
        return refuse(connection, exchange, exchange->refusalDue);
    if (exchange->handedOver)
        return MHD_NO;  // resumed without an answer: the listener is going
    exchange->handedOver = true;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stopping)
            return MHD_NO;
        peer->stage = Peer::Stage::Answer;
        peer->handed = exchange;
        m_handedOver.emplace(exchange, connection);
        exchange->suspended = true;
        ++m_suspended;
    }
    // Suspended before it is handed over, so that its answer never comes before its suspension.
    MHD_suspend_connection(connection);
    QMetaObject::invokeMethod(this, [this, exchange, connection] { hand(exchange, connection); }, Qt::QueuedConnection);
    return MHD_YES;
}

void HttpListener::hand(Exchange* exchange, MHD_Connection* connection)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_handedOver.count(exchange) == 0)
            return;
    }
    m_answer(exchange->request, [listener = QPointer<HttpListener>(this), exchange, connection](const HttpAnswer& answer) {
        if (listener) {
            std::lock_guard<std::mutex> lock(listener->m_lock);
            if (listener->m_handedOver.erase(exchange) == 1) {
                exchange->answer = answer;
                MHD_resume_connection(connection);
                return;
            }
        }
        if (answer.fileDescriptor >= 0)
            ::close(answer.fileDescriptor);
    });
}

int HttpListener::send(MHD_Connection* connection, const HttpAnswer& answer, Exchange* exchange)
{
    MHD_Response* response = nullptr;
    if (answer.fileDescriptor >= 0) {
        // The engine closes the file with the response.
        response = MHD_create_response_from_fd64(uint64_t(answer.fileSize), answer.fileDescriptor);
        if (exchange->answer)
            exchange->answer->fileDescriptor = -1;
        if (answer.ownFile && answer.fileSize > 0) {
            exchange->answerFileHeld = answer.fileSize;
            m_answerFileHeld += answer.fileSize;
            std::lock_guard<std::mutex> lock(m_lock);
            m_answerFileHeldByAddress[exchange->address] += answer.fileSize;
        }
    } else {
        auto* body = new QByteArray(answer.body);
        response = MHD_create_response_from_buffer_with_free_callback_cls(
            size_t(body->size()), body->data(), [](void* bytes) { delete static_cast<QByteArray*>(bytes); }, body);
        exchange->answerHeld = body->size();
        m_answerHeld += body->size();
        if (exchange->answerHeld > 0) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_answerHeldByAddress[exchange->address] += exchange->answerHeld;
        }
    }
    if (!response)
        return MHD_NO;
    if (!answer.contentType.isEmpty())
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.constData());
    if (exchange->refused)
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(connection, unsigned(answer.status), response);
    MHD_destroy_response(response);
    return queued;
}

int HttpListener::refuse(MHD_Connection* connection, Exchange* exchange, int status)
{
    exchange->refused = true;
    const bool read = exchange->refusalDue != 0;
    QMetaObject::invokeMethod(this, [this, status, read] { emit refused(status, read); }, Qt::QueuedConnection);
    return send(connection, m_refusals.value(status), exchange);
}

void HttpListener::refuseUnread(Peer* peer, int status)
{
    const HttpAnswer refusal = m_refusals.value(status);
    const QByteArray written = "HTTP/1.1 " + QByteArray::number(status) + " Refused\r\nConnection: close\r\nContent-Type: "
                               + refusal.contentType + "\r\nContent-Length: " + QByteArray::number(refusal.body.size())
                               + "\r\n\r\n" + refusal.body;
    std::lock_guard<std::mutex> lock(m_lock);
    if (peer->cut || peer->fd < 0)
        return;
    // Written past the engine, which has written nothing of this request and writes nothing more:
    // the connection is closed next.
    ::send(peer->fd, written.constData(), size_t(written.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(peer->fd, SHUT_RDWR);
    peer->cut = true;
    QMetaObject::invokeMethod(this, [this, status] { emit refused(status, false); }, Qt::QueuedConnection);
}

void HttpListener::tellLate(int fd) const
{
    // Written past the engine, which has written nothing on the connection since the last answer
    // and writes nothing more on it: it is closed next. What the socket does not take is lost.
    if (fd >= 0)
        ::send(fd, m_lateAnswer.constData(), size_t(m_lateAnswer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void HttpListener::sweepUntilStopped()
{
    std::unique_lock<std::mutex> lock(m_sweepLock);
    while (!m_sweepStop.wait_for(lock, m_sweepInterval, [this] { return m_sweepStopped; })) {
        lock.unlock();
        sweep();
        lock.lock();
    }
}

void HttpListener::sweep()
{
    const qint64 now = nowMs();
    const bool full = pressed();
    bool tooSlow = false;
    std::unique_lock<std::mutex> lock(m_lock);
    // Newcomers wait in the system's queue while every place is taken: the oldest idle connection
    // gives its place up.
    if (full)
        cutOldestIdle(nullptr, 0);
    for (Peer* peer : m_peers) {
        if (peer->cut || peer->fd < 0)
            continue;
        bool late = false;
        // Since when the client has sent nothing in the middle of a request; 0: between requests.
        qint64 quietSince = 0;
        if (peer->stage == Peer::Stage::Head) {
            const qint64 allowed = full                  ? m_limits.pressedWindowMs
                                   : peer->answeredBefore ? m_limits.idleTimeoutMs
                                                          : m_limits.windowMs;
            // Bytes the engine has not read yet are its delay, not the client's.
            int atTheDoor = 0;
            late = now - peer->headSince > allowed && !(::ioctl(peer->fd, FIONREAD, &atTheDoor) == 0 && atTheDoor > 0);
            // After an answer the client's end comes to the engine with the news of the answer's
            // bytes taken, if not before.
            if (!peer->answeredBefore)
                quietSince = peer->headSince;
        } else if (peer->stage == Peer::Stage::Answer) {
            // A suspended connection is not watched by the engine: a client gone while its answer
            // is made is seen here, its connection let go and what is made for it dropped.
            const auto handed = peer->handed ? m_handedOver.find(peer->handed) : m_handedOver.end();
            char byte = 0;
            if (handed != m_handedOver.end() && ::recv(peer->fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0) {
                peer->handed->request.left->store(true);
                MHD_Connection* connection = handed->second;
                m_handedOver.erase(handed);
                MHD_resume_connection(connection);
                peer->cut = true;
            }
            continue;
        } else if (peer->stage == Peer::Stage::Body) {
            // A body that still comes meets its judgement with its next bytes.
            const qint64 window = full ? m_limits.pressedWindowMs : m_limits.windowMs;
            late = now - peer->lastBytesAt > window / 4 && peer->pace.behind(now, full);
            quietSince = peer->lastBytesAt;
        }
        // The engine learns of a client's bytes and of its end from a change of the socket's
        // readiness, and takes a short read for all there is: bytes and their end that came
        // together, before the engine took the connection in or within one of its turns, give one
        // change, and the end stays unseen. A client gone in the middle of its request is let go
        // here, not after its request's time.
        bool gone = false;
        if (!late && quietSince > 0 && now - quietSince >= kQuietBeforeLookingForAnEndMs) {
            char byte = 0;
            gone = ::recv(peer->fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
        }
        // A first request has a bound of its own, whatever its pace.
        if (!late && !peer->answeredBefore && now - peer->arrivedAt > m_limits.firstRequestMs)
            late = true;
        // A client that sent part of a request and is still there is told why it is cut off.
        if (late && (peer->stage == Peer::Stage::Body || !peer->answeredBefore)) {
            tellLate(peer->fd);
            tooSlow = true;
        }
        if (late || gone) {
            // The engine reads the end of the connection and closes it; its own close comes
            // through `connection` under this lock, so the descriptor is still the peer's here.
            ::shutdown(peer->fd, SHUT_RDWR);
            peer->cut = true;
        }
    }
    lock.unlock();
    // Once a look at most: a crowd cut off together is one line of the log.
    if (tooSlow)
        QMetaObject::invokeMethod(this, [this] { emit refused(408, false); }, Qt::QueuedConnection);
}
