// A food submission of the most fields a request may hold, its keys in descending order (each
// sorting before every earlier one) against the same fields in ascending order, answered by the
// dev server directly in the same run; the ratio is printed at the end. Reading a request must
// not cost more for one order than for the other. Every submission is of a record of its own, so
// the server accepts each one and stores it (one record is taken once at a time).
#include "ApiRequest.h"
#include "DevServer.h"

#include "support/RatioReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct SignedInServer
{
    SignedInServer()
    {
        server = std::make_unique<DevServer>(folder.path());
        server->log().setSink([](const QString&) {});
        QString error;
        server->openData(QStringLiteral("http://127.0.0.1:9/"), &error);
        const ApiReply signedUp = server->answer("POST", "/api/v5/users/sign_up.json", "application/x-www-form-urlencoded",
                                                 "login=13800000000&password=bench-pass");
        key = QJsonDocument::fromJson(signedUp.body())
                  .object()
                  .value("data")
                  .toObject()
                  .value("user")
                  .toObject()
                  .value("terminal_user_session_key")
                  .toString()
                  .toUtf8();
    }
    // A manual food record of the diary not yet submitted, of a name of its own (one of a name
    // already kept would replace it).
    QByteArray freshHistoryId()
    {
        const ApiReply history = server->answer(
            "PUT", "/api/v5/foods_and_sports/add_food_history.json", "application/x-www-form-urlencoded",
            "terminal_user_session_key=" + key + "&food_history_params[][name]=food" + QByteArray::number(++records)
                + "&food_history_params[][calorie]=100&food_history_params[][code]=lunch");
        return QJsonDocument::fromJson(history.body())
            .object()
            .value("data")
            .toObject()
            .value("data_id_ary")
            .toArray()
            .at(0)
            .toString()
            .toUtf8();
    }
    QByteArray submission(bool descending, const QByteArray& historyId) const
    {
        QByteArray body = "terminal_user_session_key=" + key + "&food_history_id=" + historyId
                          + "&name=a&food_category_id=1&per_calorie=100&description=b";
        const int extra = ApiRequest::maxFields - 10;
        for (int i = 0; i < extra; ++i) {
            const int n = descending ? extra - 1 - i : i;
            body += "&k" + QByteArray::number(n).rightJustified(5, '0') + "=" + QByteArray::number(n);
        }
        return body;
    }

    QTemporaryDir folder;
    std::unique_ptr<DevServer> server;
    QByteArray key;
    int records = 0;
};

void run(benchmark::State& state, bool descending)
{
    SignedInServer signedIn;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray body = signedIn.submission(descending, signedIn.freshHistoryId());
        state.ResumeTiming();
        const ApiReply reply =
            signedIn.server->answer("PUT", "/api/v5/foods_and_sports/upload_food.json", "application/x-www-form-urlencoded", body);
        if (!reply.isSuccess()) {
            state.SkipWithError(("the submission was refused: " + reply.message()).toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SubmissionKeysAscending(benchmark::State& state)
{
    run(state, false);
}
BENCHMARK(BM_SubmissionKeysAscending)->Unit(benchmark::kMillisecond);

void BM_SubmissionKeysDescending(benchmark::State& state)
{
    run(state, true);
}
BENCHMARK(BM_SubmissionKeysDescending)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The order of the keys is the sender's choice: the server's reading, sorting and storing of
    // them should not notice it beyond the run's noise.
    RatioReport report({{"BM_SubmissionKeysDescending", "BM_SubmissionKeysAscending", 1.2,
                         "the same accepted submission with its keys in ascending order"}});
    benchmark::RunSpecifiedBenchmarks(&report);
    report.runInTurnsAndPrint();
    benchmark::Shutdown();
    return 0;
}
