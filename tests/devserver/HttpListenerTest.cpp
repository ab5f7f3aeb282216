// The dev server's connections over real sockets, with small limits: over-size and broken
// requests are refused and their connections end, a request that trickles in or stops is cut
// off while others are answered, an idle connection is closed, one address holds no more than
// its places, a body holds memory for what arrived and no address takes more than its share, a
// connection whose answer is being made keeps its place, a long answer is made beside the others,
// a long answer counts in its address's memory or, a history written to its own file, its disk,
// a large answer goes out from its file, and every client of a crowd past the places gets its
// answer.
#include "DevServer.h"
#include "DevServerDatabase.h"
#include "RawHttpClient.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using RawClient = RawHttpClient;

// Another loopback address than the one honest clients come from.
constexpr quint32 kOtherAddress = 0x7f000002;

// The server's log, whose lines come from the thread that answers and from those that read long
// answers.
class LogLines
{
public:
    LogLines& operator<<(const QString& line)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lines << line;
        return *this;
    }
    QStringList filter(const QString& part) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lines.filter(part);
    }
    template <typename Separator>
    QString join(const Separator& separator) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lines.join(separator);
    }

private:
    mutable std::mutex m_lock;
    QStringList m_lines;
};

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

    static int envelopeCode(const QByteArray& body)
    {
        return QJsonDocument::fromJson(body).object().value("status").toObject().value("code").toInt();
    }

    // The status code of a status line ("HTTP/1.1 404 Not Found": "404"), or empty.
    static QByteArray codeOf(const QByteArray& statusLine) { return statusLine.mid(9, 3); }

    static QByteArray versionCheck() { return "GET /api/v5/nothing.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

    // The head of a form POST to `path` whose body is `length` bytes.
    static QByteArray postHead(const QByteArray& path, qsizetype length)
    {
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
               "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
    }

    // Waits for the client's first answer (or its close); whether one came.
    static bool answerOf(RawClient& client, int timeoutMs = 30000)
    {
        return QTest::qWaitFor([&] {
            const bool closed = client.receive();
            return client.answered() || closed;
        }, timeoutMs) && client.answered();
    }

    // An account with a history of `rows` weighings, written beside the server; the request for
    // the whole of it.
    QByteArray accountWithHistory(const QByteArray& login, int rows)
    {
        const ApiReply signedUp = server->answer("POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
                                                 "login=" + login + "&password=secret1&account_name=a&height=170");
        const QJsonObject user = signedUp.data().toObject().value("user").toObject();
        const QByteArray key = user.value("terminal_user_session_key").toString().toUtf8();
        const QByteArray userId = QByteArray::number(qint64(user.value("id").toDouble()));
        const QByteArray weighing = R"({"measurements":[{"user_id":")" + userId
                                    + R"(","weight":"62.5","bodyfat":"21.3","local_updated_at":"2024-02-10 08:00:00","uuid":"A1"}]})";
        EXPECT_EQ(server->answer("POST", "/api/v5/measurements/synchronize.json", "application/x-www-form-urlencoded",
                                 "terminal_user_session_key=" + key
                                     + "&json=" + QUrl::toPercentEncoding(QString::fromUtf8(weighing)))
                      .code(),
                  ApiReply::Success);
        EXPECT_TRUE(server->context().database.execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                           " INSERT INTO measurements (user_id, account_id, uuid, local_updated_at, entry)"
                           " SELECT m.user_id, m.account_id, m.uuid || '-' || i, datetime(m.local_updated_at, '-' || i || ' hours'),"
                           " m.entry FROM n, (SELECT * FROM measurements WHERE user_id = ?) m"),
            {rows - 1, userId.toLongLong()}));
        return "GET /api/v5/measurements.json?terminal_user_session_key=" + key + "&user_id=" + userId
               + "&local_updated_at=2000-01-01%2000%3A00%3A00 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }

    QTemporaryDir folder;
    std::unique_ptr<DevServer> server;
    quint16 port = 0;
    LogLines logLines;
};

