#pragma once

#include "HttpRequestReader.h"

#include <QHostAddress>
#include <QObject>

#include <functional>
#include <list>

class QTcpServer;
class QTcpSocket;
class QTimer;

// What the listener answers to a request: status, content type and body.
struct HttpAnswer
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
};

// The dev server's HTTP/1.1 connections over plain TCP, with the limits a server open to a
// network needs. A request that has arrived is always answered: a connection with a request
// being read, answered or written is never closed to make room. At most `maxConnections` are
// served; a newcomer past that takes the place of a connection quiet for `spareAfterMs` with
// nothing to answer, or waits up to `admissionWaitMs` for a place (as many wait as are served;
// one that sends nothing, no longer than a quiet connection keeps its place) and is then refused
// (503).
// A connection idle longer than `idleTimeoutMs` is closed; a request whose head and body have
// not all arrived `requestTimeoutMs` after its first byte is refused (408); a request head or
// body over its limit is answered by `refuse` at once and the connection closed, without keeping
// the body. A connection's requests are answered one at a time, in order, by `answer`, with the
// peer's address as their client; the next is read only once less than `maxUnsentBytes` of the
// answers before it wait for the client to take them.
class HttpListener : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int maxConnections = 128;
        int idleTimeoutMs = 30000;
        int requestTimeoutMs = 60000;
        int spareAfterMs = 500;
        int admissionWaitMs = 2000;
        qsizetype maxHeadBytes = 64 * 1024;
        qsizetype maxBodyBytes = 16 * 1024 * 1024;
        qsizetype maxUnsentBytes = 1024 * 1024;
    };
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

private:
    struct Connection;
    void accept();
    // A served connection that may give its place away: quiet for a while, nothing arrived
    // unread, no answer being made or going out.
    Connection* spareConnection() const;
    static bool hasArrived(const Connection* connection);
    bool hasWholeHead(Connection* connection) const;
    void admit(Connection* connection);
    void admitWaiting();
    void readFrom(Connection* connection);
    void serve(Connection* connection);
    void answerNext(Connection* connection);
    void deliver(Connection* connection, const HttpAnswer& answer, bool keepAlive);
    void refuseAndClose(Connection* connection, int status);
    void touch(Connection* connection);
    void moveTo(Connection* connection, std::list<Connection*>& list);
    void close(Connection* connection);
    // Closes idle connections and refuses requests that took too long.
    void sweep();
    static QByteArray response(const HttpAnswer& answer, bool keepAlive);

    Limits m_limits;
    Answer m_answer;
    Refusal m_refuse;
    HttpRequestReader::BodyLimit m_bodyLimit;
    QByteArray m_busyRefusal;
    QTcpServer* m_server;
    QTimer* m_sweep;
    QTimer* m_admission;
    // Served, oldest activity first.
    std::list<Connection*> m_connections;
    // Newcomers past the limit, oldest first; nothing is read from them yet.
    std::list<Connection*> m_waiting;
    // Newcomers refused because the server was full, until their refusal is out.
    std::list<Connection*> m_turnedAway;
};
