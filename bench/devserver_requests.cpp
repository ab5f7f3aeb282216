// Requests of the dev server over loopback HTTP, each answered as a success: a sign-in against the
// salted password check it must make, and a measurement upload, each row stored, against a bare Qt
// HTTP server route answering a fixed body plus a raw SQLite insert of the same measurement. Each
// runs in turns with its floor, the order switched every round, timed by the CPU of the whole
// process: the server answers on threads of its own and hashes passwords below the priority of the
// thread that answers, so by real time a busy machine's other programs, which take a lowered
// thread's processor first, made the sign-in's ratio anything from 1.1 to 1.7 from run to run.
// Real time is shown beside it; the median round's ratio is printed at the end.
#include "Credentials.h"

#include "support/BenchMain.h"
#include "support/DevServerBench.h"
#include "support/RatioReport.h"

#include <QCoreApplication>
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

#include <memory>
#include <string>
#include <vector>

namespace {

void BM_DevServerSignIn(benchmark::State& state)
{
    DevServerRun run;
    Client client(run.server.port);
    run.signUp(client);
    const QByteArray body = form({{"login", "13800000000"}, {"password", "bench-pass"}, {"app_id", "Quenvar_Bodyfat"}});
    for (auto _ : state) {
        if (!succeeded(client.request("POST", "/api/v5/users/sign_in.json", "application/x-www-form-urlencoded", body))) {
            state.SkipWithError("a sign-in failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DevServerSignIn)->MeasureProcessCPUTime();

void BM_DevServerMeasurementUpload(benchmark::State& state)
{
    DevServerRun run;
    Client client(run.server.port);
    run.signUp(client);
    qint64 serial = 0;
    for (auto _ : state) {
        const QByteArray body = form({{"terminal_user_session_key", run.sessionKey},
                                      {"json", measurementJson(run.userId, ++serial)}});
        if (!uploadStored(client.request("POST", "/api/v5/measurements/synchronize.json",
                                         "application/x-www-form-urlencoded", body))) {
            state.SkipWithError("an upload was refused or a row not stored");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DevServerMeasurementUpload)->MeasureProcessCPUTime();

// Floor of a sign-in: the salted password check it must make, alone.
void BM_PasswordCheckAlone(benchmark::State& state)
{
    const QString stored = Credentials::hashPassword(QStringLiteral("bench-pass"));
    for (auto _ : state) {
        if (!Credentials::verifyPassword(QStringLiteral("bench-pass"), stored)) {
            state.SkipWithError("the password was not taken");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PasswordCheckAlone)->MeasureProcessCPUTime();

// Floor of an upload: the HTTP layer alone, a route answering a fixed envelope, and the upload's
// storage alone, one committed insert of the same entry, one of each per iteration.
void BM_BareRouteAndRawInsert(benchmark::State& state)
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
    QTemporaryDir folder;
    sqlite3* db = nullptr;
    sqlite3_open((folder.path() + QStringLiteral("/raw.sqlite")).toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE m (id INTEGER PRIMARY KEY, uuid TEXT UNIQUE, entry TEXT)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO m (uuid, entry) VALUES (?, ?)", -1, &insert, nullptr);
    qint64 serial = 0;
    for (auto _ : state) {
        if (!succeeded(client.request("POST", "/fixed", "application/x-www-form-urlencoded", body))) {
            state.SkipWithError("a request failed");
            break;
        }
        const QByteArray uuid = QByteArray::number(++serial);
        const QByteArray entry = measurementJson(1, serial);
        sqlite3_bind_text(insert, 1, uuid.constData(), int(uuid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, entry.constData(), int(entry.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            state.SkipWithError("an insert failed");
            break;
        }
        sqlite3_reset(insert);
    }
    state.SetItemsProcessed(state.iterations());
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(BM_BareRouteAndRawInsert)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    // A sign-in is its password check, slow on purpose, made on a password thread: the hand-offs
    // and the new session's write within the check's time again keep it under a tenth of a second.
    // An upload also reads its JSON, checks the session and the row, ranks the user and answers
    // the stored row: five times the bare answer and insert is still a thousand a second and
    // more, where a phone sends one a weighing.
    return runBenchmarks(argc, argv,
                         {{{"BM_DevServerSignIn/process_time", "BM_PasswordCheckAlone/process_time", 2,
                            "the salted password check alone"},
                           {"BM_DevServerMeasurementUpload/process_time", "BM_BareRouteAndRawInsert/process_time", 5,
                            "a bare Qt HTTP route's fixed answer plus a raw SQLite insert of the entry"}}});
}
