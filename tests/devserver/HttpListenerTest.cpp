// The dev server's connections over real sockets, with small limits: a full server makes room
// for a new client without dropping a request it holds, and every client of a crowd gets its
// answer or a 503; an idle connection is closed, a request that trickles in is cut off, an
// over-size body is refused unread, a client that does not read holds its own answers back.
#include "DevServer.h"
#include "DevServerDatabase.h"
#include "RawHttpClient.h"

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
#include <sys/resource.h>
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
    limits.spareAfterMs = 100;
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

using RawClient = RawHttpClient;

TEST_F(HttpListenerTest, AFullServerAnswersEveryRequestItHoldsAndTurnsANewcomerAwayOnlyThen)
{
    const QByteArray request = "GET /api/v5/nothing.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const struct {
        const char* name;
        int holdingRequests;  // the first connections, each with a whole request not yet read
        int silent;           // then connections that sent nothing
        int spareAfterMs;
        QByteArray newcomer;  // what the one over the limit gets
    } cases[] = {
        {"no connection is quiet long enough to give way", 3, 0, 60000, "HTTP/1.1 503 Service Unavailable"},
        {"a silent connection makes room", 0, 1, 100, "HTTP/1.1 404 Not Found"},
        {"the silent one goes, not the older ones with requests", 2, 1, 100, "HTTP/1.1 404 Not Found"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        HttpListener::Limits limits;
        limits.maxConnections = 3;
        limits.spareAfterMs = sample.spareAfterMs;
        limits.admissionWaitMs = 300;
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

// Raises this process's open-file limit to at least `wanted`, as far as it may; whether it did.
bool allowOpenFiles(rlim_t wanted)
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur >= wanted)
        return true;
    limit.rlim_cur = std::min(wanted, limit.rlim_max);
    return setrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= wanted;
}

TEST_F(HttpListenerTest, EveryClientOfACrowdGetsItsAnswerOrA503)
{
    const struct {
        const char* name;
        int clients;
        bool closeWhenAnswered;  // or keep the connection open, as a browser would
    } cases[] = {
        {"200 clients that keep their connections", 200, false},
        {"200 clients that leave when answered", 200, true},
        {"1000 clients that keep their connections", 1000, false},
        {"1000 clients that leave when answered", 1000, true},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        // Both ends of every connection are in this process.
        if (!allowOpenFiles(rlim_t(2 * sample.clients + 256)))
            GTEST_SKIP() << "this system allows too few open files for " << sample.clients << " clients";
        start(HttpListener::Limits());
        // Everyone connects and sends before the server reads anything.
        std::vector<std::unique_ptr<RawClient>> crowd;
        for (int i = 0; i < sample.clients; ++i) {
            crowd.push_back(std::make_unique<RawClient>(port));
            ASSERT_TRUE(crowd.back()->connected()) << "client " << i;
            crowd.back()->send(versionCheck());
        }
        EXPECT_TRUE(QTest::qWaitFor([&] {
            bool allDone = true;
            for (auto& client : crowd) {
                const bool closed = client->receive();
                const bool answered = client->answered();
                if (answered && sample.closeWhenAnswered)
                    client->close();
                allDone = allDone && (answered || closed);
            }
            return allDone;
        }, 30000));
        int served = 0;
        for (int i = 0; i < sample.clients; ++i) {
            const QByteArray status = crowd[size_t(i)]->status();
            EXPECT_TRUE(status == "HTTP/1.1 404 Not Found" || status == "HTTP/1.1 503 Service Unavailable")
                << "client " << i << " got \"" << status.toStdString() << "\"";
            served += status == "HTTP/1.1 404 Not Found";
        }
        EXPECT_GE(served, HttpListener::Limits().maxConnections);
        crowd.clear();
        server.reset();
    }
}

TEST_F(HttpListenerTest, ABurstOfHalfSentHeadsCutsNoLegitimateRequest)
{
    const QByteArray halfHead = "POST /api/v5/users/sign_in.json HTTP/1.1\r\nContent-Len";
    const struct {
        const char* name;
        bool sendsFirst;  // the legitimate client's request is there before the burst
    } cases[] = {
        {"its request still on the way", false},
        {"its request already read", true},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        HttpListener::Limits limits;
        limits.maxConnections = 4;
        start(limits);
        RawClient legitimate(port);
        ASSERT_TRUE(legitimate.connected());
        if (sample.sendsFirst)
            legitimate.send(versionCheck());
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->openConnections() == 1; }, 5000));
        std::vector<std::unique_ptr<RawClient>> burst;
        for (int i = 0; i < 40; ++i) {
            burst.push_back(std::make_unique<RawClient>(port));
            burst.back()->send(halfHead);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->openConnections() == limits.maxConnections; }, 5000));
        if (!sample.sendsFirst)
            legitimate.send(versionCheck());
        EXPECT_TRUE(QTest::qWaitFor([&] { return legitimate.receive() || legitimate.answered(); }, 5000));
        legitimate.receive();
        ASSERT_FALSE(legitimate.answers().isEmpty()) << "the connection was cut";
        EXPECT_EQ(legitimate.answers().first().first, "HTTP/1.1 404 Not Found");
        // None of the burst was taken for a request.
        EXPECT_TRUE(logLines.filter(QStringLiteral("sign_in.json")).isEmpty());
        burst.clear();
        server.reset();
    }
}

