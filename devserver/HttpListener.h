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
// network needs: a connection that stays idle longer than `idleTimeoutMs` is closed, at most
// `maxConnections` are kept (a new one closes the one idle longest), and a request head or body
// over its limit is answered by `refuse` at once and the connection closed, without keeping the
// body. Requests are answered one at a time, in order, by `answer`.
class HttpListener : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int maxConnections = 128;
        int idleTimeoutMs = 30000;
        qsizetype maxHeadBytes = 64 * 1024;
        qsizetype maxBodyBytes = 16 * 1024 * 1024;
    };
    using Answer = std::function<HttpAnswer(const HttpRequestReader::Request& request)>;
    // The answer to a request refused before it was read: its status (400, 411, 413 or 431).
    using Refusal = std::function<HttpAnswer(int status)>;

    HttpListener(const Limits& limits, Answer answer, Refusal refuse, QObject* parent = nullptr);
    ~HttpListener() override;

    // The port listened on, or 0.
    quint16 listen(const QHostAddress& address, quint16 port);
    int openConnections() const { return int(m_connections.size()); }

private:
    struct Connection;
    void accept();
    void readFrom(Connection* connection);
    void refuseAndClose(Connection* connection, int status);
    void touch(Connection* connection);
    void close(Connection* connection);
    void closeIdle();
    static QByteArray response(const HttpAnswer& answer, bool keepAlive);

    Limits m_limits;
    Answer m_answer;
    Refusal m_refuse;
    QTcpServer* m_server;
    QTimer* m_sweep;
    // Oldest activity first.
    std::list<Connection*> m_connections;
};