TEST_F(HttpListenerTest, OverSizeAndBrokenRequestsAreRefusedAndTheConnectionEnds)
{
    HttpListener::Limits limits;
    limits.maxBodyBytes = 1000;
    start(limits);
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray status;  // empty: closed without an answer
        int code;  // the envelope's, or 0 where the engine answers in its own words
    } cases[] = {
        {"a body over the limit", postHead("/api/v5/users/sign_up.json", 5000) + "login=1&password=" + QByteArray(2000, 'x'),
         "413", 40002},
        {"a chunked body", "POST /upload HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         "411", 40002},
        {"a head over 32 kB", "GET /api/v5/nothing.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + QByteArray(33000, 'a') + "\r\n\r\n",
         "431", 0},
        {"not HTTP", "\x16\x03\x01\x02\x01\r\n\r\n", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(port);
        client.send(c.bytes);
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.receive(); }, 30000)) << "closed";
        EXPECT_EQ(codeOf(client.status()), c.status);
        if (c.code != 0 && client.answered())
            EXPECT_EQ(envelopeCode(client.answers().first().second), c.code);
    }
    // Nothing of it was taken for a sign-up.
    RawClient client(port);
    const QByteArray signIn = "login=1&password=" + QByteArray(10, 'x');
    client.send(postHead("/api/v5/users/sign_in.json", signIn.size()) + signIn);
    ASSERT_TRUE(answerOf(client));
    EXPECT_EQ(envelopeCode(client.answers().first().second), 50000);
    EXPECT_TRUE(logLines.filter(QStringLiteral("sign_up.json")).isEmpty());

    // A long head within the bound is answered.
    RawClient longHead(port);
    longHead.send("GET /api/v5/nothing.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + QByteArray(16000, 'a') + "\r\n\r\n");
    ASSERT_TRUE(answerOf(longHead));
    EXPECT_EQ(codeOf(longHead.status()), "404");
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
        client.send(postHead(sample.path, sample.length));
        ASSERT_TRUE(answerOf(client));
        EXPECT_EQ(codeOf(client.status()), "413");
        EXPECT_EQ(envelopeCode(client.answers().value(0).second), 40002);
    }
}

TEST_F(HttpListenerTest, ARequestThatTricklesInOrStopsIsCutOffWhileOthersAreAnswered)
{
    HttpListener::Limits limits;
    limits.windowMs = 400;
    start(limits);
    const QByteArray head = postHead("/api/v5/users/sign_in.json", 2000);
    const struct {
        const char* name;
        QByteArray first;      // sent at once
        QByteArray drip;       // then one byte of it every 50 ms, more than the time allows
    } cases[] = {
        {"a body a byte at a time", head, QByteArray(2000, 'x')},
        {"a head a line at a time", "GET /api/v5/nothing.json HTTP/1.1\r\n", QByteArray(200, 'h')},
        {"a head announcing a body that never comes", head, QByteArray()},
        {"a connection that sends nothing", QByteArray(), QByteArray()},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        RawClient slow(port);
        ASSERT_TRUE(slow.connected());
        slow.send(sample.first);
        QElapsedTimer dripping;
        dripping.start();
        qsizetype dripped = 0;
        RawClient quick(port);
        quick.send(versionCheck());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (dripping.elapsed() / 50 > dripped && dripped < sample.drip.size())
                slow.send(sample.drip.mid(dripped++, 1));
            quick.receive();
            return slow.receive() && quick.answered();
        }, 30000));
        EXPECT_EQ(quick.status(), "HTTP/1.1 404 Not Found");
        // Told why, then closed.
        EXPECT_EQ(codeOf(slow.status()), "408");
        if (slow.answered())
            EXPECT_EQ(envelopeCode(slow.answers().first().second), 40002);
        if (!sample.drip.isEmpty())
            EXPECT_LT(dripped, sample.drip.size()) << "cut off before it was all sent";
    }
    // Nothing of the trickled sign-in was taken.
    EXPECT_TRUE(logLines.filter(QStringLiteral("sign_in.json")).isEmpty());
    EXPECT_FALSE(logLines.filter(QStringLiteral("cut off for its pace: HTTP 408")).isEmpty());
}

