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
    // From `source`, one of the loopback addresses (127.0.0.1 unless given).
    explicit RawHttpClient(quint16 port, quint32 source = INADDR_LOOPBACK)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (source != INADDR_LOOPBACK) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(source);
            ::bind(m_fd, reinterpret_cast<const sockaddr*>(&from), sizeof from);
        }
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
    // Sends what the kernel takes now; the rest goes with the next calls to `send` or `receive`.
    void send(const QByteArray& bytes)
    {
        m_unsent += bytes;
        while (m_fd >= 0 && !m_unsent.isEmpty()) {
            const ssize_t sent = ::send(m_fd, m_unsent.constData(), size_t(m_unsent.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent <= 0)
                break;
            m_unsent.remove(0, sent);
        }
    }
    bool allSent() const { return m_unsent.isEmpty(); }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Takes in what has arrived; true once the server closed (or reset) the connection.
    bool receive()
    {
        send({});
        char buffer[65536];
        while (m_fd >= 0 && !m_closed) {
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                m_received.append(buffer, got);
                m_everything.append(buffer, got);
                continue;
            }
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                m_closed = true;
            break;
        }
        takeWholeAnswers();
        return m_closed;
    }
    // The whole answers received so far, in order: each status line and body.
    const QList<QPair<QByteArray, QByteArray>>& answers() const { return m_answers; }
    bool answered() const { return !m_answers.isEmpty(); }
    bool closed() const { return m_closed; }
    // Every byte received, as it came (for answers whose heads announce no body, as to a HEAD).
    const QByteArray& everything() const { return m_everything; }
    // The first status line received, or empty.
    QByteArray status() const { return m_answers.isEmpty() ? m_received.left(m_received.indexOf("\r\n")) : m_answers.first().first; }

private:
    // Moves each whole answer out of what was received, each looked at once.
    void takeWholeAnswers()
    {
        while (true) {
            const qsizetype headEnd = m_received.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QByteArray head = m_received.left(headEnd).toLower();
            const qsizetype field = head.indexOf("content-length:");
            const qsizetype length =
                field < 0 ? 0 : head.mid(field + 15, head.indexOf("\r\n", field) - field - 15).trimmed().toLongLong();
            if (m_received.size() < headEnd + 4 + length)
                return;
            m_answers.append({m_received.left(m_received.indexOf("\r\n")), m_received.mid(headEnd + 4, length)});
            m_received.remove(0, headEnd + 4 + length);
        }
    }

    int m_fd = -1;
    bool m_connected = false;
    bool m_closed = false;
    QByteArray m_unsent;
    QByteArray m_received;  // what came after the last whole answer
    QByteArray m_everything;
    QList<QPair<QByteArray, QByteArray>> m_answers;
};
