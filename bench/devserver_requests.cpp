// Requests per second of the dev server over loopback HTTP (sign-in and measurement upload),
// against a bare Qt HTTP server route answering a fixed body and raw SQLite inserts of the
// same measurement, measured in the same run; the ratios are printed at the end.
#include "support/DevServerBench.h"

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
