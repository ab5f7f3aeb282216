#pragma once

#include "HttpRequestReader.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>

#include <deque>
#include <functional>
#include <list>
#include <vector>

class ListeningSocket;
class QTimer;

// What the listener answers to a request: status, content type and body.
struct HttpAnswer
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
};

// The dev server's HTTP/1.1 connections over plain TCP, with the limits a server open to a
// network needs.
//
// Places: at most `maxConnections` connections are served. A newcomer past that waits in line,
// unread, and the line is let in in the order it came; one that waits `admissionWaitMs` is
// refused (503). Past a line as long again, newcomers wait in the system's queue; so do they
// while the process has no file descriptor left.
//
// Pace: a request must arrive at an honest pace: its head whole within `windowMs` of its first
// byte (a connection's first request: of the connection's arrival), then its body at no less
// than `minBytesPerSecond` over every `windowMs`. One that falls behind is refused (408) and
// closed. While others wait (newcomers for a place, or bodies for memory) the same holds over
// `pressedWindowMs`, and a place is made by closing a connection with nothing to do, quiet for
// `spareAfterMs`, of the address that holds the most places first. A request that keeps the pace,
// and an answer being made or written, keep their connection's place, whoever waits. A
// connection with nothing to do is closed after `idleTimeoutMs`.
//
// Memory: a body over `kSmallBodyBytes` is read only once the whole of it fits within
// `bodyMemoryBytes` beside the other large bodies being read or answered; until then it waits,
// in the order the bodies came, unread, and its pace is not counted. A head or body over its
// limit is answered by `refuse` at once and the connection closed, without keeping the body.
//
// Turns: each connection's requests are answered one at a time, in order, by `answer`, with the
// peer's address as their client; connections with a whole request take turns, one request each.
// A connection's next request is read only once less than `maxUnsentBytes` of the answers before
// it wait for the client to take them.
class HttpListener : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int maxConnections = 2048;
        int idleTimeoutMs = 30000;
        int spareAfterMs = 500;
        int admissionWaitMs = 5000;
        qint64 minBytesPerSecond = 1024;
        int windowMs = 10000;
        int pressedWindowMs = 2000;
        qsizetype maxHeadBytes = 64 * 1024;
        qsizetype maxBodyBytes = 16 * 1024 * 1024;
        qsizetype bodyMemoryBytes = 64 * 1024 * 1024;
        qsizetype maxUnsentBytes = 1024 * 1024;
    };
    // A body up to this size is read at once, without waiting for memory.
    static constexpr qsizetype kSmallBodyBytes = 16 * 1024;

    // Hands the answer to a request back; it may be called later, from the event loop.
    using Deliver = std::function<void(const HttpAnswer& answer)>;
    using Answer = std::function<void(const HttpRequestReader::Request& request, const Deliver& deliver)>;
    // The answer to a request refused before it was read: its status (400, 408, 411, 413, 431
    // or 503).
    using Refusal = std::function<HttpAnswer(int status)>;

    HttpListener(const Limits& limits, Answer answer, Refusal refuse, QObject* parent = nullptr);
    ~HttpListener() override;

    // A smaller body limit for some requests, asked with the request's target once its head is
    // read.
    void setBodyLimit(HttpRequestReader::BodyLimit limit) { m_bodyLimit = std::move(limit); }

    // The port listened on, or 0.
    quint16 listen(const QHostAddress& address, quint16 port);
    // The connections served, not counting newcomers waiting or being turned away.
    int openConnections() const { return int(m_connections.size()); }
    int waitingConnections() const { return int(m_waiting.size()); }
    // Requests taken whose answers are still being made.
    int answersBeingMade() const;
    // Answer bytes written and not yet taken by the clients, over every connection served.
    qsizetype unsentBytes() const;
    // Memory given to large bodies being read or answered, and the bodies waiting for it.
    qsizetype bodyMemoryHeld() const { return m_bodyMemoryHeld; }
    int bodiesWaitingForMemory() const { return int(m_memoryLine.size()); }
    const ListeningSocket& listeningSocket() const { return *m_listening; }

private:
    struct Connection;
    void accept(qintptr descriptor);
    // Newcomers in line take the places there are, or that can be made, in order.
    void admitWaiting();
    void admit(Connection* connection);
    // The served connections that may give their places away, those to go first first: nothing
    // to do and quiet for a while.
    std::vector<Connection*> spareConnections() const;
    bool pressed() const;
    void readFrom(Connection* connection);
    // Whether the server holds the connection's reading back (so its pace does not run).
    bool heldBack(const Connection* connection) const;
    void runPace(Connection* connection);
    // Gives the connection's large body its memory now, or puts it in line for it; whether given.
    bool reserveBody(Connection* connection);
    void giveBodyMemory(Connection* connection);
    void releaseBody(Connection* connection);
    void grantWaitingBodies();
    void queueTurn(Connection* connection);
    void takeTurn();
    void queueNextTurn();
    void answerNext(Connection* connection);
    void deliver(Connection* connection, const HttpAnswer& answer, bool keepAlive);
    void refuseAndClose(Connection* connection, int status);
    void touch(Connection* connection);
    void moveTo(Connection* connection, std::list<Connection*>* list);
    void close(Connection* connection);
    void updateAccepting();
    // Closes idle connections and refuses requests that fell behind their pace.
    void sweep();
    static QByteArray headOf(const HttpAnswer& answer, bool keepAlive);
    void write(Connection* connection, const HttpAnswer& answer, bool keepAlive);

    Limits m_limits;
    Answer m_answer;
    Refusal m_refuse;
    HttpRequestReader::BodyLimit m_bodyLimit;
    QByteArray m_busyRefusal;
    ListeningSocket* m_listening;
    QTimer* m_sweep;
    QTimer* m_admission;
    // Served.
    std::list<Connection*> m_connections;
    QHash<QString, int> m_placesByAddress;
    // Newcomers past the limit, oldest first; nothing is read from them yet.
    std::list<Connection*> m_waiting;
    // Refused: their refusal goes out, what still arrives is dropped, then they are closed.
    std::list<Connection*> m_closing;
    // Connections with a whole request (or a refusal) waiting for their turn, in order.
    std::deque<Connection*> m_turns;
    bool m_turnQueued = false;
    bool m_turnRunning = false;
    qsizetype m_bodyMemoryHeld = 0;
    std::deque<Connection*> m_memoryLine;
};
