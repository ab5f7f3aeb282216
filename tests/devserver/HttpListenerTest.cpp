// The dev server's connections over real sockets, with small limits: a full server makes room
// for a new client without dropping a request it holds, an idle connection is closed, a request
// that trickles in is cut off, an over-size body is refused unread.
#include "DevServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

class HttpListenerTest : public ::testing::Test
{
public:
    void start(const HttpListener::Limits& limits)
    {
        ASSERT_TRUE(folder.isValid());
        server = std::make_unique<DevServer>(folder.path());
        server->log().setSink([this](const QString& line) { logLines << line; });
        QString error;
        port = server->start(0, &error, limits);
        ASSERT_NE(port, 0) << error.toStdString();
    }

    std::unique_ptr<QTcpSocket> connected()
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), port);
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::ConnectedState; }, 5000));
        return socket;
    }

    // Sends `bytes` and waits for one whole answer: its status line and body.
    static std::pair<QByteArray, QByteArray> exchange(QTcpSocket& socket, const QByteArray& bytes)
    {
        socket.write(bytes);
        QByteArray received;
        qsizetype headEnd = -1;
        qsizetype length = 0;
        // A reply cut short shows as an empty or short result to the caller's checks.
        (void)QTest::qWaitFor([&] {
            received += socket.readAll();
            headEnd = received.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return false;
            const QByteArray head = received.left(headEnd).toLower();
            const qsizetype at = head.indexOf("content-length:");
            length = at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
            return received.size() >= headEnd + 4 + length;
        }, 5000);
        if (headEnd < 0)
            return {};
        return {received.left(received.indexOf("\r\n")), received.mid(headEnd + 4, length)};
    }

    static int envelopeCode(const QByteArray& body)
    {
        return QJsonDocument::fromJson(body).object().value("status").toObject().value("code").toInt();
    }

    static QByteArray versionCheck()
    {
        return "GET /api/v5/nothing.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }

    QTemporaryDir folder;
    std::unique_ptr<DevServer> server;
    quint16 port = 0;
    QStringList logLines;
};

TEST_F(HttpListenerTest, AFullServerMakesRoomForANewClientByClosingTheLongestIdle)
{
    HttpListener::Limits limits;
    limits.maxConnections = 3;
    start(limits);
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 3; ++i)
        idle.push_back(connected());
    auto client = connected();
    const auto [status, body] = exchange(*client, versionCheck());
    EXPECT_EQ(status, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(envelopeCode(body), 40004);
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.front()->state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(idle.back()->state(), QAbstractSocket::ConnectedState);
    // The client's connection stays open for its next request.
    EXPECT_EQ(exchange(*client, versionCheck()).first, "HTTP/1.1 404 Not Found");
}

TEST_F(HttpListenerTest, AnIdleConnectionIsClosed)
{
    HttpListener::Limits limits;
    limits.idleTimeoutMs = 200;
    start(limits);
    auto answered = connected();
    EXPECT_EQ(exchange(*answered, versionCheck()).first, "HTTP/1.1 404 Not Found");
    auto silent = connected();
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent->state() == QAbstractSocket::UnconnectedState; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered->state() == QAbstractSocket::UnconnectedState; }, 10000));
}

TEST_F(HttpListenerTest, OverSizeRequestsGetTheEnvelopesRefusalAndTheConnectionEnds)
{
    HttpListener::Limits limits;
    limits.maxBodyBytes = 1000;
    limits.maxHeadBytes = 512;
    start(limits);
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray status;
    } cases[] = {
        {"a body over the limit",
         "POST /api/v5/users/sign_up.json HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: 5000\r\n\r\nlogin=1&password=" + QByteArray(2000, 'x'),
         "HTTP/1.1 413 Payload Too Large"},
        {"a head over the limit", "GET /api/v5/" + QByteArray(600, 'a'), "HTTP/1.1 431 Request Header Fields Too Large"},
        {"a chunked body", "POST /upload HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         "HTTP/1.1 411 Length Required"},
        {"not HTTP", "\x16\x03\x01\x02\x01\r\n\r\n", "HTTP/1.1 400 Bad Request"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto socket = connected();
        const auto [status, body] = exchange(*socket, c.bytes);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(envelopeCode(body), 40002);
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, 10000));
    }
    // Nothing of it was taken for a sign-up.
    auto socket = connected();
    const QByteArray signIn = "login=1&password=" + QByteArray(10, 'x');
    const auto [status, body] = exchange(*socket, "POST /api/v5/users/sign_in.json HTTP/1.1\r\n"
                                                  "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                                                  + QByteArray::number(signIn.size()) + "\r\n\r\n" + signIn);
    EXPECT_EQ(envelopeCode(body), 50000) << body.toStdString();
}

