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
// network needs: a connection that stays idle longer than `idleTimeoutMs` is closed; a request
// whose head and body have not all arrived `requestTimeoutMs` after its first byte is refused
// (408); at most `maxConnections` are kept: a new one closes the one idle longest among those
// with nothing to answer (no unread bytes, no answer still going out), and is itself refused
// (503) when every connection has something to answer; a request head or body over its limit is
// answered by `refuse` at once and the connection closed, without keeping the body. Requests
// are answered one at a time, in order, by `answer`, with the peer's address as their client.
class HttpListener : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int maxConnections = 128;
        int idleTimeoutMs = 30000;
        int requestTimeoutMs = 60000;
        qsizetype maxHeadBytes = 64 * 1024;
        qsizetype maxBodyBytes = 16 * 1024 * 1024;
    };
    using Answer = std::function<HttpAnswer(const HttpRequestReader::Request& request)>;
    // The answer to a request refused before it was read: its status (400, 408, 411, 413, 431
    // or 503).
    using Refusal = std::function<HttpAnswer(int status)>;

    HttpListener(const Limits& limits, Answer answer, Refusal refuse, QObject* parent = nullptr);
    ~HttpListener() override;

    // The port listened on, or 0.
    quint16 listen(const QHostAddress& address, quint16 port);
    // The connections kept, not counting new ones being turned away.
    int openConnections() const { return int(m_connections.size()); }

private:
    struct Connection;
    void accept();
    // A connection whose closing loses nothing: nothing unread, no answer still going out.
    Connection* longestIdleWithNothingToAnswer() const;
    void readFrom(Connection* connection);
    void refuseAndClose(Connection* connection, int status);
    void touch(Connection* connection);
    void close(Connection* connection);
    // Closes idle connections and refuses requests that took too long.
    void sweep();
    static QByteArray response(const HttpAnswer& answer, bool keepAlive);

    Limits m_limits;
    Answer m_answer;
    Refusal m_refuse;
    QTcpServer* m_server;
    QTimer* m_sweep;
    // Oldest activity first.
    std::list<Connection*> m_connections;
    // New connections refused because the server was full, until their refusal is out.
    std::list<Connection*> m_turnedAway;
};
