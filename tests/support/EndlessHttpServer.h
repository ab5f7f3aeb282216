#pragma once

#include <QByteArrayList>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>

// A server that never ends its answers: every request gets "200 OK" and a chunked body without
// end, sent from a thread of its own so that it sends whatever its client does. A request whose
// path starts with "/moved" is first sent on, by a 302 that closes its connection, to the same
// path without that prefix; one starting with "/stay" likewise, by a 302 that keeps it open. A
// request whose path starts with "/short" gets a whole small answer ("{}") on a connection kept
// open, as an honest server's, so that the next request on it can be answered without end.
//
// Flooding, a 64 kB chunk goes whenever less than a megabyte waits in the socket; at a steady
// pace, one every 20 ms (3.2 MB/s); dripping, a one-byte chunk every 250 ms. Each answer stops
// (and stays open, silent) once `mostPerAnswer` bytes went: enough to show a client that does not
// hold the server back, without taking a machine's memory when that client is at fault.
class EndlessHttpServer : public QThread
{
public:
    enum class Pace { Flood, Steady, Drip };

    // Port 0 takes a free one.
    explicit EndlessHttpServer(quint16 port = 0, Pace pace = Pace::Flood, qint64 mostPerAnswer = qint64(1) << 40);
    ~EndlessHttpServer() override;

    // Waits until it listens; false when it could not.
    bool listening();
    quint16 port() const { return m_port; }
    QString url(const QString& path) const;
    void setPace(Pace pace) { m_pace = int(pace); }
    void stop();

    // Bytes of answers sent so far, all connections together.
    qint64 sent() const { return m_sent; }
    // The requests whose endless answers began, by path.
    int answered(const QByteArray& path);
    // Connections the client opened, and those it closed.
    int accepted() const { return m_accepted; }
    int closed() const { return m_closed; }

protected:
    void run() override;

private:
    class Connection;

    std::atomic<quint16> m_port;
    std::atomic<int> m_pace;
    const qint64 m_mostPerAnswer;
    std::atomic<int> m_state{0};  // 1 listening, 2 could not
    std::atomic<qint64> m_sent{0};
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_closed{0};
    QMutex m_mutex;
    QByteArrayList m_paths;
};
