#include "support/EndlessHttpServer.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {
const QByteArray kMovedPrefix = "/moved";
const QByteArray kStayPrefix = "/stay";
const QByteArray kShortPrefix = "/short";
}

// One client's connection, living on the server's thread: reads requests and answers them in
// turn, until one is answered without end; a request that comes after that is read and dropped.
class EndlessHttpServer::Connection : public QObject
{
public:
    Connection(EndlessHttpServer* server, QTcpSocket* socket) : QObject(socket), m_server(server), m_socket(socket)
    {
        ++m_server->m_accepted;
        connect(socket, &QTcpSocket::readyRead, this, [this] { readHead(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            ++m_server->m_closed;
            m_socket->deleteLater();
        });
        connect(&m_pump, &QTimer::timeout, this, [this] { pump(); });
    }

private:
    void readHead()
    {
        const QByteArray arrived = m_socket->readAll();
        if (m_pump.isActive())
            return;
        m_head += arrived;
        while (!m_pump.isActive() && answerNext()) {
        }
    }

    // Answers the first whole request in m_head; false while none is whole yet.
    bool answerNext()
    {
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QByteArray head = m_head.left(end).toLower();
        const QByteArray path = m_head.left(end).split(' ').value(1).split('?').first();
        const qsizetype lengthAt = head.indexOf("\r\ncontent-length:");
        const qsizetype length = lengthAt < 0 ? 0 : head.mid(lengthAt + 17).split('\r').first().trimmed().toLongLong();
        if (m_head.size() < end + 4 + length)
            return false;  // the rest of the body is still to come
        m_head.remove(0, end + 4 + length);
        if (path.startsWith(kMovedPrefix)) {
            m_socket->write("HTTP/1.1 302 Found\r\nLocation: " + path.mid(kMovedPrefix.size())
                            + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            m_socket->disconnectFromHost();
            return false;
        }
        if (path.startsWith(kStayPrefix)) {
            m_socket->write("HTTP/1.1 302 Found\r\nLocation: " + path.mid(kStayPrefix.size())
                            + "\r\nContent-Length: 0\r\n\r\n");
            return true;
        }
        if (path.startsWith(kShortPrefix)) {
            m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
            return true;
        }
        {
            QMutexLocker lock(&m_server->m_mutex);
            m_server->m_paths.append(path);
        }
        m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
        m_pump.start(0);
        return false;
    }

    void pump()
    {
        const auto pace = Pace(m_server->m_pace.load());
        m_pump.setInterval(pace == Pace::Flood ? 0 : pace == Pace::Steady ? 20 : 250);
        if (m_socket->state() != QAbstractSocket::ConnectedState || m_sent >= m_server->m_mostPerAnswer)
            return;
        if (m_socket->bytesToWrite() > (pace == Pace::Flood ? 1 << 20 : 0))
            return;
        static const QByteArray chunk = "10000\r\n" + QByteArray(0x10000, ' ') + "\r\n";
        static const QByteArray drop = "1\r\n \r\n";
        const QByteArray& piece = pace == Pace::Drip ? drop : chunk;
        m_socket->write(piece);
        m_sent += piece.size();
        m_server->m_sent += piece.size();
    }

    EndlessHttpServer* m_server;
    QTcpSocket* m_socket;
    QByteArray m_head;
    QTimer m_pump;
    qint64 m_sent = 0;
};

EndlessHttpServer::EndlessHttpServer(quint16 port, Pace pace, qint64 mostPerAnswer)
    : m_port(port), m_pace(int(pace)), m_mostPerAnswer(mostPerAnswer)
{
}

EndlessHttpServer::~EndlessHttpServer()
{
    stop();
}

bool EndlessHttpServer::listening()
{
    if (!isRunning() && m_state == 0)
        start();
    return QTest::qWaitFor([this] { return m_state != 0; }, 5000) && m_state == 1;
}

QString EndlessHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port.load()).arg(path);
}

void EndlessHttpServer::stop()
{
    quit();
    wait();
}

int EndlessHttpServer::answered(const QByteArray& path)
{
    QMutexLocker lock(&m_mutex);
    return int(std::count(m_paths.cbegin(), m_paths.cend(), path));
}

void EndlessHttpServer::run()
{
    QTcpServer listener;
    if (!listener.listen(QHostAddress::LocalHost, m_port)) {
        m_state = 2;
        return;
    }
    m_port = listener.serverPort();
    QObject::connect(&listener, &QTcpServer::newConnection, &listener, [this, &listener] {
        while (QTcpSocket* socket = listener.nextPendingConnection())
            new Connection(this, socket);
    });
    m_state = 1;
    exec();
}