TEST_F(HttpListenerTest, ASilentConnectionIsCutOffWhileTheThreadThatAnswersIsBusy)
{
    HttpListener::Limits limits;
    limits.windowMs = 400;
    start(limits);
    RawClient silent(port);
    ASSERT_TRUE(silent.connected());
    // This thread takes no event meanwhile, as when it is busy with a request: the look at the
    // connections goes on without it.
    QElapsedTimer waited;
    waited.start();
    while (!silent.receive() && waited.elapsed() < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(silent.closed()) << "still open after " << waited.elapsed() << " ms";
    EXPECT_EQ(codeOf(silent.status()), "408");
}

TEST_F(HttpListenerTest, ARequestWhoseLengthTwoHeadersTellIsRefusedAndNothingBehindItIsAnswered)
{
    start(HttpListener::Limits());
    // What a second reader of the same bytes could take for a request of its own.
    const QByteArray hidden = "GET /api/v5/hidden.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const QByteArray post = "POST /api/v5/users/sign_in.json HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\n";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"two lengths, the first none",
         post + "Content-Length: 0\r\nContent-Length: " + QByteArray::number(hidden.size()) + "\r\n\r\n" + hidden},
        {"two lengths that agree", post + "Content-Length: 5\r\nContent-Length: 5\r\n\r\nlogin" + hidden},
        {"identity beside a length", post + "Transfer-Encoding: identity\r\nContent-Length: 5\r\n\r\nlogin" + hidden},
        {"chunked beside a length",
         post + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n" + hidden},
        {"an encoding that is not chunked", post + "Transfer-Encoding: gzip\r\n\r\n" + hidden},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        RawClient client(port);
        client.send(sample.bytes);
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.receive(); }, 30000)) << "closed";
        ASSERT_EQ(client.answers().size(), 1);
        EXPECT_EQ(codeOf(client.status()), "400");
        EXPECT_EQ(envelopeCode(client.answers().first().second), 40002);
    }
    EXPECT_TRUE(logLines.filter(QStringLiteral("hidden.json")).isEmpty()) << logLines.join('\n').toStdString();
    EXPECT_TRUE(logLines.filter(QStringLiteral("sign_in.json")).isEmpty());
}

TEST_F(HttpListenerTest, HeadIsAnsweredAsGetWithoutItsBody)
{
    start(HttpListener::Limits());
    const struct {
        const char* name;
        QByteArray target;
        QByteArray status;
    } cases[] = {
        {"a route of its own", "/api/v5/users/identifying_code.json", "200"},
        {"a path no route serves", "/api/v5/nothing.json", "404"},
        {"a route that takes posts only", "/api/v5/users/sign_in.json", "405"},
        {"a stored file that is not there", "/files/avatars/none.jpg", "404"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        RawClient client(port);
        // The answer to the HEAD, then straight after it the answer to a GET on the same connection.
        client.send("HEAD " + sample.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + versionCheck());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            client.receive();
            return client.everything().count("HTTP/1.1 ") == 2 && client.everything().endsWith("}");
        }, 30000)) << client.everything().toStdString();
        const QByteArray& all = client.everything();
        EXPECT_EQ(codeOf(all), sample.status);
        const qsizetype headEnd = all.indexOf("\r\n\r\n");
        EXPECT_GT(all.left(headEnd).toLower().indexOf("content-length: "), 0);
        EXPECT_TRUE(all.mid(headEnd + 4).startsWith("HTTP/1.1 404")) << "no body came between";
    }
}

TEST_F(HttpListenerTest, AnIdleConnectionIsClosedAfterItsAnswer)
{
    HttpListener::Limits limits;
    limits.idleTimeoutMs = 1000;
    start(limits);
    RawClient answered(port);
    answered.send(versionCheck());
    ASSERT_TRUE(answerOf(answered));
    EXPECT_EQ(answered.status(), "HTTP/1.1 404 Not Found");
    QElapsedTimer idle;
    idle.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered.receive(); }, 30000));
    EXPECT_GE(idle.elapsed(), 500) << "kept a while for the next request";
}