TEST_F(HttpListenerTest, AConnectionWhoseAnswerIsBeingMadeKeepsItsPlaceWhileOthersAreServed)
{
    HttpListener::Limits limits;
    limits.maxConnections = 2;
    limits.spareAfterMs = 0;  // anything quiet gives way at once
    limits.admissionWaitMs = 60000;
    start(limits);
    // A stored password that takes a long time to check, so the check is still running while
    // the others come.
    QString error;
    ASSERT_EQ(server->answer("POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
                             "login=13800000001&password=secret1")
                  .code(),
              ApiReply::Success);
    DevServerDatabase side(folder.path());
    ASSERT_TRUE(side.open(&error));
    ASSERT_TRUE(side.execute(QStringLiteral("UPDATE users SET password_hash = ? WHERE login = '13800000001'"),
                             {QStringLiteral("pbkdf2-sha256$2000000$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaA==")}));

    const QByteArray signIn = "login=13800000001&password=secret1";
    RawClient signingIn(port);
    signingIn.send("POST /api/v5/users/sign_in.json HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                   "Content-Length: " + QByteArray::number(signIn.size()) + "\r\n\r\n" + signIn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->answersBeingMade() == 1; }, 5000));
    RawClient other(port);
    other.send(versionCheck());
    RawClient newcomer(port);
    newcomer.send(versionCheck());
    // The others come and go while the check runs; the one signing in keeps its place.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        other.receive();
        newcomer.receive();
        return other.answered() && newcomer.answered();
    }, 20000));
    signingIn.receive();
    EXPECT_FALSE(signingIn.answered()) << "the check ran on the thread that answers";
    EXPECT_EQ(other.status(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(newcomer.status(), "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(QTest::qWaitFor([&] {
        signingIn.receive();
        return signingIn.answered();
    }, 60000));
    ASSERT_EQ(signingIn.answers().size(), 1);
    EXPECT_EQ(envelopeCode(signingIn.answers().first().second), 50000) << "the wrong stored hash refuses";
}

TEST_F(HttpListenerTest, AClientThatDoesNotReadHoldsItsNextAnswersBackAndGetsThemAllInOrder)
{
    HttpListener::Limits limits;
    limits.maxUnsentBytes = 1024 * 1024;
    start(limits);
    const qsizetype size = 4 * 1024 * 1024;
    QStringList keys;
    for (char mark : {'a', 'b', 'c'})
        keys << server->context().files.store(QByteArray(size, mark), "application/octet-stream", QStringLiteral("big/"));
    const int asked = 30;
    QByteArray pipelined;
    for (int i = 0; i < asked; ++i)
        pipelined += "GET /files/" + keys.at(i % 3).toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    RawClient client(port);
    client.send(pipelined);
    const auto answeredSoFar = [&] { return logLines.filter(QStringLiteral("GET /files/")).size(); };
    // The server stops once an answer waits for the client, not after all thirty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->unsentBytes() > limits.maxUnsentBytes; }, 10000));
    EXPECT_LT(answeredSoFar(), asked);
    EXPECT_LE(server->listener()->unsentBytes(), limits.maxUnsentBytes + size + 1024);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        client.receive();
        return client.answers().size() == asked;
    }, 30000));
    const auto answers = client.answers();
    ASSERT_EQ(answers.size(), asked);
    for (int i = 0; i < asked; ++i) {
        EXPECT_EQ(answers.at(i).first, "HTTP/1.1 200 OK") << i;
        EXPECT_EQ(answers.at(i).second.size(), size) << i;
        EXPECT_EQ(answers.at(i).second.front(), "abc"[i % 3]) << i;
    }
}

TEST_F(HttpListenerTest, ARouteWithASmallerBodyLimitRefusesALargerBodyBeforeItIsSent)
{
    start(HttpListener::Limits());
    const struct {
        const char* name;
        QByteArray path;
        qsizetype length;
    } cases[] = {
        {"feedback past its page's text", "/api/v5/feedbacks", 100 * 1024},
        {"an upload of more rows than any phone keeps", "/api/v5/measurements/synchronize.json", 5 * 1024 * 1024},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        RawClient client(port);
        // The head alone: the answer comes without a byte of the body.
        client.send("POST " + sample.path + " HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                    "Content-Length: " + QByteArray::number(sample.length) + "\r\n\r\n");
        EXPECT_TRUE(QTest::qWaitFor([&] {
            client.receive();
            return client.answered();
        }, 5000));
        EXPECT_EQ(client.status(), "HTTP/1.1 413 Payload Too Large");
        EXPECT_EQ(envelopeCode(client.answers().value(0).second), 40002);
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