// A client on a plain socket, which connects and sends while the server's thread does not run
// (the kernel completes the connection and keeps the bytes until the server reads them).
class RawClient
{
public:
    explicit RawClient(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(m_fd); }
    bool connected() const { return m_connected; }
    void send(const QByteArray& bytes) { ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL); }
    // Takes in what has arrived; true once the server closed the connection.
    bool receive()
    {
        char buffer[4096];
        while (true) {
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                m_received.append(buffer, got);
                continue;
            }
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                m_closed = true;
            return m_closed;
        }
    }
    bool answered() const
    {
        const qsizetype headEnd = m_received.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        const QByteArray head = m_received.left(headEnd).toLower();
        const qsizetype at = head.indexOf("content-length:");
        const qsizetype length = at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        return m_received.size() >= headEnd + 4 + length;
    }
    bool closed() const { return m_closed; }
    QByteArray status() const { return m_received.left(m_received.indexOf("\r\n")); }

private:
    int m_fd = -1;
    bool m_connected = false;
    bool m_closed = false;
    QByteArray m_received;
};

TEST_F(HttpListenerTest, AFullServerAnswersEveryRequestItHoldsAndTurnsANewcomerAwayOnlyThen)
{
    const QByteArray request = "GET /api/v5/nothing.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const struct {
        const char* name;
        int holdingRequests;  // the first connections, each with a whole request not yet read
        int silent;           // then connections that sent nothing
        QByteArray newcomer;  // what the one over the limit gets
    } cases[] = {
        {"every connection holds a request", 3, 0, "HTTP/1.1 503 Service Unavailable"},
        {"a silent connection makes room", 0, 1, "HTTP/1.1 404 Not Found"},
        {"the silent one goes, not the older ones with requests", 2, 1, "HTTP/1.1 404 Not Found"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        HttpListener::Limits limits;
        limits.maxConnections = 3;
        start(limits);
        // All of it happens before the server reads anything: it meets them at once.
        std::vector<std::unique_ptr<RawClient>> held;
        for (int i = 0; i < sample.holdingRequests + sample.silent; ++i) {
            held.push_back(std::make_unique<RawClient>(port));
            ASSERT_TRUE(held.back()->connected());
            if (i < sample.holdingRequests)
                held.back()->send(request);
        }
        for (int i = int(held.size()); i < limits.maxConnections; ++i) {
            // Room left over is taken by clients whose requests come later.
            held.push_back(std::make_unique<RawClient>(port));
            ASSERT_TRUE(held.back()->connected());
        }
        RawClient newcomer(port);
        ASSERT_TRUE(newcomer.connected());
        newcomer.send(request);

        EXPECT_TRUE(QTest::qWaitFor([&] {
            newcomer.receive();
            bool allAnswered = true;
            for (int i = 0; i < sample.holdingRequests; ++i) {
                held[size_t(i)]->receive();
                allAnswered = allAnswered && held[size_t(i)]->answered();
            }
            return allAnswered && newcomer.answered();
        }, 5000));
        for (int i = 0; i < sample.holdingRequests; ++i)
            EXPECT_EQ(held[size_t(i)]->status(), "HTTP/1.1 404 Not Found") << "connection " << i;
        EXPECT_EQ(newcomer.status(), sample.newcomer);
        if (sample.silent > 0) {
            RawClient& silent = *held[size_t(sample.holdingRequests)];
            EXPECT_TRUE(QTest::qWaitFor([&] { return silent.receive(); }, 5000)) << "the silent one was closed";
            EXPECT_TRUE(silent.status().isEmpty());
        }
        server.reset();
    }
}

TEST_F(HttpListenerTest, ARequestThatTricklesInIsCutOffWhenItsTimeIsUp)
{
    HttpListener::Limits limits;
    limits.requestTimeoutMs = 400;
    start(limits);
    const QByteArray head = "POST /api/v5/users/sign_in.json HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 2000\r\n\r\n";
    const struct {
        const char* name;
        QByteArray first;  // sent at once
        QByteArray drip;   // then one byte of it every 50 ms, more than the time allows
    } cases[] = {
        {"a body a byte at a time", head, QByteArray(2000, 'x')},
        {"a head a line at a time", "GET /api/v5/nothing.json HTTP/1.1\r\n", QByteArray(200, 'h')},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        RawClient slow(port);
        ASSERT_TRUE(slow.connected());
        slow.send(sample.first);
        QElapsedTimer dripping;
        dripping.start();
        qsizetype dripped = 0;
        // Meanwhile a quick client is answered as usual.
        RawClient quick(port);
        quick.send(versionCheck());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (dripping.elapsed() / 50 > dripped && dripped < sample.drip.size())
                slow.send(sample.drip.mid(dripped++, 1));
            quick.receive();
            slow.receive();
            return slow.answered() && quick.answered();
        }, 10000));
        EXPECT_EQ(quick.status(), "HTTP/1.1 404 Not Found");
        EXPECT_EQ(slow.status(), "HTTP/1.1 408 Request Timeout");
        EXPECT_LT(dripped, sample.drip.size()) << "cut off before it was all sent";
        EXPECT_TRUE(QTest::qWaitFor([&] { return slow.receive(); }, 5000)) << "and closed";
    }
    // Nothing of the trickled sign-in was taken.
    EXPECT_TRUE(logLines.filter(QStringLiteral("sign_in.json")).isEmpty());
    EXPECT_EQ(logLines.filter(QStringLiteral("HTTP 408")).size(), 2);
}

} // namespace