TEST_F(HttpListenerTest, OneAddressHoldsNoMoreThanItsPlacesAndAnotherIsServed)
{
    HttpListener::Limits limits;
    limits.maxConnections = 16;
    limits.maxConnectionsPerAddress = 4;
    limits.windowMs = 600000;  // the crowd's silence is not what closes it here
    start(limits);
    std::vector<std::unique_ptr<RawClient>> crowd;
    for (int i = 0; i < 30; ++i)
        crowd.push_back(std::make_unique<RawClient>(port, kOtherAddress));
    const auto stillOpen = [&] {
        return std::count_if(crowd.begin(), crowd.end(), [](const auto& client) { return !client->receive(); });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return stillOpen() == limits.maxConnectionsPerAddress; }, 30000)) << stillOpen();
    RawClient honest(port);
    honest.send(versionCheck());
    ASSERT_TRUE(answerOf(honest));
    EXPECT_EQ(honest.status(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(server->listener()->openConnections(), limits.maxConnectionsPerAddress + 1);
}

// Every local program has the one address: one that keeps its connections open gives the places
// up to another's newcomers, oldest idle first.
// A newcomer past its address's places takes the place of the address's oldest connection idle
// for a while; while all of them were used a moment ago (a crowd answered and connecting again at
// once) it is turned away. Connections answered one right after another, several within the same
// millisecond, still give their places up in the order they became idle.
TEST_F(HttpListenerTest, ANewcomerTakesThePlaceOfItsAddresssOldestIdleConnection)
{
    // Waits for the client's answer without pausing between looks, so that the next request
    // follows at once.
    const auto answerAtOnce = [](RawClient& client) {
        QElapsedTimer waited;
        waited.start();
        while (!client.receive() && !client.answered() && waited.elapsed() < 30000)
            QCoreApplication::processEvents();
        return client.answered();
    };
    const struct {
        const char* name;
        bool backToBack;
    } cases[] = {{"answered a moment apart", false}, {"answered back to back", true}};
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        HttpListener::Limits limits;
        limits.maxConnectionsPerAddress = 4;
        limits.idleBeforeGivingWayMs = 2000;
        start(limits);
        std::vector<std::unique_ptr<RawClient>> idle;
        for (int i = 0; i < limits.maxConnectionsPerAddress; ++i) {
            idle.push_back(std::make_unique<RawClient>(port));
            idle.back()->send(versionCheck());
            ASSERT_TRUE(sample.backToBack ? answerAtOnce(*idle.back()) : answerOf(*idle.back()));
        }
        RawClient tooSoon(port);
        tooSoon.send(versionCheck());
        EXPECT_FALSE(answerOf(tooSoon)) << "turned away while every place was used a moment ago";
        for (const auto& client : idle)
            EXPECT_FALSE(client->receive()) << "none gave its place up";

        std::unique_ptr<RawClient> newcomer;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            newcomer = std::make_unique<RawClient>(port);
            newcomer->send(versionCheck());
            return answerOf(*newcomer);
        }, 30000)) << "let in once the oldest had been idle a while";
        EXPECT_EQ(newcomer->status(), "HTTP/1.1 404 Not Found");
        EXPECT_TRUE(QTest::qWaitFor([&] { return idle.front()->receive(); }, 30000)) << "the oldest idle one was closed";
        for (size_t i = 1; i < idle.size(); ++i)
            EXPECT_FALSE(idle[i]->receive()) << "the others stay";
        EXPECT_TRUE(QTest::qWaitFor([&] { return server->listener()->openConnections() == limits.maxConnectionsPerAddress; }, 30000));
        newcomer.reset();
        idle.clear();
        server.reset();
    }
}

// The app's own address filled with connections that never complete a first request, each in
// its own way, within every pace: a newcomer of that address takes the place of the oldest, and
// each of them is closed once its first request has had its time.
TEST_F(HttpListenerTest, ConnectionsThatNeverCompleteAFirstRequestGiveWayAndAreClosed)
{
    HttpListener::Limits limits;
    limits.maxConnectionsPerAddress = 3;
    limits.idleBeforeGivingWayMs = 300;
    limits.firstRequestMs = 4000;
    limits.windowMs = 600000;  // their pace is not what closes them here
    limits.minBytesPerSecond = 1;
    start(limits);
    const struct {
        const char* name;
        QByteArray sent;
    } shapes[] = {
        {"silent", QByteArray()},
        {"a head that stops", "GET /api/v5/nothing.json HTTP/1.1\r\nHost: 127."},
        {"a body that stops", postHead("/api/v5/users/sign_in.json", 1000) + "login=1380"},
    };
    std::vector<std::unique_ptr<RawClient>> stalled;
    for (const auto& shape : shapes) {
        stalled.push_back(std::make_unique<RawClient>(port));
        stalled.back()->send(shape.sent);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->openConnections() == 3; }, 30000));

    // The app's next request gets in, in place of the oldest of them.
    std::unique_ptr<RawClient> app;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        app = std::make_unique<RawClient>(port);
        app->send(versionCheck());
        return answerOf(*app, 2000);
    }, 30000));
    EXPECT_EQ(codeOf(app->status()), "404");
    EXPECT_TRUE(QTest::qWaitFor([&] { return stalled.front()->receive(); }, 30000)) << "the oldest gave way";
    EXPECT_EQ(codeOf(stalled.front()->status()), "408");

    // The others are closed once their first request has had its time, each told why.
    for (size_t i = 1; i < stalled.size(); ++i) {
        SCOPED_TRACE(shapes[i].name);
        EXPECT_TRUE(QTest::qWaitFor([&] { return stalled[i]->receive(); }, 30000));
        EXPECT_EQ(codeOf(stalled[i]->status()), "408");
    }
    // The app's connection, answered, is not held to it.
    app->send(versionCheck());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        app->receive();
        return app->answers().size() == 2;
    }, 30000));
}

