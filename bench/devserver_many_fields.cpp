// A food submission of the most fields a request may hold, its keys in descending order (each
// sorting before every earlier one) against the same fields in ascending order, answered by the
// dev server directly in the same run; the ratio is printed at the end. Reading a request must
// not cost more for one order than for the other.
#include "ApiRequest.h"
#include "DevServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

std::map<std::string, double> secondsPerRequest;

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
        const ApiReply history = server->answer(
            "PUT", "/api/v5/foods_and_sports/add_food_history.json", "application/x-www-form-urlencoded",
            "terminal_user_session_key=" + key
                + "&food_history_params[][name]=a&food_history_params[][calorie]=100&food_history_params[][code]=lunch");
        historyId = QJsonDocument::fromJson(history.body())
                        .object()
                        .value("data")
                        .toObject()
                        .value("data_id_ary")
                        .toArray()
                        .at(0)
                        .toString()
                        .toUtf8();
    }
    QByteArray submission(bool descending) const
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
    QByteArray historyId;
};

void run(benchmark::State& state, bool descending, const char* name)
{
    SignedInServer signedIn;
    const QByteArray body = signedIn.submission(descending);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const ApiReply reply =
            signedIn.server->answer("PUT", "/api/v5/foods_and_sports/upload_food.json", "application/x-www-form-urlencoded", body);
        if (!reply.isSuccess())
            state.SkipWithError("the submission was refused");
    }
    secondsPerRequest[name] = timer.nsecsElapsed() / 1e9 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_SubmissionKeysAscending(benchmark::State& state)
{
    run(state, false, "ascending");
}
BENCHMARK(BM_SubmissionKeysAscending)->Unit(benchmark::kMillisecond);

void BM_SubmissionKeysDescending(benchmark::State& state)
{
    run(state, true, "descending");
}
BENCHMARK(BM_SubmissionKeysDescending)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (secondsPerRequest.count("ascending") && secondsPerRequest.count("descending") && secondsPerRequest["ascending"] > 0)
        std::printf("descending keys / ascending keys: %.2f (%.2f ms against %.2f ms a request)\n",
                    secondsPerRequest["descending"] / secondsPerRequest["ascending"], secondsPerRequest["descending"] * 1e3,
                    secondsPerRequest["ascending"] * 1e3);
    return 0;
}
