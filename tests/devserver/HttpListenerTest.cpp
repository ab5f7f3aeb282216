// The dev server's connections over real sockets, with small limits: a full server makes room
// for a new client without dropping a request it holds or one that comes at an honest pace, lets
// newcomers in in the order they came and every client of a crowd gets its answer; while others
// wait a request that lags gives way; an idle connection is closed, a request that trickles in is
// cut off, an over-size body is refused unread, a large body waits for memory (and the ones
// behind one that leaves go in as they fit), a pipeline takes turns with other clients, a client
// that does not read holds its own answers back.
#include "DevServer.h"
#include "DevServerDatabase.h"
#include "ListeningSocket.h"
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
#include <thread>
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::ConnectedState; }, 30000));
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
        }, 30000);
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

    // A request the server answers 404, named in its log line by `path`.
    static QByteArray ask(const QByteArray& path)
    {
        return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }

    // A server with a megabyte for large bodies, which judges no pace.
    HttpListener::Limits startWithAMegabyteForBodies()
    {
        HttpListener::Limits limits;
        limits.maxBodyBytes = 1024 * 1024;
        limits.bodyMemoryBytes = 1024 * 1024;
        limits.windowMs = 600000;
        limits.pressedWindowMs = 600000;
        start(limits);
        return limits;
    }

    // The head of a form POST to `path` whose body is `length` bytes.
    static QByteArray postHead(const QByteArray& path, qsizetype length)
    {
        return "POST " + path + " HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
               + QByteArray::number(length) + "\r\n\r\n";
    }

    // Where the log first names `path`, or -1.
    qsizetype loggedAt(const QString& path) const
    {
        for (qsizetype i = 0; i < logLines.size(); ++i) {
            if (logLines.at(i).contains(path))
                return i;
        }
        return -1;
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.front()->state() == QAbstractSocket::UnconnectedState; }, 30000));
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent->state() == QAbstractSocket::UnconnectedState; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered->state() == QAbstractSocket::UnconnectedState; }, 30000));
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, 30000));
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
        }, 30000));
        for (int i = 0; i < sample.holdingRequests; ++i)
            EXPECT_EQ(held[size_t(i)]->status(), "HTTP/1.1 404 Not Found") << "connection " << i;
        EXPECT_EQ(newcomer.status(), sample.newcomer);
        if (sample.silent > 0) {
            RawClient& silent = *held[size_t(sample.holdingRequests)];
            EXPECT_TRUE(QTest::qWaitFor([&] { return silent.receive(); }, 30000)) << "the silent one was closed";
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
    // Far more clients than places and line: the rest wait in the system's queue.
    const struct {
        const char* name;
        int clients;
        bool closeWhenAnswered;  // or keep the connection open, as a browser would
        int admissionWaitMs;     // short: some are turned away, each with a 503
    } cases[] = {
        {"200 clients that keep their connections", 200, false, 600000},
        {"200 clients that leave when answered", 200, true, 600000},
        {"1000 clients that keep their connections", 1000, false, 600000},
        {"1000 clients that leave when answered", 1000, true, 600000},
        {"1000 clients that keep their connections, and no time to wait", 1000, false, 0},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        // Both ends of every connection are in this process.
        if (!allowOpenFiles(rlim_t(2 * sample.clients + 256)))
            GTEST_SKIP() << "this system allows too few open files for " << sample.clients << " clients";
        HttpListener::Limits limits;
        limits.maxConnections = 16;
        limits.spareAfterMs = 20;
        limits.admissionWaitMs = sample.admissionWaitMs;
        start(limits);
        // Everyone connects and sends before the server reads anything.
        std::vector<std::unique_ptr<RawClient>> crowd;
        for (int i = 0; i < sample.clients; ++i) {
            crowd.push_back(std::make_unique<RawClient>(port));
            ASSERT_TRUE(crowd.back()->connected()) << "client " << i;
            crowd.back()->send(versionCheck());
        }
        size_t done = 0;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // The first not done yet is looked at first: the crowd is let in in order.
            for (; done < crowd.size(); ++done) {
                RawClient& client = *crowd[done];
                const bool closed = client.receive();
                if (client.answered() && sample.closeWhenAnswered)
                    client.close();
                if (!client.answered() && !closed)
                    break;
            }
            return done == crowd.size();
        }, 120000)) << done << " of " << crowd.size() << " done";
        int served = 0;
        for (int i = 0; i < sample.clients; ++i) {
            crowd[size_t(i)]->receive();
            const QByteArray status = crowd[size_t(i)]->status();
            EXPECT_TRUE(status == "HTTP/1.1 404 Not Found"
                        || (sample.admissionWaitMs == 0 && status == "HTTP/1.1 503 Service Unavailable"))
                << "client " << i << " got \"" << status.toStdString() << "\"";
            served += status == "HTTP/1.1 404 Not Found";
        }
        EXPECT_GE(served, limits.maxConnections);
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
        limits.spareAfterMs = 600000;  // the legitimate one may be quiet a while on a busy machine
        start(limits);
        RawClient legitimate(port);
        ASSERT_TRUE(legitimate.connected());
        if (sample.sendsFirst)
            legitimate.send(versionCheck());
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->openConnections() == 1; }, 30000));
        std::vector<std::unique_ptr<RawClient>> burst;
        for (int i = 0; i < 40; ++i) {
            burst.push_back(std::make_unique<RawClient>(port));
            burst.back()->send(halfHead);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->openConnections() == limits.maxConnections; }, 30000));
        if (!sample.sendsFirst)
            legitimate.send(versionCheck());
        EXPECT_TRUE(QTest::qWaitFor([&] { return legitimate.receive() || legitimate.answered(); }, 30000));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->answersBeingMade() == 1; }, 30000));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->unsentBytes() > limits.maxUnsentBytes; }, 30000));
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
        }, 30000));
        EXPECT_EQ(client.status(), "HTTP/1.1 413 Payload Too Large");
        EXPECT_EQ(envelopeCode(client.answers().value(0).second), 40002);
    }
}