// The engine keeps a query's arguments in the connection's memory and answers nothing when they
// do not fit: a query of too many is refused at once, in the app's envelope.
TEST_F(HttpListenerTest, AQueryOfTooManyArgumentsIsRefusedAtOnce)
{
    start(HttpListener::Limits());
    const auto query = [](int arguments) {
        QByteArray target = "/api/v5/nothing.json?";
        for (int i = 0; i < arguments; ++i)
            target += (i > 0 ? "&a" : "a") + QByteArray::number(i) + "=1";
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    };
    const struct {
        int arguments;
        QByteArray status;
    } cases[] = {
        {HttpListener::mostQueryArguments, "404"},
        {HttpListener::mostQueryArguments + 1, "414"},
        {500, "414"},
        {2000, "414"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        RawClient client(port);
        client.send(query(c.arguments));
        ASSERT_TRUE(answerOf(client));
        EXPECT_EQ(codeOf(client.status()), c.status);
        EXPECT_EQ(envelopeCode(client.answers().first().second), c.status == "404" ? 40004 : 40002);
    }
}

TEST_F(HttpListenerTest, ClientsThatLeaveInTheMiddleOfARequestGiveTheirPlacesBackAtOnce)
{
    HttpListener::Limits limits;
    limits.maxConnections = 4;
    limits.maxConnectionsPerAddress = 4;
    // Only their leaving frees the places here, never the time their requests take.
    limits.windowMs = limits.pressedWindowMs = limits.idleTimeoutMs = 600000;
    start(limits);
    // Four answered clients hold every place while four more start their requests and leave:
    // their bytes and their end wait together in the system's queue.
    std::vector<std::unique_ptr<RawClient>> holding;
    for (int i = 0; i < limits.maxConnections; ++i) {
        holding.push_back(std::make_unique<RawClient>(port));
        holding.back()->send(versionCheck());
        ASSERT_TRUE(answerOf(*holding.back()));
    }
    const QByteArray halfARequest[] = {
        "POST /api/v5/users/sign_in.json HTTP/1.1\r\nContent-Len",
        postHead("/api/v5/users/sign_in.json", 2000) + "login=1",
    };
    for (int i = 0; i < limits.maxConnections; ++i) {
        RawClient leaving(port, kOtherAddress);
        leaving.send(halfARequest[i % 2]);
    }
    holding.clear();
    // The places go to those who left, and back once it is seen that they did.
    RawClient honest(port);
    honest.send(versionCheck());
    ASSERT_TRUE(answerOf(honest, 10000)) << "still waiting for a place";
    EXPECT_EQ(honest.status(), "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(logLines.filter(QStringLiteral("sign_in.json")).isEmpty()) << "nothing of the half requests was taken";
}

TEST_F(HttpListenerTest, BodiesHoldMemoryForWhatArrivedAndNoAddressTakesMoreThanItsShare)
{
    HttpListener::Limits limits;
    limits.windowMs = 600000;  // no pace is judged here
    limits.bodyMemoryBytes = 4 * 1024 * 1024;
    limits.bodyMemoryPerAddress = 1024 * 1024;
    start(limits);
    // Four heads announcing 16 MB each, a kilobyte of each sent: that is all they hold.
    std::vector<std::unique_ptr<RawClient>> announcing;
    for (int i = 0; i < 4; ++i) {
        announcing.push_back(std::make_unique<RawClient>(port, kOtherAddress));
        announcing.back()->send(postHead("/upload", 16 * 1024 * 1024) + QByteArray(1024, 'x'));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->bodyMemoryHeld() == 4 * 1024; }, 30000))
        << server->listener()->bodyMemoryHeld();
    // The same address sending more than its share keeps nothing past it and is refused.
    RawClient greedy(port, kOtherAddress);
    greedy.send(postHead("/upload", 2 * 1024 * 1024) + QByteArray(2 * 1024 * 1024, 'x'));
    ASSERT_TRUE(answerOf(greedy));
    EXPECT_EQ(codeOf(greedy.status()), "503");
    EXPECT_EQ(envelopeCode(greedy.answers().first().second), 42900);
    // Another address's 900 kB body goes through whole.
    const QByteArray body = "a=" + QByteArray(900 * 1024, 'y');
    RawClient honest(port);
    honest.send(postHead("/api/v5/nothing.json", body.size()) + body);
    ASSERT_TRUE(answerOf(honest));
    EXPECT_EQ(honest.status(), "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->listener()->bodyMemoryHeld() == 4 * 1024; }, 30000))
        << "what the answered and refused bodies held is given back";
}

// Two windows of one local program upload at once: past the address's share, each body still has
// an even share of all the memory among the bodies being read.
TEST_F(HttpListenerTest, TwoBodiesOfOneAddressPastItsShareFitWithinTheirConnectionsShares)
{
    HttpListener::Limits limits;
    limits.windowMs = 600000;  // no pace is judged here
    limits.bodyMemoryBytes = 8 * 1024 * 1024;
    limits.bodyMemoryPerAddress = 1024 * 1024;
    start(limits);
    const QByteArray body = "a=" + QByteArray(900 * 1024, 'y');
    RawClient first(port);
    first.send(postHead("/api/v5/nothing.json", body.size()) + body.chopped(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { first.receive(); return server->listener()->bodyMemoryHeld() == body.size() - 1; }, 30000))
        << server->listener()->bodyMemoryHeld();
    RawClient second(port);
    second.send(postHead("/api/v5/nothing.json", body.size()) + body);
    ASSERT_TRUE(answerOf(second));
    EXPECT_EQ(second.status(), "HTTP/1.1 404 Not Found") << "read whole, not refused";
    first.send(body.right(1));
    ASSERT_TRUE(answerOf(first));
    EXPECT_EQ(first.status(), "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->listener()->bodyMemoryHeld() == 0; }, 30000));
}

TEST_F(HttpListenerTest, AConnectionWhoseAnswerIsBeingMadeKeepsItsPlaceWhileOthersAreServed)
{
    HttpListener::Limits limits;
    limits.maxConnections = 2;
    limits.pressedWindowMs = 100;  // anything quiet gives way at once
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
    signingIn.send(postHead("/api/v5/users/sign_in.json", signIn.size()) + signIn);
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
    EXPECT_FALSE(signingIn.receive()) << "its place was taken";
    EXPECT_FALSE(signingIn.answered()) << "the check ran on the thread that answers";
    EXPECT_EQ(other.status(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(newcomer.status(), "HTTP/1.1 404 Not Found");
    ASSERT_TRUE(answerOf(signingIn, 60000));
    ASSERT_EQ(signingIn.answers().size(), 1);
    EXPECT_EQ(envelopeCode(signingIn.answers().first().second), 50000) << "the wrong stored hash refuses";
}

// The engine refuses to stop while a connection waits for its answer, and a connection whose
// answer was given counts as waiting until the engine's thread runs it again: a server stopped
// while answers come, or while one is still being made, gives them up and ends.
TEST_F(HttpListenerTest, AServerStoppedWhileAnswersAreUnderWayEnds)
{
    start({});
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
    signingIn.send(postHead("/api/v5/users/sign_in.json", signIn.size()) + signIn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->answersBeingMade() == 1; }, 30000));
    // Many small requests, answered on this thread as their turns come.
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 40; ++i) {
        clients.push_back(std::make_unique<RawClient>(port));
        QByteArray requests;
        for (int j = 0; j < 20; ++j)
            requests += versionCheck();
        clients.back()->send(requests);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->answersBeingMade() > 1; }, 30000));
    QCoreApplication::processEvents();
    server.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return signingIn.receive(); }, 10000)) << "its connection ended";
    for (const auto& client : clients)
        EXPECT_TRUE(QTest::qWaitFor([&] { return client->receive(); }, 10000)) << "its connection ended";
}

