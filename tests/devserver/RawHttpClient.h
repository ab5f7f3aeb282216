#pragma once

#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A client on a plain socket, which connects and sends while the server's thread does not run
// (the kernel completes the connection and keeps the bytes until the server reads them).
class RawHttpClient
{
public:
    explicit RawHttpClient(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawHttpClient() { close(); }
    RawHttpClient(const RawHttpClient&) = delete;
    RawHttpClient& operator=(const RawHttpClient&) = delete;

    bool connected() const { return m_connected; }
    void send(const QByteArray& bytes) { ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL); }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Takes in what has arrived; true once the server closed (or reset) the connection.
    bool receive()
    {
        char buffer[65536];
        while (m_fd >= 0 && !m_closed) {
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                m_received.append(buffer, got);
                continue;
            }
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                m_closed = true;
            break;
        }
        return m_closed;
    }
    // The whole answers received so far, in order: each status line and body.
    QList<QPair<QByteArray, QByteArray>> answers() const
    {
        QList<QPair<QByteArray, QByteArray>> whole;
        qsizetype at = 0;
        while (true) {
            const qsizetype headEnd = m_received.indexOf("\r\n\r\n", at);
            if (headEnd < 0)
                return whole;
            const QByteArray head = m_received.mid(at, headEnd - at).toLower();
            const qsizetype field = head.indexOf("content-length:");
            const qsizetype length =
                field < 0 ? 0 : head.mid(field + 15, head.indexOf("\r\n", field) - field - 15).trimmed().toLongLong();
            if (m_received.size() < headEnd + 4 + length)
                return whole;
            whole.append({m_received.mid(at, m_received.indexOf("\r\n", at) - at), m_received.mid(headEnd + 4, length)});
            at = headEnd + 4 + length;
        }
    }
    bool answered() const { return !answers().isEmpty(); }
    bool closed() const { return m_closed; }
    QByteArray status() const { return m_received.left(m_received.indexOf("\r\n")); }
    qsizetype receivedBytes() const { return m_received.size(); }

private:
    int m_fd = -1;
    bool m_connected = false;
    bool m_closed = false;
    QByteArray m_received;
};