TEST_F(HttpListenerTest, ARequestThatTricklesInIsCutOffWhenItsTimeIsUp)
{
    HttpListener::Limits limits;
    limits.windowMs = 400;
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
        }, 30000));
        EXPECT_EQ(quick.status(), "HTTP/1.1 404 Not Found");
        EXPECT_EQ(slow.status(), "HTTP/1.1 408 Request Timeout");
        EXPECT_LT(dripped, sample.drip.size()) << "cut off before it was all sent";
        EXPECT_TRUE(QTest::qWaitFor([&] { return slow.receive(); }, 30000)) << "and closed";
    }
    // Nothing of the trickled sign-in was taken.
    EXPECT_TRUE(logLines.filter(QStringLiteral("sign_in.json")).isEmpty());
    EXPECT_EQ(logLines.filter(QStringLiteral("HTTP 408")).size(), 2);
}

TEST_F(HttpListenerTest, AFullServerMakesRoomAtTheAddressHoldingTheMostPlaces)
{
    HttpListener::Limits limits;
    limits.maxConnections = 4;
    limits.spareAfterMs = 100;
    limits.admissionWaitMs = 600000;
    start(limits);
    // The longest quiet comes from the address the newcomer comes from too; three newer ones
    // from another address.
    RawClient local(port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->openConnections() == 1; }, 30000));
    std::vector<std::unique_ptr<RawClient>> crowd;
    for (int i = 0; i < 3; ++i)
        crowd.push_back(std::make_unique<RawClient>(port, 0x7f000002));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->openConnections() == 4; }, 30000));
    RawClient newcomer(port);
    newcomer.send(versionCheck());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        newcomer.receive();
        return newcomer.answered();
    }, 30000));
    EXPECT_EQ(newcomer.status(), "HTTP/1.1 404 Not Found");
    const auto closedOfTheCrowd = [&] {
        return std::count_if(crowd.begin(), crowd.end(), [](const auto& client) { return client->receive(); });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return closedOfTheCrowd() == 1; }, 30000));
    EXPECT_FALSE(local.receive()) << "the one address's only place was taken";
    EXPECT_EQ(closedOfTheCrowd(), 1);
}

TEST_F(HttpListenerTest, AFullServerCutsNoRequestComingAtAnHonestPaceForANewcomer)
{
    const QByteArray bodyHead = "POST /api/v5/paused.json HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                "application/x-www-form-urlencoded\r\nContent-Length: 102400\r\n\r\n";
    const struct {
        const char* name;
        QByteArray first;  // then a pause, then the rest
        QByteArray rest;
    } cases[] = {
        {"half a head", "GET /api/v5/paused.json HTTP/1.1\r\nHo", "st: 127.0.0.1\r\n\r\n"},
        {"a head and half its 100 kB body", bodyHead + QByteArray(51200, 'x'), QByteArray(51200, 'x')},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        HttpListener::Limits limits;
        limits.maxConnections = 1;
        limits.spareAfterMs = 100;  // a place quiet that long is taken for the newcomer
        limits.admissionWaitMs = 600000;
        limits.pressedWindowMs = 60000;  // this machine may be slow: no pace is judged here
        start(limits);
        RawClient paused(port);
        paused.send(sample.first);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->openConnections() == 1; }, 30000));
        RawClient newcomer(port);
        newcomer.send(ask("/api/v5/newcomer.json"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->waitingConnections() == 1; }, 30000));
        // The pause of a client on a slow link, long past the quiet a place may keep.
        QTest::qWait(800);
        paused.send(sample.rest);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            paused.receive();
            newcomer.receive();
            return paused.answered() && newcomer.answered();
        }, 30000));
        EXPECT_EQ(paused.status(), "HTTP/1.1 404 Not Found") << "cut in the middle of its request";
        EXPECT_EQ(newcomer.status(), "HTTP/1.1 404 Not Found");
        EXPECT_LT(loggedAt("/api/v5/paused.json"), loggedAt("/api/v5/newcomer.json"));
        server.reset();
        logLines.clear();
    }
}

