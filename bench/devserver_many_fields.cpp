// A food submission of the most fields a request may hold, its keys in descending order (each
// sorting before every earlier one) against the same fields in ascending order, answered by the
// dev server directly on this thread; the ratio is printed at the end. Reading a request must not
// cost more for one order than for the other. Every submission is of a record of its own, so the
// server accepts each one and stores it (one record is taken once at a time). The two orders take
// turns on one server, submission by submission, timed by this thread's CPU, in rounds whose first
// order switches every round, the median round standing for the pair: as each submission stored
// makes the next a little dearer, runs of each order on servers of their own, after one another,
// set a store of one size against another's, and their rounds gave anything from 0.6 to 1.6.
#include "ApiRequest.h"
#include "DevServer.h"

#include "support/BenchMain.h"
#include "support/RoundRatios.h"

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

constexpr double kGoal = 1.2;
const int kRounds = benchRounds(7);
constexpr int kPairsARound = 20;
RoundRatios orders;
std::string refused;  // the first refusal, which ends the rounds

void BM_SubmissionKeysDescendingInTurnsWithAscending(benchmark::State& state)
{
    SignedInServer signedIn;
    orders.clock = "the thread's CPU";
    orders.otherClock = "real time";
    // One submission of the order, timed; the first refusal is kept in `refused`.
    const auto submit = [&](bool descending, double& cpu, double& real) {
        const QByteArray body = signedIn.submission(descending, signedIn.freshHistoryId());
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadSeconds();
        const ApiReply reply =
            signedIn.server->answer("PUT", "/api/v5/foods_and_sports/upload_food.json", "application/x-www-form-urlencoded", body);
        cpu += threadSeconds() - cpuStart;
        real += double(clock.nsecsElapsed()) / 1e9;
        if (!reply.isSuccess() && refused.empty())
            refused = "the submission was refused: " + reply.message().toStdString();
    };
    for (auto _ : state) {
        for (int round = 0; round < kRounds && refused.empty(); ++round) {
            double descendingCpu = 0, descendingReal = 0, ascendingCpu = 0, ascendingReal = 0;
            for (int pair = 0; pair < kPairsARound && refused.empty(); ++pair)
                inRoundOrder(round, [&] { submit(true, descendingCpu, descendingReal); },
                             [&] { submit(false, ascendingCpu, ascendingReal); });
            orders.add(descendingCpu, ascendingCpu, descendingReal, ascendingReal);
        }
    }
    if (!refused.empty())
        state.SkipWithError(refused.c_str());
    state.SetItemsProcessed(int64_t(kRounds) * kPairsARound * 2);
}
BENCHMARK(BM_SubmissionKeysDescendingInTurnsWithAscending)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The order of the keys is the sender's choice: the server's reading, sorting and storing of
    // them should not notice it beyond the run's noise.
    return runBenchmarks(argc, argv, {{}, {}, [] {
                                          printRoundRatios("keys descending / ascending", orders, kGoal,
                                                           "the same accepted submission with its keys in ascending order",
                                                           refused);
                                      }});
}