// Years of weighings are read and written on a thread beside the one that answers: another
// client is answered meanwhile, and a server stopped in the middle of such a read ends.
TEST_F(HttpListenerTest, OthersAreAnsweredWhileALongHistoryIsRead)
{
    start({});
    const ApiReply signedUp = server->answer("POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
                                             "login=13800000001&password=secret1&account_name=a&height=170");
    const QJsonObject user = signedUp.data().toObject().value("user").toObject();
    const QByteArray key = user.value("terminal_user_session_key").toString().toUtf8();
    const QByteArray userId = QByteArray::number(qint64(user.value("id").toDouble()));
    const QByteArray weighing = R"({"measurements":[{"user_id":")" + userId
                                + R"(","weight":"62.5","bodyfat":"21.3","local_updated_at":"2024-02-10 08:00:00","uuid":"A1"}]})";
    ASSERT_EQ(server->answer("POST", "/api/v5/measurements/synchronize.json", "application/x-www-form-urlencoded",
                             "terminal_user_session_key=" + key + "&json=" + QUrl::toPercentEncoding(QString::fromUtf8(weighing)))
                  .code(),
              ApiReply::Success);
    constexpr int kRows = 40000;
    ASSERT_TRUE(server->context().database.execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                       " INSERT INTO measurements (user_id, account_id, uuid, local_updated_at, entry)"
                       " SELECT m.user_id, m.account_id, m.uuid || '-' || i, datetime(m.local_updated_at, '-' || i || ' hours'),"
                       " m.entry FROM n, (SELECT * FROM measurements) m"),
        {kRows - 1}));
    const QByteArray download = "GET /api/v5/measurements.json?terminal_user_session_key=" + key + "&user_id=" + userId
                                + "&local_updated_at=2000-01-01%2000%3A00%3A00 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

    RawClient downloading(port);
    downloading.send(download);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->answersBeingMade() == 1; }, 30000));
    RawClient other(port);
    other.send(versionCheck());
    ASSERT_TRUE(answerOf(other));
    EXPECT_EQ(other.status(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(server->listener()->answersBeingMade(), 1) << "the history was made before the other was answered";
    ASSERT_TRUE(answerOf(downloading, 60000));
    const QJsonObject data = QJsonDocument::fromJson(downloading.answers().first().second).object().value("data").toObject();
    EXPECT_EQ(data.value("data_nums").toInt(), kRows);
    EXPECT_EQ(data.value("measurements").toArray().size(), kRows);
    EXPECT_EQ(logLines.filter(QStringLiteral("GET /api/v5/measurements.json -> 20000")).size(), 1);

    RawClient cutShort(port);
    cutShort.send(download);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->answersBeingMade() == 1; }, 30000));
    server.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cutShort.receive(); }, 10000)) << "its connection ended";
}

