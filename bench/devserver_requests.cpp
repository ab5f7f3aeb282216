// Requests per second of the dev server over loopback HTTP, each answered as a success: a
// sign-in against the salted password check it must make, and a measurement upload, each row
// stored, against a bare Qt HTTP server route answering a fixed body plus a raw SQLite insert of
// the same measurement; measured in the same run, the ratios are printed at the end.
#include "Credentials.h"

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
#include <vector>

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
        if (!succeeded(client.request("POST", "/api/v5/users/sign_in.json", "application/x-www-form-urlencoded", body))) {
            state.SkipWithError("a sign-in failed");
            break;
        }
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
        if (!uploadStored(client.request("POST", "/api/v5/measurements/synchronize.json",
                                         "application/x-www-form-urlencoded", body))) {
            state.SkipWithError("an upload was refused or a row not stored");
            break;
        }
    }
    recordRate(state, "upload", timer);
}
BENCHMARK(BM_DevServerMeasurementUpload)->UseRealTime();

// Floor of a sign-in: the salted password check it must make, alone.
void BM_PasswordCheckAlone(benchmark::State& state)
{
    const QString stored = Credentials::hashPassword(QStringLiteral("bench-pass"));
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        if (!Credentials::verifyPassword(QStringLiteral("bench-pass"), stored)) {
            state.SkipWithError("the password was not taken");
            break;
        }
    }
    recordRate(state, "password check", timer);
}
BENCHMARK(BM_PasswordCheckAlone)->UseRealTime();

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

// Prints the rate of `of` as a share of its floor's, the floor's time being the sum of the times
// of `floors`, against a goal of at least `goal` of it.
bool printGoal(const char* what, const char* of, const std::vector<const char*>& floors, const char* floorText,
               double goal)
{
    double floorSeconds = 0;
    for (const char* floor : floors) {
        if (!ratePerSecond.count(floor) || ratePerSecond[floor] <= 0) {
            std::printf("%-28s not measured: %s failed: MISSED\n", what, floor);
            return false;
        }
        floorSeconds += 1 / ratePerSecond[floor];
    }
    if (!ratePerSecond.count(of)) {
        std::printf("%-28s not measured: its requests failed: MISSED\n", what);
        return false;
    }
    const double share = ratePerSecond[of] * floorSeconds;
    const bool met = share >= goal;
    std::printf("%-28s %8.0f /s vs %8.0f /s: %.2f of the floor's rate (goal at least %.2f): %s  floor: %s\n", what,
                ratePerSecond[of], 1 / floorSeconds, share, goal, met ? "met" : "MISSED", floorText);
    return met;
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
    // A sign-in is its password check, slow on purpose, made on a password thread: the hand-offs
    // and the new session's write within the check's time again keep it under a tenth of a second.
    printGoal("sign-in", "sign-in", {"password check"}, "the salted password check alone", 0.5);
    // An upload also reads its JSON, checks the session and the row, ranks the user and answers
    // the stored row: five times the bare answer and insert is still a thousand a second and
    // more, where a phone sends one a weighing.
    printGoal("measurement upload", "upload", {"bare route", "raw insert"},
              "a bare Qt HTTP route's fixed answer plus a raw SQLite insert of the entry", 0.2);
    return 0;
}