TEST_F(HttpListenerTest, NewcomersTakeThePlacesInTheOrderTheyCame)
{
    HttpListener::Limits limits;
    limits.maxConnections = 1;
    limits.spareAfterMs = 50;
    limits.admissionWaitMs = 600000;
    limits.pressedWindowMs = 60000;  // this machine may be slow: no pace is judged here
    start(limits);
    RawClient holder(port);
    holder.send("GET /api/v5/holder.json HTTP/1.1\r\nHo");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->openConnections() == 1; }, 30000));
    // The first newcomer has sent half its head when the place comes free, the second all of it.
    RawClient first(port);
    first.send("GET /api/v5/first.json HTTP/1.1\r\nHo");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->waitingConnections() == 1; }, 30000));
    // As many wait in line as are served: the second waits in the system's queue.
    RawClient second(port);
    second.send(ask("/api/v5/second.json"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->listeningSocket().hasWaiting(); }, 30000));
    holder.send("st: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        holder.receive();
        return holder.answered() && !server->listener()->listeningSocket().hasWaiting();
    }, 30000));
    first.send("st: 127.0.0.1\r\n\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] {
        first.receive();
        second.receive();
        return first.answered() && second.answered();
    }, 30000));
    EXPECT_EQ(first.status(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(second.status(), "HTTP/1.1 404 Not Found");
    EXPECT_LT(loggedAt("/api/v5/first.json"), loggedAt("/api/v5/second.json"));
}

TEST_F(HttpListenerTest, WhileOthersWaitARequestThatLagsGivesWayAndOneAtAnHonestPaceKeepsItsPlace)
{
    const struct {
        const char* name;
        bool newcomer;
    } cases[] = {
        {"a newcomer waits for a place", true},
        {"nobody waits", false},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        HttpListener::Limits limits;
        limits.maxConnections = 2;
        limits.spareAfterMs = 600000;
        limits.admissionWaitMs = 600000;
        limits.windowMs = 600000;  // nobody is cut unless others wait
        limits.pressedWindowMs = 1000;
        limits.minBytesPerSecond = 1024;
        start(limits);
        // A byte every 50 ms, and 4 kB every 50 ms from a thread of its own (a client whose
        // pace does not hang on this test's thread) for two and a half seconds.
        RawClient lagging(port);
        lagging.send("POST /api/v5/lagging.json HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                     "Content-Length: 1000\r\n\r\n");
        const qsizetype honestLength = 200 * 1024;
        QByteArray honestAnswer;
        std::atomic<bool> honestDone{false};
        std::thread honest([this, &honestAnswer, &honestDone, honestLength] {
            RawClient client(port);
            client.send("POST /api/v5/honest.json HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                        "Content-Length: " + QByteArray::number(honestLength) + "\r\n\r\n");
            for (qsizetype sent = 0; sent < honestLength; sent += 4096) {
                client.send(QByteArray(int(std::min<qsizetype>(4096, honestLength - sent)), 'h'));
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            QElapsedTimer waited;
            waited.start();
            while (!client.answered() && !client.receive() && waited.elapsed() < 60000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            honestAnswer = client.status();
            honestDone = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->openConnections() == 2; }, 30000));
        std::unique_ptr<RawClient> newcomer;
        if (sample.newcomer) {
            newcomer = std::make_unique<RawClient>(port);
            newcomer->send(versionCheck());
        }
        QElapsedTimer dripping;
        dripping.start();
        qsizetype dripped = 0;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (dripping.elapsed() / 50 > dripped && dripped < 1000 && !lagging.closed()) {
                lagging.send("l");
                ++dripped;
            }
            lagging.receive();
            if (newcomer)
                newcomer->receive();
            return honestDone && (!newcomer || newcomer->answered());
        }, 60000));
        honest.join();
        EXPECT_EQ(honestAnswer, "HTTP/1.1 404 Not Found") << "an upload at 80 kB/s was cut";
        if (sample.newcomer) {
            EXPECT_EQ(newcomer->status(), "HTTP/1.1 404 Not Found");
            EXPECT_EQ(lagging.status(), "HTTP/1.1 408 Request Timeout");
        } else {
            EXPECT_FALSE(lagging.answered()) << lagging.status().toStdString();
            EXPECT_FALSE(lagging.receive());
        }
        server.reset();
    }
}

TEST_F(HttpListenerTest, ALargeBodyWaitsForMemoryWhileSmallOnesAreServed)
{
    const HttpListener::Limits limits = startWithAMegabyteForBodies();
    const qsizetype length = 700 * 1024;
    const auto head = [length](const QByteArray& path) { return postHead(path, length); };
    qsizetype mostHeld = 0;
    const auto held = [&] {
        mostHeld = std::max(mostHeld, server->listener()->bodyMemoryHeld());
        return server->listener()->bodyMemoryHeld();
    };
    // The first takes its memory and sends a part; the second sends all of it, and waits.
    RawClient first(port);
    first.send(head("/api/v5/first.json") + QByteArray(100 * 1024, 'a'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held() == length; }, 30000));
    RawClient second(port);
    second.send(head("/api/v5/second.json") + QByteArray(length, 'b'));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        second.receive();
        return second.answered() || server->listener()->bodiesWaitingForMemory() == 1;
    }, 30000));
    EXPECT_FALSE(second.answered()) << "read beside the first though both do not fit";
    // A small body does not wait.
    RawClient small(port);
    small.send(ask("/api/v5/small.json"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        small.receive();
        held();
        return small.answered();
    }, 30000));
    EXPECT_EQ(small.status(), "HTTP/1.1 404 Not Found");
    first.send(QByteArray(length - 100 * 1024, 'a'));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        first.receive();
        second.receive();
        held();
        return first.answered() && second.answered();
    }, 30000));
    EXPECT_EQ(first.status(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(second.status(), "HTTP/1.1 404 Not Found");
    EXPECT_LE(mostHeld, limits.bodyMemoryBytes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return held() == 0; }, 30000));
}

