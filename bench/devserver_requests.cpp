// Requests per second of the dev server over loopback HTTP (sign-in and measurement upload),
// against a bare Qt HTTP server route answering a fixed body and raw SQLite inserts of the
// same measurement, measured in the same run; the ratios are printed at the end.
#include "DevServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHttpServer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

std::map<std::string, double> ratePerSecond;

// Runs `work` on the server thread and waits for it.
void onThread(QObject* context, const std::function<void()>& work)
{
    QMetaObject::invokeMethod(context, work, Qt::BlockingQueuedConnection);
}

// A server on a thread of its own, as the dev server runs beside the app under test.
struct ServerThread
{
    ServerThread()
    {
        thread.start();
        context.moveToThread(&thread);
    }
    ~ServerThread()
    {
        QThread* home = QThread::currentThread();
        onThread(&context, [this, home] {
            server.reset();
            context.moveToThread(home);
        });
        thread.quit();
        thread.wait();
    }
    QThread thread;
    QObject context;
    std::unique_ptr<QObject> server;
    quint16 port = 0;
};

// One keep-alive HTTP/1.1 connection with blocking reads.
class Client
{
public:
    explicit Client(quint16 port) : m_port(port) {}

    // The reply body; empty when the exchange failed. A connection the server closed is opened
    // again once.
    QByteArray request(const QByteArray& verb, const QByteArray& target, const QByteArray& contentType,
                       const QByteArray& body)
    {
        QByteArray reply = exchange(verb, target, contentType, body);
        if (reply.isEmpty()) {
            m_socket.abort();
            reply = exchange(verb, target, contentType, body);
        }
        return reply;
    }

private:
    QByteArray exchange(const QByteArray& verb, const QByteArray& target, const QByteArray& contentType,
                        const QByteArray& body)
    {
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            m_socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
            if (!m_socket.waitForConnected(5000))
                return {};
        }
        QByteArray head = verb + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n";
        if (!contentType.isEmpty())
            head += "Content-Type: " + contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
        m_socket.write(head + body);
        QByteArray received;
        qsizetype headerEnd = -1;
        qsizetype length = -1;
        while (true) {
            if (headerEnd < 0 && (headerEnd = received.indexOf("\r\n\r\n")) >= 0) {
                const QByteArray headers = received.left(headerEnd).toLower();
                const qsizetype at = headers.indexOf("content-length:");
                length = at < 0 ? 0 : headers.mid(at + 15, headers.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
            }
            if (headerEnd >= 0 && received.size() >= headerEnd + 4 + length) {
                if (received.left(headerEnd).toLower().contains("connection: close"))
                    m_socket.abort();
                return received.mid(headerEnd + 4, length);
            }
            if (!m_socket.waitForReadyRead(5000))
                return {};
            received += m_socket.readAll();
        }
    }

    quint16 m_port;
    QTcpSocket m_socket;
};

QByteArray form(const QList<QPair<QByteArray, QByteArray>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields)
        body += (body.isEmpty() ? "" : "&") + name + '=' + QUrl::toPercentEncoding(QString::fromUtf8(value));
    return body;
}

QByteArray measurementJson(qint64 userId, qint64 serial)
{
    const QJsonObject entry{{"id", "1"}, {"user_id", QString::number(userId)}, {"weight", "62.5"}, {"bodyfat", "21.3"},
                            {"subfat", "18.2"}, {"visfat", "6"}, {"bmr", "140"}, {"bodyage", "30"}, {"muscle", "45.1"},
                            {"bone", "28"}, {"bmi", "21.6"}, {"water", "55.0"}, {"score", "88"},
                            {"local_updated_at", "2024-02-10 08:00:00"}, {"resistance", "480"},
                            {"uuid", QStringLiteral("BENCHMARK%1").arg(serial)}, {"new_revision", "iphone"}};
    return QJsonDocument(QJsonObject{{"measurements", QJsonArray{entry}}}).toJson(QJsonDocument::Indented);
}

struct DevServerRun
{
    DevServerRun()
    {
        onThread(&server.context, [this] {
            auto* dev = new DevServer(folder.path());
            dev->log().setSink([](const QString&) {});
            server.port = dev->start(0, nullptr);
            server.server.reset(dev);
        });
    }
    // Signs up once; the session key and user id.
    void signUp(Client& client)
    {
        const QByteArray reply = client.request("POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
                                                form({{"login", "13800000000"}, {"password", "bench-pass"},
                                                      {"account_name", "bench"}, {"height", "170"}}));
        const QJsonObject user = QJsonDocument::fromJson(reply).object().value("data").toObject().value("user").toObject();
        sessionKey = user.value("terminal_user_session_key").toString().toUtf8();
        userId = qint64(user.value("id").toDouble());
    }