// A long answer held in memory (a circle's members) counts in its address's answer memory.
TEST_F(HttpListenerTest, ALongAnswerPastItsAddresssAnswerMemoryIsRefusedBusy)
{
    HttpListener::Limits limits;
    limits.answerMemoryPerAddress = 64;
    start(limits);
    const ApiReply signedUp = server->answer("POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
                                             "login=13800000001&password=secret1&account_name=a&height=170");
    const QJsonObject user = signedUp.data().toObject().value("user").toObject();
    const QByteArray asWho = "terminal_user_session_key=" + user.value("terminal_user_session_key").toString().toUtf8()
                             + "&user_id=" + QByteArray::number(qint64(user.value("id").toDouble()));
    const ApiReply made = server->answer("POST", "/api/v5/healths/user_club_create.json", "application/x-www-form-urlencoded",
                                         asWho + "&club_name=run&description=run&club_purview=1&back_images=");
    ASSERT_EQ(made.code(), ApiReply::Success) << made.body().toStdString();
    RawClient asking(port);
    asking.send("GET /api/v5/healths/user_club_member.json?" + asWho + "&club_id="
                + QByteArray::number(qint64(made.data().toObject().value("club_id").toDouble()))
                + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(answerOf(asking));
    EXPECT_EQ(envelopeCode(asking.answers().first().second), 42900);
    EXPECT_EQ(logLines.filter(QStringLiteral("past the memory of answers not yet taken")).size(), 1)
        << logLines.join('\n').toStdString();
    EXPECT_EQ(server->listener()->answerMemoryHeld(), 0);
}

// A history goes out from the file it was written to as it was read: a client that does not read
// it holds none of it in memory, only its file's share of the disk, until it has taken it; past
// its address's share another history is refused busy, and is answered once the share is free.
TEST_F(HttpListenerTest, AHistoryNotReadHoldsItsFilesShareOfTheDiskAndNoMemory)
{
    HttpListener::Limits limits;
    limits.answerFileBytesPerAddress = 16 * 1024 * 1024;
    start(limits);
    // Some 13 MB: more than the sockets between the two ends hold.
    const QByteArray history = accountWithHistory("13800000001", 100000);
    RawClient holding(port);
    holding.send(history);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->answerFileBytesHeld() > 0; }, 60000));
    const qint64 held = server->listener()->answerFileBytesHeld();
    EXPECT_GT(held, 8 * 1024 * 1024);
    EXPECT_EQ(server->listener()->answerMemoryHeld(), 0);

    RawClient second(port);
    second.send(history);
    ASSERT_TRUE(answerOf(second, 60000));
    EXPECT_EQ(envelopeCode(second.answers().first().second), 42900);
    EXPECT_EQ(logLines.filter(QStringLiteral("past the disk of answers not yet taken")).size(), 1)
        << logLines.join('\n').toStdString();

    ASSERT_TRUE(answerOf(holding, 60000));
    const QByteArray whole = holding.answers().first().second;
    EXPECT_EQ(whole.size(), held);
    EXPECT_EQ(QJsonDocument::fromJson(whole).object().value("data").toObject().value("data_nums").toInt(), 100000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->listener()->answerFileBytesHeld() == 0; }, 10000));

    RawClient third(port);
    third.send(history);
    ASSERT_TRUE(answerOf(third, 60000));
    EXPECT_EQ(envelopeCode(third.answers().first().second), 20000);
    EXPECT_EQ(third.answers().first().second, whole);
}

