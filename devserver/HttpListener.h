#pragma once

#include "RequestPace.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

struct MHD_Connection;
struct MHD_Daemon;

// What the listener answers to a request: status, content type and body, or a file's content.
struct HttpAnswer
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    // An open file whose content is the body, sent from the file as the client takes it (never
    // copied into memory); the listener closes it. -1: the body is `body`.
    int fileDescriptor = -1;
    qint64 fileSize = 0;
    // The file was written for this answer alone (AnswerFile): until its client has taken it, its
    // bytes count in what such answers hold on disk.
    bool ownFile = false;
};

// The dev server's HTTP/1.1 connections over plain TCP on 127.0.0.1, served by libmicrohttpd on
// a thread of its own; what reaches the thread that owns the listener is whole requests, one at
// a time per connection, in order.
//
// The engine holds the places: at most `maxConnections` connections, `maxConnectionsPerAddress`
// of one address (a newcomer past it takes the place of the address's oldest connection idle for
// `idleBeforeGivingWayMs`, or is closed at once when there is none); past the first bound newcomers wait in the system's
// queue, as they do while the process has no file descriptor left, and the oldest idle
// connection gives its place up. A connection
// that does nothing for `idleTimeoutMs` is closed, one that answers are written to too. A head
// larger than `maxHeadBytes` (431) or that is not HTTP (400) is refused by the engine itself.
//
// Ours on top: a request comes at an honest pace (RequestPace): a connection's first head whole
// within `windowMs` of its arrival, a later one within `idleTimeoutMs` of the answer before it,
// a body at `minBytesPerSecond` over every `windowMs`; while every place is taken the head's time
// is `pressedWindowMs` and the body's pace is judged over that too. A connection's first request
// is whole within `firstRequestMs` of its arrival, whatever its pace; while an address's places
// are all taken and none of them is idle long enough to give way, its oldest connection that has
// not completed a first request within `idleBeforeGivingWayMs` gives its place to the address's
// newcomer (told 408). A connection that falls
// behind is answered 408 and closed, when its bytes show it or at the next look when it sends
// none (written past the engine, which answers only before a body or after it). A client gone in the middle of a request is let go at
// the next look, also where the engine missed its end.
//
// A connection whose answer is being made keeps its place; once its client is gone it is let go
// and the request's `left` set, so that what is still to be made for it is not made.
//
// Bodies are read as they come, never reserved ahead: a body over its limit (`maxBodyBytes`, or
// the smaller one `setBodyLimit` gives its target) is refused (413) at its head, unread; a
// chunked one (411) too, and one whose length two headers tell (two Content-Lengths, or a
// Transfer-Encoding beside one: 400). What bodies hold together stays within `bodyMemoryBytes`, and what the
// bodies of one address hold within `bodyMemoryPerAddress`: a body that would pass either keeps
// nothing more, is refused (503) once it has come, and its connection closed. Every local program
// has the one address: a body past its address's share still fits within an even share of all
// the memory among the bodies being read.
//
// An answer's body held in memory counts in the answer memory until its client has taken it;
// one written to a file of its own for it (a long answer) counts in the disk such files hold.
class HttpListener : public QObject
{
    Q_OBJECT
public:
    // A whole request as the listener read it.
    struct Request
    {
        QByteArray verb;
        QByteArray target;  // as sent: the path and query, still percent-encoded
        QByteArray contentType;
        QByteArray body;
        QString client;  // the peer's address
        // Set once the client is gone, or the request is over: an answer still being made is for
        // nobody.
        std::shared_ptr<std::atomic<bool>> left;
    };

    // A query of more arguments than this is refused (414) before the engine reads them.
    static constexpr int mostQueryArguments = 200;

    struct Limits
    {
        int maxConnections = 2048;
        int maxConnectionsPerAddress = 64;
        // How long a connection of an address whose places are all taken must have been idle
        // before a newcomer of that address takes its place.
        int idleBeforeGivingWayMs = 1000;
        int idleTimeoutMs = 30000;
        // A connection's first request must be whole within this of its arrival, whatever its
        // pace, or it is answered 408 and closed.
        int firstRequestMs = 30000;
        qint64 minBytesPerSecond = 1024;
        int windowMs = 10000;
        int pressedWindowMs = 2000;
        // A connection's memory, which holds its head: the engine takes up to 32 kB of it from
        // the heap, and maps a larger one for each connection and unmaps it at its close, which
        // stops every thread of the process a moment: a crowd that connects again and again then
        // holds up the engine's one thread, and with it everyone's answers.
        qsizetype maxHeadBytes = 32 * 1024;
        qsizetype maxBodyBytes = 16 * 1024 * 1024;
        qsizetype bodyMemoryBytes = 64 * 1024 * 1024;
        qsizetype bodyMemoryPerAddress = 16 * 1024 * 1024;
        // What answers not yet taken by their clients hold (not those sent from a file), of all
        // and of one address; see answerFits.
        qsizetype answerMemoryBytes = 64 * 1024 * 1024;
        qsizetype answerMemoryPerAddress = 16 * 1024 * 1024;
        // What answers written to files of their own hold on disk until their clients have taken
        // them, of all and of one address; see answerFileFits.
        qint64 answerFileBytes = qint64(1024) * 1024 * 1024;
        qint64 answerFileBytesPerAddress = 256 * 1024 * 1024;
        // The engine's threads, which read and write every connection. One: a thread of a pool
        // that holds no connection when the process runs out of file descriptors spins until one
        // is free, where a thread that holds some waits for one of them to close.
        int threads = 1;
    };

