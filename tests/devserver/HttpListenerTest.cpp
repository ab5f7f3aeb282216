// The dev server's connections over real sockets, with small limits: a full server makes room
// for a new client, an idle connection is closed, an over-size body is refused unread.
#include "DevServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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
        server->log().setSink([](const QString&) {});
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

} // namespace
