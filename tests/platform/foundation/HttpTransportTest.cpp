#include "platform/foundation/DownloadRules.h"
#include "platform/foundation/HttpReply.h"
#include "platform/foundation/HttpRequest.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/LoadableModule.h"
#include "platform/foundation/LoopbackAddress.h"
#include "platform/foundation/NetworkModule.h"

#include "support/EndlessHttpServer.h"
#include "support/FreshProcess.h"
#include "support/MappedFiles.h"
#include "support/ProcessThreads.h"
#include "support/QtPrinters.h"
#include "support/ResidentMemory.h"
#include "support/TestHttpServer.h"

#include <QDirIterator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

TEST(LoopbackAddressTest, OnlyThisMachinesAddressesAreLoopback)
{
    const struct {
        const char* url;
        bool loopback;
    } cases[] = {
        {"http://localhost:8080/", true},
        {"http://LocalHost/", true},
        {"http://127.0.0.1/", true},
        {"http://127.8.9.1/", true},
        {"http://127.1/", true},       // the address's host reads 127.0.0.1
        {"http://2130706433/", true},  // likewise
        {"http://[::1]:8080/", true},
        {"http://[0:0:0:0:0:0:0:1]/", true},
        {"http://[::ffff:127.0.0.1]/", true},
        {"http://localhost./", false},
        {"http://[::ffff:10.0.0.1]/", false},
        {"http://[::2]/", false},
        {"http://[fe80::1%25lo]/", false},
        {"http://128.0.0.1/", false},
        {"http://126.255.255.255/", false},
        {"http://10.0.0.5/", false},
        {"http://api.example.org/", false},
        {"http://127.0.0.1.example.org/", false},
        {"file:///tmp/x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoopbackAddress::isLoopback(QUrl(QString::fromLatin1(c.url))), c.loopback) << c.url;
}

// Qt Network costs start-up time; it comes with the module at a transport's first request.
// It runs in a process of its own, where nothing was sent yet.
// (The test program itself links Qt Network for its server, so the module is what is looked for.)
TEST(NetworkModuleLoadingTest, TheModuleLoadsWithTheFirstRequestNotWithTheTransport)
{
    if (!FreshProcess::runsHere())
        return;
    ASSERT_FALSE(isMappedIntoThisProcess(NetworkModule::fileName().toLatin1())) << "loaded before any request";
    TestHttpServer server;
    server.on("GET", QStringLiteral("/hello"), ScriptedReply::raw(200, "text/plain", "hi"));
    HttpTransport transport;
    transport.setDiskCache(QTemporaryDir().path(), 1024 * 1024);
    transport.setTransferTimeout(5000);
    EXPECT_FALSE(isMappedIntoThisProcess(NetworkModule::fileName().toLatin1()));

    HttpReply* reply = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/hello")))));
    EXPECT_TRUE(isMappedIntoThisProcess(NetworkModule::fileName().toLatin1()));
    QSignalSpy finished(reply, &HttpReply::finished);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(reply->error(), HttpReply::NoError);
    EXPECT_EQ(reply->readAll(), QByteArray("hi"));
}

TEST(HttpTransportTest, WithoutTheModuleEveryRequestFailsAMomentLaterSayingWhy)
{
    QTemporaryDir empty, broken;
    QFile notAModule(broken.filePath(NetworkModule::fileName()));
    ASSERT_TRUE(notAModule.open(QIODevice::WriteOnly));
    notAModule.write("not a library");
    notAModule.close();
    const struct {
        const char* name;
        QString folder;
        const char* reason;
    } cases[] = {
        {"no module in the folder", empty.path(), "is not in"},
        {"a file that is no module", broken.path(), "cannot be loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NetworkModule module({c.folder});
        EXPECT_EQ(module.maker(), nullptr);
        HttpTransport transport(nullptr, &module);
        QPointer<HttpReply> reply = transport.send(HttpRequest(QUrl(QStringLiteral("http://127.0.0.1:9/"))));
        ASSERT_TRUE(reply);
        QSignalSpy finished(reply.data(), &HttpReply::finished);
        // Never inside the caller's frame, which connects after sending.
        EXPECT_EQ(finished.count(), 0);
        EXPECT_TRUE(reply->isRunning());
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_FALSE(reply->isRunning());
        EXPECT_EQ(reply->error(), HttpReply::UnknownNetworkError);
        EXPECT_FALSE(reply->httpStatus().isValid());
        EXPECT_TRUE(reply->errorString().contains(NetworkModule::fileName())) << reply->errorString().toStdString();
        EXPECT_TRUE(reply->errorString().contains(QLatin1String(c.reason))) << reply->errorString().toStdString();
        QTest::qWait(20);
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST(HttpTransportTest, ARequestArrivesAsBuiltAndItsAnswerReadsAsSent)
{
    TestHttpServer server;
    server.on("POST", QStringLiteral("/form"),
              ScriptedReply::raw(201, "application/json; charset=utf-8", R"({"ok":true})").withHeader("X-Kept", "yes"));
    server.on("PUT", QStringLiteral("/form"), ScriptedReply::raw(404, "text/plain", "gone"));
    HttpTransport transport;

    HttpRequest post(QUrl(server.url(QStringLiteral("/form"))));
    post.verb = "POST";
    post.setHeader("Content-Type", "application/x-www-form-urlencoded");
    post.body = "a=1&b=%E4%BD%A0";
    HttpReply* answered = transport.send(post);
    QSignalSpy finished(answered, &HttpReply::finished);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(server.lastRequest().verb, QByteArray("POST"));
    EXPECT_EQ(server.lastRequest().contentType(), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(server.lastRequest().body, post.body);
    EXPECT_EQ(answered->error(), HttpReply::NoError);
    EXPECT_EQ(answered->httpStatus(), QVariant(201));
    EXPECT_EQ(answered->rawHeader("Content-Type"), QByteArray("application/json; charset=utf-8"));
    EXPECT_EQ(answered->rawHeader("X-Kept"), QByteArray("yes"));
    EXPECT_EQ(answered->contentLength(), QVariant(qlonglong(11)));
    EXPECT_EQ(answered->readAll(), QByteArray(R"({"ok":true})"));

    HttpRequest form(QUrl(server.url(QStringLiteral("/form"))));
    form.verb = "PUT";
    form.multipart = true;
    form.formParts.append({{{"Content-Disposition", "form-data; name=\"token\""}}, "t0k"});
    form.formParts.append({{{"Content-Disposition", "form-data; name=\"file\"; filename=\"file\""},
                            {"Content-Type", "image/png"}},
                           QByteArray("\x89PNG\0\x01", 6)});
    HttpReply* refused = transport.send(form);
    QSignalSpy refusedFinished(refused, &HttpReply::finished);
    ASSERT_TRUE(refusedFinished.wait(5000));
    const RecordedRequest& put = server.lastRequest();
    EXPECT_EQ(put.verb, QByteArray("PUT"));
    ASSERT_TRUE(put.isMultipart()) << put.contentType().constData();
    ASSERT_EQ(put.parts.size(), 2);
    EXPECT_EQ(put.parts[0].name, QStringLiteral("token"));
    EXPECT_EQ(put.parts[0].content, QByteArray("t0k"));
    EXPECT_EQ(put.parts[1].fileName, QStringLiteral("file"));
    EXPECT_EQ(put.parts[1].contentType, QByteArray("image/png"));
    EXPECT_EQ(put.parts[1].content, QByteArray("\x89PNG\0\x01", 6));
    // An HTTP answer, even a refusal, has its status; the error is the library's for the status.
    EXPECT_EQ(refused->httpStatus(), QVariant(404));
    EXPECT_NE(refused->error(), HttpReply::NoError);
    EXPECT_EQ(refused->readAll(), QByteArray("gone"));
}

TEST(HttpTransportTest, AnAbortedOrTimedOutRequestEndsWithItsOwnErrorAndNoStatus)
{
    TestHttpServer server;
    server.on("GET", QStringLiteral("/slow"), ScriptedReply::raw(200, "text/plain", "late").after(60000));
    HttpTransport transport;
    transport.setTransferTimeout(200);

    HttpReply* timedOut = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/slow")))));
    QSignalSpy timedOutFinished(timedOut, &HttpReply::finished);
    HttpRequest ownTimeout(QUrl(server.url(QStringLiteral("/slow"))));
    // Far beyond the transport's, so that a busy machine cannot end it before it is looked at.
    ownTimeout.transferTimeoutMilliseconds = 30000;
    HttpReply* aborted = transport.send(ownTimeout);
    QSignalSpy abortedFinished(aborted, &HttpReply::finished);
    ASSERT_TRUE(timedOutFinished.wait(20000));
    // The request's own time-out is longer than the transport's: it still runs.
    EXPECT_TRUE(aborted->isRunning());
    aborted->abort();
    EXPECT_TRUE(abortedFinished.count() == 1 || abortedFinished.wait(20000));

    // Qt ends a timed-out transfer as a cancelled one; callers tell the two apart themselves.
    EXPECT_EQ(timedOut->error(), HttpReply::OperationCanceledError);
    EXPECT_EQ(aborted->error(), HttpReply::OperationCanceledError);
    EXPECT_FALSE(timedOut->httpStatus().isValid());
    EXPECT_FALSE(aborted->httpStatus().isValid());
}

TEST(HttpTransportTest, ATransportDeletedWhileItsRequestRunsTakesTheReplyWithItQuietly)
{
    TestHttpServer server;
    server.on("GET", QStringLiteral("/slow"), ScriptedReply::raw(200, "text/plain", "late").after(300));
    auto transport = std::make_unique<HttpTransport>();
    QPointer<HttpReply> reply = transport->send(HttpRequest(QUrl(server.url(QStringLiteral("/slow")))));
    bool finished = false;
    QObject::connect(reply.data(), &HttpReply::finished, [&finished] { finished = true; });
    ASSERT_TRUE(server.waitForRequests(1));
    transport.reset();
    EXPECT_TRUE(reply.isNull());
    QTest::qWait(500);
    EXPECT_FALSE(finished);
}

// Whichever thread the network library works on, its answers reach the caller on the caller's
// thread, whole, and in the order the library gave them.
// An answer is handed to the caller in blocks of the bytes that came, so a short answer holds
// its own size until the caller has read it, not the room of the reader's whole window.
TEST(HttpTransportTest, AnAnswerHoldsNoMoreMemoryThanItsBytes)
{
    const struct {
        const char* name;
        int bytes;
    } cases[] = {
        {"a few bytes", 5},
        {"a page of text", 3000},
        {"an answer Qt reads in several blocks", 40 * 1024},
    };
    TestHttpServer server;
    HttpTransport transport;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray body(c.bytes, '\0');
        for (int i = 0; i < body.size(); ++i)
            body[i] = char('a' + i % 23);
        server.on("GET", QStringLiteral("/body"), ScriptedReply::raw(200, "text/plain", body));
        HttpReply* reply = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/body")))));
        QSignalSpy finished(reply, &HttpReply::finished);
        ASSERT_TRUE(finished.wait(5000));
        const QByteArray read = reply->readAll();
        EXPECT_EQ(read, body);
        // Twice the bytes leave room for the caller's appending the blocks one to another.
        EXPECT_LE(read.capacity(), 2 * c.bytes + 64);
    }
}

// The start-up worker makes the network module's instance and Qt Network's first manager
// before the first window; the main thread's transports then send through that instance. The
// preparing sends nothing and starts no thread of Qt's.
TEST(NetworkModulePreparingTest, AModulePreparedOnAnotherThreadSendsNothingAndServesTheMainThreadsRequests)
{
    TestHttpServer server;
    server.on("GET", QStringLiteral("/hello"), ScriptedReply::raw(200, "text/plain", "hi"));
    const int qtThreadsBefore = threadsNamed("QNetworkAccess");
    std::unique_ptr<QThread> worker(QThread::create([] { NetworkModule::prepareInstalled(); }));
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    ASSERT_NE(NetworkModule::installed().maker(), nullptr) << NetworkModule::installed().error().toStdString();
    // Qt makes a manager's thread at its first request, inside the call that sends it.
    EXPECT_EQ(threadsNamed("QNetworkAccess"), qtThreadsBefore);

    HttpTransport transport;
    HttpReply* reply = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/hello")))));
    QSignalSpy finished(reply, &HttpReply::finished);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(reply->error(), HttpReply::NoError);
    EXPECT_EQ(reply->readAll(), QByteArray("hi"));
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(HttpTransportTest, AnswersReachTheCallersThreadWholeAndInTheirOrder)
{
    QByteArray big(3 * 1024 * 1024, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char('a' + i % 23);
    TestHttpServer server;
    server.on("GET", QStringLiteral("/big"), ScriptedReply::raw(200, "application/octet-stream", big));
    server.on("POST", QStringLiteral("/up"), ScriptedReply::raw(200, "text/plain", "ok"));
    HttpTransport transport;
    QThread* const callers = QThread::currentThread();

    HttpReply* download = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/big")))));
    QStringList said;
    QByteArray read;
    bool everyOnTheCallersThread = true;
    auto note = [&](const char* what) {
        everyOnTheCallersThread = everyOnTheCallersThread && QThread::currentThread() == callers;
        if (said.value(said.size() - 1) != QLatin1String(what))
            said.append(QLatin1String(what));
    };
    QObject::connect(download, &HttpReply::metaDataChanged, [&] {
        note("head");
        EXPECT_EQ(download->httpStatus(), QVariant(200));
        EXPECT_EQ(download->contentLength(), QVariant(qlonglong(big.size())));
    });
    QObject::connect(download, &HttpReply::readyRead, [&] {
        note("bytes");
        read += download->readAll();
    });
    QObject::connect(download, &HttpReply::finished, [&] {
        note("end");
        read += download->readAll();
    });
    QSignalSpy finished(download, &HttpReply::finished);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(everyOnTheCallersThread);
    EXPECT_EQ(said, QStringList({"head", "bytes", "end"}));
    EXPECT_EQ(read.size(), big.size());
    EXPECT_TRUE(read == big);
    EXPECT_EQ(download->rawHeader("content-type"), QByteArray("application/octet-stream"));

    HttpRequest post(QUrl(server.url(QStringLiteral("/up"))));
    post.verb = "POST";
    post.setHeader("Content-Type", "application/octet-stream");
    post.body = big;
    HttpReply* upload = transport.send(post);
    qint64 lastSent = -1, lastTotal = -1;
    bool uploadOnTheCallersThread = true;
    QObject::connect(upload, &HttpReply::uploadProgress, [&](qint64 sent, qint64 total) {
        uploadOnTheCallersThread = uploadOnTheCallersThread && QThread::currentThread() == callers;
        // The library ends with (0, 0) once the body is out.
        if (sent > lastSent) {
            lastSent = sent;
            lastTotal = total;
        }
    });
    QSignalSpy uploaded(upload, &HttpReply::finished);
    ASSERT_TRUE(uploaded.wait(10000));
    EXPECT_TRUE(uploadOnTheCallersThread);
    EXPECT_EQ(lastSent, qint64(big.size()));
    EXPECT_EQ(lastTotal, qint64(big.size()));
    EXPECT_EQ(upload->readAll(), QByteArray("ok"));
    EXPECT_EQ(server.lastRequest().body.size(), big.size());
}

TEST(HttpTransportTest, ARunningReplyAbortedOrDeletedEndsHereAtOnceAndTheTransportGoesOn)
{
    TestHttpServer server;
    server.on("GET", QStringLiteral("/slow"), ScriptedReply::raw(200, "text/plain", "late").after(300));
    server.on("GET", QStringLiteral("/hello"), ScriptedReply::raw(200, "text/plain", "hi"));
    HttpTransport transport;

    // Aborted before the network thread has even started it, and aborted while the server is
    // about to answer: either way it has ended when abort() returns, and nothing comes after.
    HttpReply* abortedAtOnce = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/slow")))));
    QSignalSpy atOnceEnded(abortedAtOnce, &HttpReply::finished);
    abortedAtOnce->abort();
    EXPECT_EQ(atOnceEnded.count(), 1);

    HttpReply* aborted = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/slow")))));
    QPointer<HttpReply> deleted = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/slow")))));
    QSignalSpy abortedEnded(aborted, &HttpReply::finished);
    QSignalSpy abortedRead(aborted, &HttpReply::readyRead);
    QSignalSpy abortedHead(aborted, &HttpReply::metaDataChanged);
    bool deletedEnded = false;
    QObject::connect(deleted.data(), &HttpReply::finished, [&deletedEnded] { deletedEnded = true; });
    ASSERT_TRUE(server.waitForRequests(2));
    aborted->abort();
    delete deleted.data();
    EXPECT_EQ(abortedEnded.count(), 1);
    EXPECT_FALSE(aborted->isRunning());
    EXPECT_EQ(aborted->error(), HttpReply::OperationCanceledError);
    EXPECT_EQ(abortedAtOnce->error(), HttpReply::OperationCanceledError);
    aborted->abort();
    EXPECT_EQ(abortedEnded.count(), 1);

    // The next request of the same transport is answered, after the server's slow answers.
    QTest::qWait(500);
    HttpReply* next = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/hello")))));
    QSignalSpy nextEnded(next, &HttpReply::finished);
    ASSERT_TRUE(nextEnded.wait(5000));
    EXPECT_EQ(next->error(), HttpReply::NoError);
    EXPECT_EQ(next->readAll(), QByteArray("hi"));
    EXPECT_EQ(atOnceEnded.count(), 1);
    EXPECT_EQ(abortedEnded.count(), 1);
    EXPECT_EQ(abortedRead.count(), 0);
    EXPECT_EQ(abortedHead.count(), 0);
    EXPECT_EQ(aborted->readAll(), QByteArray());
    EXPECT_FALSE(deletedEnded);
}

namespace {

// What Qt's HTTP thread is handed for each request it sends: Qt gives every request a delegate
// there, and every call for it (the start, a read-buffer size, an abort) is an event that wakes
// that thread. Counted through Qt's hook on every event delivered, in every thread, added while
// the program loads, before any thread runs (the hook's list is not guarded), and counting only
// while a test asks.
std::atomic<bool> g_countingQtsRequests = false;
std::atomic<int> g_callsToQtsRequest = 0;
std::atomic<int> g_qtsRequestsGone = 0;

bool noteEventForQtsRequest(void** data)
{
    if (!g_countingQtsRequests)
        return false;
    const auto* receiver = static_cast<QObject*>(data[0]);
    const auto* event = static_cast<QEvent*>(data[1]);
    if (qstrcmp(receiver->metaObject()->className(), "QHttpThreadDelegate") != 0)
        return false;
    if (event->type() == QEvent::MetaCall)
        ++g_callsToQtsRequest;
    else if (event->type() == QEvent::DeferredDelete)
        ++g_qtsRequestsGone;
    return false;
}

const bool g_qtsRequestsHooked = QInternal::registerCallback(QInternal::EventNotifyCallback, &noteEventForQtsRequest);

} // namespace

// Each request, whatever its verb and body, gives Qt's HTTP thread its read-buffer size once:
// right after Qt started it, as it is sent without a body and a turn later with one. A size given
// before Qt's start is dropped (the request would read unbounded); one given twice wakes Qt's
// thread for nothing. The answer is held, so the request is aborted while Qt waits for it.
TEST(QtHttpThreadCallsTest, EachRequestIsGivenItsReadBufferSizeOnce)
{
    ASSERT_TRUE(g_qtsRequestsHooked);
    const struct {
        const char* name;
        QByteArray verb;
        QByteArray body;
        bool multipart;
    } cases[] = {
        {"a GET", "GET", "", false},
        {"a DELETE without a body", "DELETE", "", false},
        {"a HEAD", "HEAD", "", false},
        {"a POST", "POST", R"({"rows":[1]})", false},
        {"a POST with an empty body", "POST", "", false},
        {"a PUT", "PUT", R"({"rows":[1]})", false},
        {"a DELETE with a body", "DELETE", R"({"rows":[1]})", false},
        {"a multipart POST", "POST", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        server.on(c.verb, QStringLiteral("/held"), ScriptedReply::raw(200, "text/plain", "hi"));
        server.hold(c.verb, QStringLiteral("/held"));
        HttpTransport transport;
        HttpRequest request(QUrl(server.url(QStringLiteral("/held"))));
        request.verb = c.verb;
        request.setHeader("Content-Type", "application/json");
        request.body = c.body;
        request.multipart = c.multipart;
        if (c.multipart)
            request.formParts.append({{{"Content-Disposition", "form-data; name=\"rows\""}}, "1"});
        g_callsToQtsRequest = 0;
        g_qtsRequestsGone = 0;
        g_countingQtsRequests = true;

        HttpReply* reply = transport.send(request);
        QSignalSpy finished(reply, &HttpReply::finished);
        ASSERT_TRUE(server.waitForRequests(1));
        reply->abort();
        ASSERT_TRUE(QTest::qWaitFor([] { return g_qtsRequestsGone == 1; }, 5000));
        g_countingQtsRequests = false;
        EXPECT_EQ(g_callsToQtsRequest, 3) << "its start, its read-buffer size and its abort";
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(reply->error(), HttpReply::OperationCanceledError);
    }
}

// A change of the time-out or the disk cache while the HTTP client's thread is busy (held up
// just after a redirect's next request went out, as a loaded machine can) returns at once: the
// screen that asked goes on. The request sent next still goes out under the new setting.
TEST(HttpTransportTest, ASettingChangedWhileTheClientThreadIsBusyHoldsUpNoCallerAndRulesTheNextRequest)
{
    constexpr int kClientThreadHeldUp = 60000;
    QTemporaryDir cache;
    const struct {
        const char* name;
        std::function<void(HttpTransport&)> change;
        const char* path;
        std::function<void(HttpReply*)> check;
    } cases[] = {
        {"a shorter time-out", [](HttpTransport& t) { t.setTransferTimeout(200); }, "/slow",
         [](HttpReply* reply) { EXPECT_EQ(reply->error(), HttpReply::OperationCanceledError); }},
        {"a disk cache", [&cache](HttpTransport& t) { t.setDiskCache(cache.path(), 1024 * 1024); }, "/kept",
         [&cache](HttpReply* reply) {
             EXPECT_EQ(reply->readAll(), QByteArray("kept"));
             QDirIterator kept(cache.path(), QDir::Files, QDirIterator::Subdirectories);
             EXPECT_TRUE(kept.hasNext()) << "the answer was not kept in the cache set before the request";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        server.on("GET", QStringLiteral("/from"),
                  ScriptedReply::raw(302, "text/plain", "moved along").withHeader("Location", "/to"));
        server.on("GET", QStringLiteral("/to"), ScriptedReply::raw(200, "text/plain", "arrived"));
        server.on("GET", QStringLiteral("/slow"), ScriptedReply::raw(200, "text/plain", "late").after(3000));
        server.on("GET", QStringLiteral("/kept"),
                  ScriptedReply::raw(200, "text/plain", "kept").withHeader("Cache-Control", "max-age=600"));
        // The client thread is held after the redirect until this test lets it go, or at the
        // latest once a caller waiting for it would have given up.
        QSemaphore letGo;
        std::atomic<bool> heldToTheEnd{false};
        HttpHoldUps holdUps;
        holdUps.afterRedirect = [&letGo, &heldToTheEnd] {
            if (!letGo.tryAcquire(1, kClientThreadHeldUp))
                heldToTheEnd = true;
        };
        HttpTransport transport;
        transport.setHoldUps(holdUps);
        HttpReply* first = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/from")))));
        QSignalSpy firstEnded(first, &HttpReply::finished);
        // The redirect's next request has gone out: the client thread is held up now.
        ASSERT_TRUE(server.waitForRequests(2));

        c.change(transport);
        HttpReply* next = transport.send(HttpRequest(QUrl(server.url(QString::fromLatin1(c.path)))));
        letGo.release();
        EXPECT_FALSE(heldToTheEnd) << "the caller waited for the busy client thread";

        QSignalSpy nextEnded(next, &HttpReply::finished);
        ASSERT_TRUE(nextEnded.count() == 1 || nextEnded.wait(kClientThreadHeldUp + 30000));
        c.check(next);
        ASSERT_TRUE(firstEnded.count() == 1 || firstEnded.wait(5000));
        EXPECT_EQ(first->readAll(), QByteArray("arrived"));
    }
}

// The quit ends the transports' threads; a request sent after that starts them again, with the
// disk cache and time-out set before.
TEST(HttpTransportTest, EndedConnectionsStartAgainWithTheirCacheAndTimeOut)
{
    TestHttpServer server;
    server.on("GET", QStringLiteral("/kept"),
              ScriptedReply::raw(200, "text/plain", "kept").withHeader("Cache-Control", "max-age=600"));
    server.on("GET", QStringLiteral("/slow"), ScriptedReply::raw(200, "text/plain", "late").after(3000));
    QTemporaryDir cache;
    HttpTransport transport;
    transport.setDiskCache(cache.path(), 1024 * 1024);
    transport.setTransferTimeout(200);

    HttpReply* first = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/kept")))));
    QSignalSpy firstEnded(first, &HttpReply::finished);
    ASSERT_TRUE(firstEnded.wait(5000));
    EXPECT_EQ(first->readAll(), QByteArray("kept"));
    ASSERT_EQ(server.requests().size(), 1);

    transport.endConnections();
    transport.endConnections();

    HttpRequest cached(QUrl(server.url(QStringLiteral("/kept"))));
    cached.cacheUse = HttpRequest::CacheUse::PreferCache;
    HttpReply* again = transport.send(cached);
    QSignalSpy againEnded(again, &HttpReply::finished);
    ASSERT_TRUE(againEnded.wait(5000));
    EXPECT_EQ(again->error(), HttpReply::NoError);
    EXPECT_EQ(again->readAll(), QByteArray("kept"));
    EXPECT_EQ(server.requests().size(), 1);

    HttpReply* slow = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/slow")))));
    QSignalSpy slowEnded(slow, &HttpReply::finished);
    ASSERT_TRUE(slowEnded.wait(20000));
    EXPECT_EQ(slow->error(), HttpReply::OperationCanceledError);
}

// The quit asks the connection threads to end and waits for none of them: with the client thread
// held up in a request, the call returns while the thread still runs, and the thread ends by
// itself once it is free. A request sent while it is still ending waits for that end and is
// answered on the thread started again.
TEST(HttpTransportTest, EndingTheConnectionsWaitsForNoBusyThreadAndARequestSentMeanwhileIsAnswered)
{
    // Held until this test lets it go, or at the latest once a caller waiting for it would have
    // given up.
    constexpr int kClientThreadHeldUp = 60000;
    QSemaphore letGo;
    std::atomic<bool> heldToTheEnd{false};
    HttpHoldUps holdUps;
    holdUps.afterRedirect = [&letGo, &heldToTheEnd] {
        if (!letGo.tryAcquire(1, kClientThreadHeldUp))
            heldToTheEnd = true;
    };
    TestHttpServer server;
    server.on("GET", QStringLiteral("/from"), ScriptedReply::raw(302, "text/plain", "moved along").withHeader("Location", "/to"));
    server.on("GET", QStringLiteral("/to"), ScriptedReply::raw(200, "text/plain", "arrived"));
    HttpTransport transport;
    transport.setHoldUps(holdUps);
    transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/from")))));
    // The redirect's next request has gone out: the client thread is held up now.
    ASSERT_TRUE(server.waitForRequests(2));

    transport.endConnections();
    EXPECT_EQ(threadsNamed("HTTP client"), 1) << "the call waited for the busy client thread to end";
    EXPECT_FALSE(heldToTheEnd) << "the call waited for the busy client thread to end";
    letGo.release();

    HttpReply* next = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/to")))));
    QSignalSpy nextEnded(next, &HttpReply::finished);
    ASSERT_TRUE(nextEnded.wait(30000));
    EXPECT_EQ(next->error(), HttpReply::NoError);
    EXPECT_EQ(next->readAll(), QByteArray("arrived"));

    transport.endConnections();
    EXPECT_TRUE(QTest::qWaitFor([] { return threadsNamed("HTTP client") + threadsNamed("QNetworkAccess") == 0; }, 20000))
        << "threads left: " << threadsNamed("HTTP client") << " client, " << threadsNamed("QNetworkAccess") << " of Qt's";
}

// Every transport sends on the one HTTP client thread, with a manager of its own: its disk cache
// (also one moved to another folder while it runs) and its time-out stay its own.
TEST(HttpTransportTest, TransportsOnTheOneClientThreadKeepTheirOwnCachesAndTimeOuts)
{
    TestHttpServer server;
    server.on("GET", QStringLiteral("/kept"),
              ScriptedReply::raw(200, "text/plain", "kept").withHeader("Cache-Control", "max-age=600"));
    server.on("GET", QStringLiteral("/slow"), ScriptedReply::raw(200, "text/plain", "late").after(1000));
    QTemporaryDir firstCache, secondCache, movedCache;
    HttpTransport first, second;
    first.setDiskCache(firstCache.path(), 1024 * 1024);
    first.setTransferTimeout(200);
    second.setDiskCache(secondCache.path(), 1024 * 1024);

    const struct {
        const char* name;
        HttpTransport* transport;
        const char* movedTo;
        int requestsAfter;
    } steps[] = {
        {"the first transport asks the server", &first, nullptr, 1},
        {"the first transport takes its cached copy", &first, nullptr, 1},
        {"the second transport's cache holds nothing", &second, nullptr, 2},
        {"the second transport takes its own copy", &second, nullptr, 2},
        {"the first transport's cache moved to an empty folder", &first, "moved", 3},
        {"the moved cache keeps the copy it took", &first, nullptr, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.movedTo)
            step.transport->setDiskCache(movedCache.path(), 1024 * 1024);
        HttpRequest request(QUrl(server.url(QStringLiteral("/kept"))));
        request.cacheUse = HttpRequest::CacheUse::PreferCache;
        HttpReply* reply = step.transport->send(request);
        QSignalSpy ended(reply, &HttpReply::finished);
        ASSERT_TRUE(ended.wait(5000));
        EXPECT_EQ(reply->error(), HttpReply::NoError);
        EXPECT_EQ(reply->readAll(), QByteArray("kept"));
        EXPECT_EQ(server.requests().size(), step.requestsAfter);
    }
    EXPECT_EQ(threadsNamed("HTTP client"), 1);

    // The first transport's time-out ends its slow request; the second has none and takes the answer.
    HttpReply* timedOut = first.send(HttpRequest(QUrl(server.url(QStringLiteral("/slow")))));
    HttpReply* answered = second.send(HttpRequest(QUrl(server.url(QStringLiteral("/slow")))));
    QSignalSpy timedOutEnded(timedOut, &HttpReply::finished), answeredEnded(answered, &HttpReply::finished);
    ASSERT_TRUE(timedOutEnded.wait(5000));
    EXPECT_EQ(timedOut->error(), HttpReply::OperationCanceledError);
    EXPECT_TRUE(answered->isRunning());
    ASSERT_TRUE(answeredEnded.count() == 1 || answeredEnded.wait(5000));
    EXPECT_EQ(answered->error(), HttpReply::NoError);
    EXPECT_EQ(answered->readAll(), QByteArray("late"));
}

// A transport that ends its connections, or is deleted, while another one's request runs on the
// shared client thread leaves that request to come to its answer.
TEST(HttpTransportTest, ATransportEndedOrDeletedLeavesTheOthersRequestRunning)
{
    TestHttpServer server;
    server.on("GET", QStringLiteral("/quick"), ScriptedReply::raw(200, "text/plain", "quick"));
    server.on("GET", QStringLiteral("/slow"), ScriptedReply::raw(200, "text/plain", "late").after(500));
    enum class Leaving { EndsItsConnections, IsDeleted };
    const struct {
        const char* name;
        Leaving leaving;
    } cases[] = {
        {"the other transport ends its connections", Leaving::EndsItsConnections},
        {"the other transport is deleted", Leaving::IsDeleted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTransport staying;
        auto leaving = std::make_unique<HttpTransport>();
        HttpReply* quick = leaving->send(HttpRequest(QUrl(server.url(QStringLiteral("/quick")))));
        QSignalSpy quickEnded(quick, &HttpReply::finished);
        ASSERT_TRUE(quickEnded.wait(5000));

        const qsizetype asked = server.requests().size();
        HttpReply* slow = staying.send(HttpRequest(QUrl(server.url(QStringLiteral("/slow")))));
        QSignalSpy slowEnded(slow, &HttpReply::finished);
        ASSERT_TRUE(server.waitForRequests(int(asked) + 1));
        if (c.leaving == Leaving::EndsItsConnections)
            leaving->endConnections();
        else
            leaving.reset();

        ASSERT_TRUE(slowEnded.wait(5000));
        EXPECT_EQ(slow->error(), HttpReply::NoError);
        EXPECT_EQ(slow->readAll(), QByteArray("late"));
    }
}

namespace {

// What the transport lets wait for the caller's thread, and what Qt holds for it once told.
constexpr qint64 kWindow = 256 * 1024;
constexpr qint64 kBound = 2 * 1024 * 1024;
// What the loopback connection's buffers hold besides, with room to spare.
constexpr qint64 kConnectionHolds = 32 * 1024 * 1024;

// Where the endless server stops an answer: far past what a bounded Qt reads, so that a fault
// shows whole; and where Qt may read before it has its size, soon after the bound, since Qt takes
// the request's end only once the flood stops and a loaded machine reads slowly.
qint64 endlessAnswerStopsAt(bool sizedBeforeSent)
{
    return sizedBeforeSent ? 4 * kConnectionHolds : kBound + kConnectionHolds;
}

// How an endless answer's request ended for its caller: at its bound, or, while Qt's thread
// could not be reached, at its deadline; and never with more than one byte past its bound.
void expectEndedForTheCaller(HttpReply* reply, EndlessHttpServer::Pace pace, bool sizedBeforeSent, qint64 taken)
{
    if (pace == EndlessHttpServer::Pace::Drip) {
        EXPECT_TRUE(DownloadRules::wasTooLate(reply));
        EXPECT_GT(taken, 0) << "the drops came as they were sent";
    } else if (sizedBeforeSent) {
        EXPECT_TRUE(DownloadRules::wasTooLarge(reply));
    } else {
        EXPECT_TRUE(DownloadRules::wasTooLarge(reply) || DownloadRules::wasTooLate(reply));
    }
    EXPECT_LE(taken, kBound + 1);
}

} // namespace

// A server that never ends its answer, however the request was sent: the transport reads it no
// further than the request's byte bound, and no longer than its deadline, and the caller is
// given at most one byte past its bound.
//
// What Qt's own thread reads is bounded only when Qt has the read-buffer size before the request
// goes out: always for a request with a body, which Qt's thread writes only once it has the body
// from the transport's thread, queued there behind the size. A request without a body, and a
// redirect's GET, go out as Qt starts them; on a loaded machine the transport's thread can be
// held up before it gives the size, and a flood on this machine is then read by Qt's thread, in
// one loop that takes no event, until the flood pauses (QtReplyReader says why no public Qt means
// closes it). For those rows only the caller's part is checked.
TEST(HttpTransportTest, AnEndlessAnswerEndsAtItsBoundOrDeadlineWhateverTheRequest)
{
    const struct {
        const char* name;
        EndlessHttpServer::Pace pace;
        QByteArray verb;
        bool multipart;
        const char* path;
        bool sizedBeforeSent;
    } cases[] = {
        {"a flooded GET", EndlessHttpServer::Pace::Flood, "GET", false, "/endless", false},
        {"a flooded POST", EndlessHttpServer::Pace::Flood, "POST", false, "/endless", true},
        {"a flooded multipart PUT", EndlessHttpServer::Pace::Flood, "PUT", true, "/endless", true},
        {"a GET sent on to a flood", EndlessHttpServer::Pace::Flood, "GET", false, "/moved/endless", false},
        {"a POST sent on to a flood", EndlessHttpServer::Pace::Flood, "POST", false, "/moved/endless", false},
        {"a dripping GET", EndlessHttpServer::Pace::Drip, "GET", false, "/endless", false},
        {"a dripping POST", EndlessHttpServer::Pace::Drip, "POST", false, "/endless", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndlessHttpServer server(0, c.pace, endlessAnswerStopsAt(c.sizedBeforeSent));
        ASSERT_TRUE(server.listening());
        HttpTransport transport;
        HttpRequest request(QUrl(server.url(QString::fromLatin1(c.path))));
        request.verb = c.verb;
        request.setHeader("Content-Type", "application/json");
        request.body = R"({"rows":[1,2,3]})";
        if (c.multipart)
            request.formParts.append({{{"Content-Disposition", "form-data; name=\"rows\""}}, request.body});
        request.multipart = c.multipart;
        request.maximumReplyBytes = kBound;
        request.deadlineMilliseconds = 1500;
        QElapsedTimer clock;
        clock.start();
        HttpReply* reply = transport.send(request);
        qint64 taken = 0;
        QObject::connect(reply, &HttpReply::readyRead, [&] { taken += reply->readAll().size(); });
        QSignalSpy finished(reply, &HttpReply::finished);

        ASSERT_TRUE(finished.wait(20000)) << server.sent() / 1000000 << " MB sent";
        EXPECT_EQ(server.answered("/endless"), 1);
        expectEndedForTheCaller(reply, c.pace, c.sizedBeforeSent, taken);
        if (c.pace == EndlessHttpServer::Pace::Drip)
            EXPECT_GE(clock.elapsed(), 1400);
        else if (c.sizedBeforeSent)
            EXPECT_LT(server.sent(), kBound + kConnectionHolds);
    }
}

// The same on a connection an honest first answer left open, where the request goes out at once
// instead of after a connection is made: its answer, flooding or dripping, still ends at its bound
// or deadline, the network library closes the connection, and the transport's network thread is
// free for the next request afterwards. So too when the sending thread is held up just after a
// request went out, as a busy main thread is, while the answer floods back at once: what waits
// for it meanwhile is one window at most. And when the HTTP client's own thread is held up, as a
// loaded machine can, just after it sent a redirect's next request on, or between Qt's start of a
// request and its read-buffer size. Where Qt has the size before the request goes out, this
// process's memory stays near where it was and the server can send no more than the bound and
// what the connection holds; for the other rows that is Qt's part (see above), and in Qt's race
// the connection closes and the next request goes only once the flood stops.
TEST(HttpTransportTest, AnEndlessAnswerOnAConnectionKeptOpenEndsAtItsBoundOrDeadline)
{
    constexpr int kStall = 100;
    const struct {
        const char* name;
        EndlessHttpServer::Pace pace;
        QByteArray verb;
        bool multipart;
        const char* path;
        bool sizedBeforeSent;
        int senderHeldUp = 0;
        HttpHoldUps clientThreadHeldUp = {};
    } cases[] = {
        {"a flooded GET", EndlessHttpServer::Pace::Flood, "GET", false, "/endless", false},
        {"a flooded POST", EndlessHttpServer::Pace::Flood, "POST", false, "/endless", true},
        {"a flooded multipart PUT", EndlessHttpServer::Pace::Flood, "PUT", true, "/endless", true},
        {"a flooded DELETE", EndlessHttpServer::Pace::Flood, "DELETE", false, "/endless", false},
        {"a GET sent on to a flood", EndlessHttpServer::Pace::Flood, "GET", false, "/stay/endless", false},
        {"a POST sent on to a flood", EndlessHttpServer::Pace::Flood, "POST", false, "/stay/endless", false},
        {"a dripping GET", EndlessHttpServer::Pace::Drip, "GET", false, "/endless", false},
        {"a flooded GET, the sender held up", EndlessHttpServer::Pace::Flood, "GET", false, "/endless", false, kStall},
        {"a flooded DELETE, the sender held up", EndlessHttpServer::Pace::Flood, "DELETE", false, "/endless", false,
         kStall},
        {"a flooded POST, the sender held up", EndlessHttpServer::Pace::Flood, "POST", false, "/endless", true, kStall},
        {"a GET sent on to a flood, the sender held up", EndlessHttpServer::Pace::Flood, "GET", false, "/stay/endless",
         false, kStall},
        {"a dripping GET, the sender held up", EndlessHttpServer::Pace::Drip, "GET", false, "/endless", false, kStall},
        {"a GET sent on to a flood, the client thread held up", EndlessHttpServer::Pace::Flood, "GET", false,
         "/stay/endless", false, 0, {kStall, 0}},
        {"a POST sent on to a flood, the client thread held up", EndlessHttpServer::Pace::Flood, "POST", false,
         "/stay/endless", false, 0, {kStall, 0}},
        {"a GET sent on by a closing answer to a flood, the client thread held up", EndlessHttpServer::Pace::Flood,
         "GET", false, "/moved/endless", false, 0, {kStall, 0}},
        {"a flooded POST, the client thread held up before its size", EndlessHttpServer::Pace::Flood, "POST", false,
         "/endless", true, 0, {0, kStall}},
        {"a flooded multipart PUT, the client thread held up before its size", EndlessHttpServer::Pace::Flood, "PUT",
         true, "/endless", true, 0, {0, kStall}},
        {"a flooded GET, the client thread held up before its size", EndlessHttpServer::Pace::Flood, "GET", false,
         "/endless", false, 0, {0, kStall}},
    };
    TestHttpServer honest;
    honest.on("GET", QStringLiteral("/hello"), ScriptedReply::raw(200, "text/plain", "hi"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndlessHttpServer server(0, c.pace, endlessAnswerStopsAt(c.sizedBeforeSent));
        ASSERT_TRUE(server.listening());
        HttpTransport transport;
        transport.setHoldUps(c.clientThreadHeldUp);

        HttpReply* first = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/short")))));
        QSignalSpy firstEnded(first, &HttpReply::finished);
        ASSERT_TRUE(firstEnded.wait(5000));
        ASSERT_EQ(first->error(), HttpReply::NoError);
        EXPECT_EQ(first->readAll(), QByteArray("{}"));

        HttpRequest request(QUrl(server.url(QString::fromLatin1(c.path))));
        request.verb = c.verb;
        if (c.verb != "GET" && c.verb != "DELETE") {
            request.setHeader("Content-Type", "application/json");
            request.body = R"({"rows":[1,2,3]})";
        }
        if (c.multipart)
            request.formParts.append({{{"Content-Disposition", "form-data; name=\"rows\""}}, request.body});
        request.multipart = c.multipart;
        request.maximumReplyBytes = kBound;
        request.deadlineMilliseconds = 1500;
        const qint64 residentBefore = residentMegabytes();
        qint64 residentMost = residentBefore;
        QElapsedTimer clock;
        clock.start();
        HttpReply* reply = transport.send(request);
        qint64 taken = 0;
        QObject::connect(reply, &HttpReply::readyRead, [&] { taken += reply->readAll().size(); });
        QSignalSpy finished(reply, &HttpReply::finished);
        if (c.senderHeldUp > 0) {
            // A busy main thread: not a wait for anything.
            QThread::msleep(c.senderHeldUp);
            // What was handed on meanwhile is taken in one turn of this thread's loop.
            QCoreApplication::processEvents();
            EXPECT_LE(taken, kWindow) << "what waited for the busy thread";
        }

        ASSERT_TRUE(QTest::qWaitFor([&] {
            residentMost = std::max(residentMost, residentMegabytes());
            return !finished.isEmpty();
        }, 20000)) << server.sent() / 1000000 << " MB sent";
        // Qt may follow a redirect on a connection of its own while the first is still busy.
        if (QByteArray(c.path) == "/endless")
            EXPECT_EQ(server.accepted(), 1) << "the honest answer's connection carried the endless one";
        EXPECT_EQ(server.answered("/endless"), 1);
        expectEndedForTheCaller(reply, c.pace, c.sizedBeforeSent, taken);
        if (c.pace == EndlessHttpServer::Pace::Drip)
            EXPECT_GE(clock.elapsed(), 1400);
        // A redirect that closed its connection leaves two to close.
        const int closedAtTheEnd = QByteArray(c.path).startsWith("/moved") ? 2 : 1;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            residentMost = std::max(residentMost, residentMegabytes());
            return server.closed() >= closedAtTheEnd;
        }, 30000)) << "the endless answer's connection is still read: " << server.sent() / 1000000 << " MB sent";
        if (c.pace == EndlessHttpServer::Pace::Drip) {
            EXPECT_LT(server.sent(), 1024) << "read after the end";
        } else if (c.sizedBeforeSent) {
            EXPECT_LT(server.sent(), kBound + kConnectionHolds) << "read after the end";
            EXPECT_LT(residentMost - residentBefore, (kBound + kConnectionHolds) / (1024 * 1024))
                << server.sent() / 1000000 << " MB sent";
        }

        HttpReply* next = transport.send(HttpRequest(QUrl(honest.url(QStringLiteral("/hello")))));
        QSignalSpy nextEnded(next, &HttpReply::finished);
        ASSERT_TRUE(nextEnded.wait(30000)) << "the network thread is still held by the endless answer";
        EXPECT_EQ(next->readAll(), QByteArray("hi"));
    }
}

// The transport follows an answer that moves a request as browsers do: 307 and 308 send the same
// request again, body and all; 301, 302 and 303 ask for the new address with a GET. The caller
// sees only the last answer, at its address, and never the moving answers' own bodies, even one
// that never ends.
TEST(HttpTransportTest, ARequestMovedElsewhereArrivesThereAsTheStatusSays)
{
    const QByteArray body = R"({"rows":[1,2,3]})";
    const struct {
        const char* name;
        QByteArray verb;
        bool multipart;
        int status;
        QByteArray location;
        QByteArray arrivesAs;
        bool bodyKept;
        bool movingBodyEndless;
    } cases[] = {
        {"a GET moved for a while", "GET", false, 302, "/to", "GET", false, false},
        {"a GET moved for good, to a whole address", "GET", false, 301, "http://127.0.0.1:%1/to", "GET", false, false},
        {"a POST moved for good", "POST", false, 301, "/to", "GET", false, false},
        {"a POST moved for a while", "POST", false, 302, "/to", "GET", false, false},
        {"a POST seen elsewhere", "POST", false, 303, "to", "GET", false, false},
        {"a DELETE seen elsewhere", "DELETE", false, 303, "/to", "GET", false, false},
        {"a POST sent again elsewhere", "POST", false, 307, "/to", "POST", true, false},
        {"a multipart PUT sent again elsewhere for good", "PUT", true, 308, "/to", "PUT", true, false},
        {"a GET moved by an answer that never ends", "GET", false, 302, "/to", "GET", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        QByteArray location = c.location;
        location.replace("%1", QByteArray::number(server.port()));
        ScriptedReply moving = ScriptedReply::raw(c.status, "text/plain", "moved along").withHeader("Location", location);
        if (c.movingBodyEndless)
            moving.dripping(64 * 1024, 5, true).announcing(-2);
        server.on(c.verb, QStringLiteral("/from"), moving);
        server.on(c.arrivesAs, QStringLiteral("/to"), ScriptedReply::raw(200, "text/plain", "arrived"));
        HttpTransport transport;
        HttpRequest request(QUrl(server.url(QStringLiteral("/from"))));
        request.verb = c.verb;
        request.setHeader("X-Asked-By", "the app");
        if (c.multipart) {
            request.formParts.append({{{"Content-Disposition", "form-data; name=\"rows\""}}, body});
            request.multipart = true;
        } else if (c.verb == "POST" || c.verb == "PUT") {
            request.setHeader("Content-Type", "application/json");
            request.body = body;
        }
        request.maximumReplyBytes = 1024 * 1024;
        HttpReply* reply = transport.send(request);
        QByteArray taken;
        QObject::connect(reply, &HttpReply::readyRead, [&] { taken += reply->readAll(); });
        QSignalSpy finished(reply, &HttpReply::finished);

        ASSERT_TRUE(finished.wait(10000));
        EXPECT_EQ(reply->error(), HttpReply::NoError) << reply->errorString().toStdString();
        EXPECT_EQ(reply->httpStatus(), QVariant(200));
        EXPECT_EQ(taken + reply->readAll(), QByteArray("arrived"));
        EXPECT_EQ(reply->url(), QUrl(server.url(QStringLiteral("/to"))));
        EXPECT_EQ(reply->requestUrl(), QUrl(server.url(QStringLiteral("/from"))));
        ASSERT_EQ(server.requests().size(), 2);
        const RecordedRequest& arrived = server.requests().at(1);
        EXPECT_EQ(arrived.path, QStringLiteral("/to"));
        EXPECT_EQ(arrived.verb, c.arrivesAs);
        EXPECT_EQ(arrived.headers.value("x-asked-by"), QByteArray("the app"));
        if (!c.bodyKept) {
            EXPECT_TRUE(arrived.body.isEmpty());
            EXPECT_FALSE(arrived.headers.contains("content-type"));
        } else if (c.multipart) {
            ASSERT_EQ(arrived.parts.size(), 1);
            EXPECT_EQ(arrived.parts[0].name, QStringLiteral("rows"));
            EXPECT_EQ(arrived.parts[0].content, body);
        } else {
            EXPECT_EQ(arrived.body, body);
            EXPECT_EQ(arrived.contentType(), QByteArray("application/json"));
        }
    }
}

// A body was written for the server it was sent to: a 307 or 308 that would carry it (a session
// key, a profile's values) to another origin sends nothing there and ends the request.
TEST(HttpTransportTest, ABodyIsNeverCarriedToAnotherOrigin)
{
    for (const int status : {307, 308}) {
        SCOPED_TRACE(status);
        TestHttpServer elsewhere;
        elsewhere.on("POST", QStringLiteral("/taken"), ScriptedReply::raw(200, "text/plain", "thanks"));
        TestHttpServer server;
        server.on("POST", QStringLiteral("/from"),
                  ScriptedReply::raw(status, "text/plain", "go there")
                      .withHeader("Location", elsewhere.url(QStringLiteral("/taken")).toUtf8()));
        HttpTransport transport;
        HttpRequest request(QUrl(server.url(QStringLiteral("/from"))));
        request.verb = "POST";
        request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        request.body = "terminal_user_session_key=s3cret&weight=61.5";
        HttpReply* reply = transport.send(request);
        QSignalSpy finished(reply, &HttpReply::finished);
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_NE(reply->error(), HttpReply::NoError);
        EXPECT_EQ(server.requests().size(), 1);
        EXPECT_TRUE(elsewhere.requests().isEmpty()) << "the other origin heard nothing";
    }
}

// A request given up while a late hop of a loop waits its turn ends then, as given up.
TEST(HttpTransportTest, ARequestGivenUpBetweenHopsEndsThereAndGoesNoFurther)
{
    TestHttpServer server;
    server.on("GET", QStringLiteral("/from"),
              ScriptedReply::raw(302, "text/plain", "moved along").withHeader("Location", "/from"));
    HttpTransport transport;
    HttpReply* reply = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/from")))));
    QSignalSpy finished(reply, &HttpReply::finished);
    // The third answer moves it on only after a wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() >= 3; }, 10000));
    reply->abort();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_EQ(reply->error(), HttpReply::OperationCanceledError) << reply->errorString().toStdString();
    EXPECT_LE(server.requests().size(), 4);
}

// A redirect the transport will not follow ends the request with an error of the network library
// and hands the caller none of the moving answer's body: one that names no address, one to
// another scheme, which would read a file of the phone, and a chain that goes on and on.
TEST(HttpTransportTest, ARedirectNotToBeFollowedEndsTheRequestSayingWhy)
{
    const struct {
        const char* name;
        QList<QPair<QByteArray, QByteArray>> headers;
        int error;
        int requests;
    } cases[] = {
        {"no address", {}, QNetworkReply::ProtocolUnknownError, 1},
        {"an address that is none", {{"Location", "http://[::1"}}, QNetworkReply::ProtocolUnknownError, 1},
        {"to a file", {{"Location", "file:///etc/hostname"}}, QNetworkReply::ProtocolUnknownError, 1},
        {"to another protocol", {{"Location", "ftp://127.0.0.1/from"}}, QNetworkReply::ProtocolUnknownError, 1},
        // The first request and five hops.
        {"round and round", {{"Location", "/from"}}, QNetworkReply::TooManyRedirectsError, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        ScriptedReply moving = ScriptedReply::raw(302, "text/plain", "moved along");
        moving.headers = c.headers;
        server.on("GET", QStringLiteral("/from"), moving);
        HttpTransport transport;
        HttpReply* reply = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/from")))));
        QByteArray taken;
        QObject::connect(reply, &HttpReply::readyRead, [&] { taken += reply->readAll(); });
        QSignalSpy finished(reply, &HttpReply::finished);

        ASSERT_TRUE(finished.wait(10000));
        EXPECT_EQ(reply->error(), c.error) << reply->errorString().toStdString();
        EXPECT_FALSE(reply->errorString().isEmpty());
        EXPECT_EQ(taken + reply->readAll(), QByteArray());
        EXPECT_EQ(server.requests().size(), c.requests);
    }
}