    // Hands the answer to a request back, once, from any thread while the listener lives; it may
    // be called later.
    using Deliver = std::function<void(const HttpAnswer& answer)>;
    using Answer = std::function<void(const Request& request, const Deliver& deliver)>;
    // The answer to a request refused unread: its status (400, 408, 411, 413, 414 or 503).
    // Asked once for each, when the listener is made.
    using Refusal = std::function<HttpAnswer(int status)>;
    // A smaller body limit for a request, from its verb and target; a negative one keeps the
    // listener's own. Asked on the engine's threads: it reads nothing that changes.
    using BodyLimit = std::function<qsizetype(const QByteArray& verb, const QByteArray& target)>;

    HttpListener(const Limits& limits, Answer answer, const Refusal& refuse, QObject* parent = nullptr);
    ~HttpListener() override;

    void setBodyLimit(BodyLimit limit) { m_bodyLimit = std::move(limit); }

    // Listens on 127.0.0.1:`port` (0: a free port); the port, or 0.
    quint16 listen(quint16 port);

    // The connections the engine serves now.
    int openConnections() const { return m_open.load(); }
    // Requests handed over whose answers are still being made.
    int answersBeingMade() const;
    // Memory held by bodies being read or answered, and by answers not yet taken by their client
    // (not counting those sent from a file).
    qsizetype bodyMemoryHeld() const { return m_bodyHeld.load(); }
    qsizetype answerMemoryHeld() const { return m_answerHeld.load(); }
    // What answers written to files of their own hold on disk, not yet taken by their clients.
    qint64 answerFileBytesHeld() const { return m_answerFileHeld.load(); }
    // Whether an answer of `bytes` more for `client` stays within the answer memory's bounds; a
    // reader asks before it makes a long answer, and after.
    bool answerFits(const QString& client, qsizetype bytes) const;
    // The same for an answer written to a file of its own, within the bounds of their disk.
    bool answerFileFits(const QString& client, qint64 bytes) const;

signals:
    // A request was refused (the status), before its body was read or once it had come; or the
    // engine reported trouble; on the listener's thread.
    void refused(int status, bool bodyRead);
    void engineSaid(const QString& message);

private:
    struct Peer;
    struct Exchange;

    friend struct EngineCallbacks;

    // The steps of a request on the engine's threads: its head is whole, body bytes came, it is
    // whole (or answered).
    int headRead(MHD_Connection* connection, Peer* peer, Exchange* exchange, const char* method);
    int bodyArrived(MHD_Connection* connection, Peer* peer, Exchange* exchange, const char* data, size_t size);
    int whole(MHD_Connection* connection, Peer* peer, Exchange* exchange);
    int refuse(MHD_Connection* connection, Exchange* exchange, int status);
    int send(MHD_Connection* connection, const HttpAnswer& answer, Exchange* exchange);
    // Writes a 408 on a connection about to be closed for its slowness, in the middle of a request.
    void tellLate(int fd) const;
    // Answers the request being read with the refusal of `status` and closes its connection.
    void refuseUnread(Peer* peer, int status);
    // On the listener's thread.
    void hand(Exchange* exchange, MHD_Connection* connection);
    // A few times within the shortest time a request has, on a thread of its own: the thread that
    // answers is not woken for it, which cost that thread more than an answer each time, and
    // while it waits for a long answer the sweep still sees the client leave.
    void sweepUntilStopped();
    void sweep();
    // Whether a newcomer from `address` is taken in (on the engine's thread).
    bool admit(const std::string& address);
    // Closes the idle connection (between requests) that waited longest, of `address` or of any,
    // idle for `idleAtLeastMs` at least; whether there was one. Under m_lock.
    bool cutOldestIdle(const std::string* address, qint64 idleAtLeastMs);
    // Closes, with a 408, the oldest connection of `address` that has been open `openAtLeastMs`
    // or more without completing its first request; whether there was one. Under m_lock.
    bool cutOldestUnfinished(const std::string& address, qint64 openAtLeastMs);
    bool pressed() const { return m_open.load() >= m_limits.maxConnections; }

    Limits m_limits;
    Answer m_answer;
    BodyLimit m_bodyLimit;
    QHash<int, HttpAnswer> m_refusals;
    QByteArray m_lateAnswer;  // the 408, whole, head and body
    MHD_Daemon* m_daemon = nullptr;
    std::chrono::milliseconds m_sweepInterval;
    std::thread m_sweeper;
    std::mutex m_sweepLock;
    std::condition_variable m_sweepStop;
    bool m_sweepStopped = false;  // under m_sweepLock
    std::atomic<int> m_open{0};
    std::atomic<int> m_suspended{0};
    std::atomic<qsizetype> m_bodyHeld{0};
    std::atomic<qsizetype> m_answerHeld{0};
    std::atomic<qint64> m_answerFileHeld{0};
    // Guards the peers, their stages and paces, the body memory of each address and the
    // requests handed over.
    mutable std::mutex m_lock;
    std::unordered_set<Peer*> m_peers;
    std::unordered_map<std::string, qsizetype> m_bodyHeldByAddress;
    int m_bodyHolders = 0;  // requests whose bodies hold memory
    std::unordered_map<std::string, int> m_openByAddress;
    std::unordered_map<std::string, qsizetype> m_answerHeldByAddress;
    std::unordered_map<std::string, qint64> m_answerFileHeldByAddress;
    bool m_stopping = false;  // under m_lock
    quint64 m_becameIdle = 0;  // connections that became idle after an answer; under m_lock
    std::unordered_map<Exchange*, MHD_Connection*> m_handedOver;
    // The engine repeats itself under load: a message is passed on once a second at most.
    std::mutex m_messageLock;
    char m_lastEngineMessage[512] = {};
    qint64 m_lastEngineMessageAt = 0;  // under m_messageLock
};