// Two long reads hold both reading threads while a third client asks and leaves: its read is
// never made, and its place is given back while the others are still read.
TEST_F(HttpListenerTest, AClientThatLeavesWhileItsLongAnswerWaitsGivesItsPlaceBackAndIsNotRead)
{
    start({});
    const QByteArray history = accountWithHistory("13800000001", 100000);
    std::vector<std::unique_ptr<RawClient>> reading;
    for (int i = 0; i < 2; ++i) {
        reading.push_back(std::make_unique<RawClient>(port));
        reading.back()->send(history);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->answersBeingMade() == 2; }, 30000));
    {
        RawClient leaving(port);
        leaving.send(history);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->listener()->answersBeingMade() == 3; }, 30000));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->listener()->answersBeingMade() == 2; }, 30000))
        << "let go while the others are read";
    for (auto& client : reading)
        ASSERT_TRUE(answerOf(*client, 120000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !logLines.filter(QStringLiteral("not read, its client left")).isEmpty(); }, 30000))
        << logLines.join('\n').toStdString();
    EXPECT_EQ(logLines.filter(QStringLiteral("GET /api/v5/measurements.json")).size(), 3);
}

TEST_F(HttpListenerTest, LargeAnswersGoOutFromTheirFilesToAClientThatReadsLateAllInOrder)
{
    start(HttpListener::Limits());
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
    // The first answer waits for the client: none of it is in the server's memory.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines.filter(QStringLiteral("GET /files/")).size() == 1; }, 30000));
    QTest::qWait(200);
    EXPECT_EQ(server->listener()->answerMemoryHeld(), 0);
    EXPECT_EQ(logLines.filter(QStringLiteral("GET /files/")).size(), 1) << "the next waits for the one before";
    EXPECT_TRUE(QTest::qWaitFor([&] {
        client.receive();
        return client.answers().size() == asked;
    }, 60000));
    const auto answers = client.answers();
    ASSERT_EQ(answers.size(), asked);
    for (int i = 0; i < asked; ++i) {
        EXPECT_EQ(answers.at(i).first, "HTTP/1.1 200 OK") << i;
        EXPECT_EQ(answers.at(i).second.size(), size) << i;
        EXPECT_EQ(answers.at(i).second.front(), "abc"[i % 3]) << i;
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

TEST_F(HttpListenerTest, EveryClientOfACrowdPastThePlacesGetsItsAnswer)
{
    // Far more clients than places: the rest wait in the system's queue, and a place kept by a
    // client with nothing more to ask is given up while others wait.
    const struct {
        const char* name;
        int clients;
        bool closeWhenAnswered;  // or keep the connection open, as a browser would
    } cases[] = {
        {"200 clients that keep their connections", 200, false},
        {"1000 clients that leave when answered", 1000, true},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        // Both ends of every connection are in this process.
        if (!allowOpenFiles(rlim_t(2 * sample.clients + 256)))
            GTEST_SKIP() << "this system allows too few open files for " << sample.clients << " clients";
        HttpListener::Limits limits;
        limits.maxConnections = 16;
        limits.maxConnectionsPerAddress = 16;
        limits.pressedWindowMs = 500;
        start(limits);
        // Everyone connects and sends before the server reads anything.
        std::vector<std::unique_ptr<RawClient>> crowd;
        for (int i = 0; i < sample.clients; ++i) {
            crowd.push_back(std::make_unique<RawClient>(port));
            ASSERT_TRUE(crowd.back()->connected()) << "client " << i;
            crowd.back()->send(versionCheck());
        }
        int done = 0;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            done = 0;
            for (const auto& client : crowd) {
                client->receive();
                if (client->answered() && sample.closeWhenAnswered)
                    client->close();
                done += client->answered();
            }
            return done == sample.clients;
        }, 120000)) << done << " of " << sample.clients << " answered";
        for (int i = 0; i < sample.clients; ++i)
            EXPECT_EQ(crowd[size_t(i)]->status(), "HTTP/1.1 404 Not Found") << "client " << i;
        crowd.clear();
        server.reset();
    }
}

} // namespace