    QTemporaryDir folder;
    ServerThread server;
    QByteArray sessionKey;
    qint64 userId = 0;
};

bool succeeded(const QByteArray& reply)
{
    return reply.contains("\"code\":20000");
}

void recordRate(benchmark::State& state, const char* name, const QElapsedTimer& timer)
{
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (seconds > 0)
        ratePerSecond[name] = double(state.iterations()) / seconds;
    state.SetItemsProcessed(state.iterations());
}

void BM_DevServerSignIn(benchmark::State& state)
{
    DevServerRun run;
    Client client(run.server.port);
    run.signUp(client);
    const QByteArray body = form({{"login", "13800000000"}, {"password", "bench-pass"}, {"app_id", "Quenvar_Bodyfat"}});
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        if (!succeeded(client.request("POST", "/api/v5/users/sign_in.json", "application/x-www-form-urlencoded", body)))
            state.SkipWithError("a sign-in failed");
    }
    recordRate(state, "sign-in", timer);
}
BENCHMARK(BM_DevServerSignIn)->UseRealTime();

void BM_DevServerMeasurementUpload(benchmark::State& state)
{
    DevServerRun run;
    Client client(run.server.port);
    run.signUp(client);
    qint64 serial = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const QByteArray body = form({{"terminal_user_session_key", run.sessionKey},
                                      {"json", measurementJson(run.userId, ++serial)}});
        if (!succeeded(client.request("POST", "/api/v5/measurements/synchronize.json",
                                      "application/x-www-form-urlencoded", body)))
            state.SkipWithError("an upload failed");
    }
    recordRate(state, "upload", timer);
}
BENCHMARK(BM_DevServerMeasurementUpload)->UseRealTime();

// Baseline: the HTTP layer alone, a route answering a fixed envelope.
void BM_BareHttpServerFixedBody(benchmark::State& state)
{
    ServerThread server;
    onThread(&server.context, [&server] {
        auto* bare = new QHttpServer;
        bare->route(QStringLiteral("/fixed"), [] {
            return QHttpServerResponse("application/json", QByteArray("{\"status\":{\"code\":20000,\"message\":\"ok\"},\"data\":{}}"));
        });
        server.port = bare->listen(QHostAddress::LocalHost, 0);
        server.server.reset(bare);
    });
    Client client(server.port);
    const QByteArray body = form({{"login", "13800000000"}, {"password", "bench-pass"}});
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        if (!succeeded(client.request("POST", "/fixed", "application/x-www-form-urlencoded", body)))
            state.SkipWithError("a request failed");
    }
    recordRate(state, "bare route", timer);
}
BENCHMARK(BM_BareHttpServerFixedBody)->UseRealTime();

// Baseline: the upload's storage alone, one committed insert of the same entry per iteration.
void BM_RawSqliteInsertOfTheEntry(benchmark::State& state)
{
    QTemporaryDir folder;
    sqlite3* db = nullptr;
    sqlite3_open((folder.path() + QStringLiteral("/raw.sqlite")).toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE m (id INTEGER PRIMARY KEY, uuid TEXT UNIQUE, entry TEXT)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO m (uuid, entry) VALUES (?, ?)", -1, &insert, nullptr);
    qint64 serial = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const QByteArray uuid = QByteArray::number(++serial);
        const QByteArray entry = measurementJson(1, serial);
        sqlite3_bind_text(insert, 1, uuid.constData(), int(uuid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, entry.constData(), int(entry.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            state.SkipWithError("an insert failed");
        sqlite3_reset(insert);
    }
    recordRate(state, "raw insert", timer);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteInsertOfTheEntry)->UseRealTime();

void printRatio(const char* what, const char* of, const char* against)
{
    if (!ratePerSecond.count(of) || !ratePerSecond.count(against))
        return;
    std::printf("%-34s %10.0f /s vs %-10s %10.0f /s: %.2f of the baseline\n", what, ratePerSecond[of], against,
                ratePerSecond[against], ratePerSecond[of] / ratePerSecond[against]);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n");
    printRatio("sign-in (salted hash check)", "sign-in", "bare route");
    printRatio("measurement upload", "upload", "bare route");
    printRatio("measurement upload", "upload", "raw insert");
    return 0;
}