TEST_F(HttpListenerTest, ABodyWaitingForMemoryThatLeavesLetsTheOnesBehindItThatFitIn)
{
    startWithAMegabyteForBodies();
    const auto head = &HttpListenerTest::postHead;
    const qsizetype slowLength = 700 * 1024;
    // A slow upload holds most of the memory; a second as large waits for it, a small one behind.
    RawClient slow(port);
    slow.send(head("/api/v5/slow.json", slowLength) + QByteArray(100 * 1024, 's'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->bodyMemoryHeld() == slowLength; }, 30000));
    auto leaving = std::make_unique<RawClient>(port);
    leaving->send(head("/api/v5/leaving.json", slowLength));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->bodiesWaitingForMemory() == 1; }, 30000));
    const qsizetype smallLength = 200 * 1024;
    RawClient behind(port);
    behind.send(head("/api/v5/behind.json", smallLength) + QByteArray(smallLength, 'b'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->bodiesWaitingForMemory() == 2; }, 30000));

    // The one in front gives up: the one behind fits beside the slow upload and is read now.
    leaving.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        behind.receive();
        return behind.answered();
    }, 30000)) << "it waited for the slow upload, though it fits beside it";
    EXPECT_EQ(behind.status(), "HTTP/1.1 404 Not Found");
    EXPECT_FALSE(slow.answered());
    slow.send(QByteArray(slowLength - 100 * 1024, 's'));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        slow.receive();
        return slow.answered();
    }, 30000));
    EXPECT_EQ(slow.status(), "HTTP/1.1 404 Not Found");
}

TEST_F(HttpListenerTest, APipelineTakesTurnsWithOtherClientsOneRequestEach)
{
    start(HttpListener::Limits());
    // Both are there before the server reads anything; the pipeline came first.
    RawClient pipelining(port);
    pipelining.send(ask("/api/v5/pipelined.json").repeated(100));
    RawClient other(port);
    other.send(ask("/api/v5/other.json"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        pipelining.receive();
        other.receive();
        return pipelining.answers().size() == 100 && other.answered();
    }, 60000));
    const qsizetype otherAt = loggedAt("/api/v5/other.json");
    ASSERT_GE(otherAt, 0);
    EXPECT_LT(logLines.mid(0, otherAt).filter(QStringLiteral("/api/v5/pipelined.json")).size(), 10)
        << "the other client waited for the pipeline";
}

} // namespace
