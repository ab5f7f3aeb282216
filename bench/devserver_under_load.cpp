// How one client's heavy use of the dev server holds up everyone else. Four clients ask for
// their accounts (a session sign-in) again and again while one more client does one of the heavy
// things a client may do: uploads of 40,000 rows, uploads as large as the server reads, forty
// pipelined 8 MB downloads on a socket it never reads, 16 MB feedback posts, and sixteen clients
// signing in at once. The floor is the same four clients with the server otherwise idle; the goal
// is their p99 under 100 ms whatever the heavy client does. Then two throughputs against their
// floors: a lone uploader while sixteen clients sign in, against the uploader alone (goal: at
// least half), and a page of the topic list against one measurement upload (goal: at least as fast).
#include "support/DevServerBench.h"

#include "CommunityTopics.h"
#include "MeasurementRoutes.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kOthers = 4;
constexpr int kSigners = 16;
constexpr double kSeconds = 3.0;
constexpr double kGoalMs = 100.0;

struct OthersOutcome
{
    double p99Ms = 0;
    double perSecond = 0;
    qint64 refused = 0;  // the others' requests not answered with success: their times do not count
    qint64 grownKb = 0;  // how much the process grew while the heavy client ran
    qint64 heavyAnswers = 0;  // the heavy client's requests answered, and the first answer's status
    QByteArray heavyStatus;
};
std::atomic<qint64> heavyAnswers{0};
std::mutex heavyStatusLock;
QByteArray heavyStatus;

// Counts an answer of the heavy client; the first one's envelope code stands for the rest.
void countHeavy(const QByteArray& reply)
{
    if (heavyAnswers++ == 0) {
        const std::lock_guard<std::mutex> guard(heavyStatusLock);
        const qsizetype at = reply.indexOf("\"code\":");
        heavyStatus = at < 0 ? QByteArray("none") : reply.mid(at + 7, 5);
    }
}
std::map<std::string, OthersOutcome> othersWhile;
std::map<std::string, double> ratePerSecond;

QByteArray loginOf(int account)
{
    return "1390000" + QByteArray::number(1000 + account);
}

// The server with the accounts every case uses, and a page of posts with likes and reviews.
struct LoadRun
{
    LoadRun()
    {
        Client client(run.server.port);
        for (int i = 0; i < kOthers + kSigners + 1; ++i)
            accounts.push_back(signUpAccount(client, loginOf(i)));
        onThread(&run.server.context, [this] {
            auto* dev = static_cast<DevServer*>(run.server.server.get());
            DevServerDatabase& database = dev->context().database;
            const qint64 board = database.row(QStringLiteral("SELECT id FROM community_clubs WHERE is_column = 1 LIMIT 1"))
                                     .value(QStringLiteral("id"))
                                     .toLongLong();
            CommunityTopics topics(dev->context());
            for (int post = 0; post < 20; ++post) {
                CommunityTopics::NewTopic topic;
                topic.clubId = board;
                topic.authorId = accounts[size_t(post % kOthers)].userId;
                topic.content = QStringLiteral("今天又轻了一点，继续加油！第%1条").arg(post);
                const qint64 id = topics.addTopic(topic);
                for (int liker = 0; liker < 3; ++liker)
                    topics.setLiked(id, accounts[size_t(kOthers + liker)].userId, true);
                for (int review = 0; review < 4; ++review) {
                    CommunityTopics::NewReview written;
                    written.topicId = id;
                    written.userId = accounts[size_t(kOthers + review)].userId;
                    written.content = QStringLiteral("坚持就是胜利");
                    topics.addReview(written);
                }
            }
            bigFile = dev->context().files.store(QByteArray(8 * 1024 * 1024, 'x'), "application/octet-stream",
                                                 QStringLiteral("bench/"));
        });
    }

    DevServerRun run;
    std::vector<BenchAccount> accounts;  // the others', then the signers', then the heavy client's
    QString bigFile;
};

std::unique_ptr<LoadRun> sharedRun;

LoadRun& loadRun()
{
    if (!sharedRun)
        sharedRun = std::make_unique<LoadRun>();
    return *sharedRun;
}

QByteArray sessionForm(const BenchAccount& account)
{
    return form({{"terminal_user_session_key", account.sessionKey}});
}

// The four others ask for their accounts for `kSeconds` while `heavy` runs beside them on its
// own threads (until told to stop); their p99 and requests a second.
OthersOutcome measureOthers(const std::function<void(const std::atomic<bool>& stop)>& heavy, int heavyThreads)
{
    LoadRun& load = loadRun();
    std::atomic<bool> stop{false};
    std::vector<std::thread> heavies;
    const qint64 before = residentKb();
    qint64 peak = before;
    heavyAnswers = 0;
    heavyStatus = "none";
    for (int i = 0; i < heavyThreads; ++i)
        heavies.emplace_back([&] { heavy(stop); });
    std::mutex lock;
    std::vector<double> latencies;
    std::atomic<qint64> refused{0};
    std::vector<std::thread> others;
    for (int i = 0; i < kOthers; ++i) {
        others.emplace_back([&, i] {
            Client client(load.run.server.port);
            const QByteArray body = sessionForm(load.accounts[size_t(i)]);
            std::vector<double> mine;
            QElapsedTimer whole;
            whole.start();
            while (whole.elapsed() < qint64(kSeconds * 1000)) {
                QElapsedTimer one;
                one.start();
                if (succeeded(client.request("POST", "/api/v5/users/session_sign_in.json",
                                             "application/x-www-form-urlencoded", body)))
                    mine.push_back(one.nsecsElapsed() / 1e6);
                else
                    ++refused;
            }
            const std::lock_guard<std::mutex> guard(lock);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (int i = 0; i < int(kSeconds * 10); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        peak = std::max(peak, residentKb());
    }
    for (std::thread& other : others)
        other.join();
    stop = true;
    for (std::thread& thread : heavies)
        thread.join();
    std::sort(latencies.begin(), latencies.end());
    OthersOutcome outcome;
    if (!latencies.empty())
        outcome.p99Ms = latencies[std::min(latencies.size() - 1, size_t(double(latencies.size()) * 0.99))];
    outcome.perSecond = double(latencies.size()) / kSeconds;
    outcome.refused = refused;
    outcome.grownKb = peak - before;
    outcome.heavyAnswers = heavyAnswers;
    outcome.heavyStatus = heavyStatus;
    return outcome;
}

void recordOthers(benchmark::State& state, const char* name, const OthersOutcome& outcome)
{
    othersWhile[name] = outcome;
    state.counters["others_p99_ms"] = outcome.p99Ms;
    state.counters["others_per_s"] = outcome.perSecond;
    state.counters["grown_MB"] = double(outcome.grownKb) / 1024;
}

// The heavy client's requests, each on a connection of its own when the server closes it.
void repeatedly(const std::atomic<bool>& stop, const QByteArray& path, const QByteArray& body)
{
    Client client(loadRun().run.server.port);
    while (!stop)
        countHeavy(client.request("POST", path, "application/x-www-form-urlencoded", body));
}

QByteArray uploadForm(const BenchAccount& account, int rows, qint64 serial)
{
    return form({{"terminal_user_session_key", account.sessionKey}, {"json", measurementJson(account.userId, serial, rows)}});
}

void BM_OthersWhileTheServerIsIdle(benchmark::State& state)
{
    for (auto _ : state)
        recordOthers(state, "idle", measureOthers([](const std::atomic<bool>&) {}, 0));
}
BENCHMARK(BM_OthersWhileTheServerIsIdle)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OthersWhileOneUploads40000Rows(benchmark::State& state)
{
    const QByteArray body = uploadForm(loadRun().accounts.back(), 40000, 1);
    for (auto _ : state)
        recordOthers(state, "uploads of 40,000 rows",
                     measureOthers([&](const std::atomic<bool>& stop) {
                         repeatedly(stop, "/api/v5/measurements/synchronize.json", body);
                     }, 1));
}
BENCHMARK(BM_OthersWhileOneUploads40000Rows)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OthersWhileOneUploadsTheLargestBodyRead(benchmark::State& state)
{
    // As many rows as fit the largest upload body the server reads.
    const BenchAccount& heavy = loadRun().accounts.back();
    const qsizetype perRow = uploadForm(heavy, 2, 2).size() - uploadForm(heavy, 1, 2).size();
    int rows = int(MeasurementRoutes::uploadBodyBytes / perRow);
    while (uploadForm(heavy, rows, 99999).size() > MeasurementRoutes::uploadBodyBytes)
        rows -= 10;
    for (auto _ : state) {
        std::atomic<qint64> serial{100};
        recordOthers(state, "uploads of the largest body read",
                     measureOthers([&](const std::atomic<bool>& stop) {
                         Client client(loadRun().run.server.port);
                         while (!stop)
                             countHeavy(client.request("POST", "/api/v5/measurements/synchronize.json",
                                                       "application/x-www-form-urlencoded", uploadForm(heavy, rows, ++serial)));
                     }, 1));
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OthersWhileOneUploadsTheLargestBodyRead)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OthersWhileOneNeverReadsFortyPipelinedDownloads(benchmark::State& state)
{
    const QByteArray request = "GET /files/" + loadRun().bigFile.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (auto _ : state)
        recordOthers(state, "40 pipelined 8 MB downloads never read",
                     measureOthers([&](const std::atomic<bool>& stop) {
                         const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                         sockaddr_in address{};
                         address.sin_family = AF_INET;
                         address.sin_port = htons(loadRun().run.server.port);
                         address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                         ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
                         const QByteArray all = request.repeated(40);
                         ::send(fd, all.constData(), size_t(all.size()), MSG_NOSIGNAL);
                         while (!stop)
                             std::this_thread::sleep_for(std::chrono::milliseconds(20));
                         ::close(fd);
                     }, 1));
}
BENCHMARK(BM_OthersWhileOneNeverReadsFortyPipelinedDownloads)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OthersWhileOnePosts16MBFeedback(benchmark::State& state)
{
    const QByteArray body = form({{"content", QByteArray(16 * 1024 * 1024 - 1024, 'x')}});
    for (auto _ : state)
        recordOthers(state, "16 MB feedback posts",
                     measureOthers([&](const std::atomic<bool>& stop) { repeatedly(stop, "/api/v5/feedbacks", body); }, 1));
}
BENCHMARK(BM_OthersWhileOnePosts16MBFeedback)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Sixteen clients, each signing in to an account of its own again and again.
std::function<void(const std::atomic<bool>&)> signingIn()
{
    auto next = std::make_shared<std::atomic<int>>(0);
    return [next](const std::atomic<bool>& stop) {
        const int index = kOthers + (*next)++ % kSigners;
        repeatedly(stop, "/api/v5/users/sign_in.json", form({{"login", loginOf(index)}, {"password", "bench-pass"}}));
    };
}

void BM_OthersWhileSixteenSignIn(benchmark::State& state)
{
    for (auto _ : state)
        recordOthers(state, "16 clients signing in", measureOthers(signingIn(), kSigners));
}
BENCHMARK(BM_OthersWhileSixteenSignIn)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// One client's requests a second over `kSeconds` (a GET sends `body` as its query), with `beside` running on its own threads.
double rateOf(const QByteArray& verb, const QByteArray& path, const std::function<QByteArray(qint64 serial)>& body,
              const std::function<void(const std::atomic<bool>&)>& beside = {}, int besideThreads = 0)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < besideThreads; ++i)
        threads.emplace_back([&] { beside(stop); });
    Client client(loadRun().run.server.port);
    qint64 done = 0;
    QElapsedTimer whole;
    whole.start();
    while (whole.elapsed() < qint64(kSeconds * 1000)) {
        const QByteArray sent = body(done + 1);
        const QByteArray reply = verb == "GET" ? client.request(verb, path + '?' + sent, QByteArray(), QByteArray())
                                               : client.request(verb, path, "application/x-www-form-urlencoded", sent);
        if (!succeeded(reply))
            break;
        ++done;
    }
    const double rate = double(done) / (whole.nsecsElapsed() / 1e9);
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    return rate;
}

const BenchAccount& uploader()
{
    return loadRun().accounts.front();
}

void BM_LoneUploader(benchmark::State& state)
{
    static qint64 serial = 1000000;
    for (auto _ : state)
        ratePerSecond["upload alone"] = rateOf("POST", "/api/v5/measurements/synchronize.json",
                                               [](qint64) { return uploadForm(uploader(), 1, ++serial); });
    state.counters["per_s"] = ratePerSecond["upload alone"];
}
BENCHMARK(BM_LoneUploader)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LoneUploaderWhileSixteenSignIn(benchmark::State& state)
{
    static qint64 serial = 2000000;
    for (auto _ : state)
        ratePerSecond["upload beside 16 sign-ins"] =
            rateOf("POST", "/api/v5/measurements/synchronize.json", [](qint64) { return uploadForm(uploader(), 1, ++serial); },
                   signingIn(), kSigners);
    state.counters["per_s"] = ratePerSecond["upload beside 16 sign-ins"];
}
BENCHMARK(BM_LoneUploaderWhileSixteenSignIn)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_TopicListPage(benchmark::State& state)
{
    const BenchAccount& reader = loadRun().accounts.front();
    const QByteArray query = form({{"terminal_user_session_key", reader.sessionKey},
                                   {"user_id", QByteArray::number(reader.userId)}, {"topic_class", "hot"}});
    Client client(loadRun().run.server.port);
    const QJsonArray page = QJsonDocument::fromJson(client.request("GET", "/api/v5/healths/topic_list.json?" + query, {}, {}))
                                .object().value("data").toObject().value("topic_list").toArray();
    for (auto _ : state) {
        ratePerSecond["topic list page"] = rateOf("GET", "/api/v5/healths/topic_list.json", [&](qint64) { return query; });
        // A field of its own each time: no page is kept for it, so each is read from the store.
        ratePerSecond["topic list page read anew"] = rateOf(
            "GET", "/api/v5/healths/topic_list.json", [&](qint64 serial) { return query + "&asked=" + QByteArray::number(serial); });
    }
    state.counters["posts"] = page.size();
    state.counters["per_s"] = ratePerSecond["topic list page"];
}
BENCHMARK(BM_TopicListPage)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void printReport()
{
    std::printf("\nOther clients' p99 while one client does each (floor: the same clients, server otherwise idle; goal: p99 under %.0f ms)\n",
                kGoalMs);
    const auto floor = othersWhile.find("idle");
    for (const auto& [name, outcome] : othersWhile) {
        if (name == "idle" || floor == othersWhile.end())
            continue;
        const bool met = outcome.p99Ms < kGoalMs && outcome.refused == 0;
        std::printf("%-42s p99 %8.2f ms vs idle %6.2f ms: %6.2fx the floor, %s; others refused %lld; the process (server and "
                    "clients) grew %.0f MB; its requests answered %lld (code %s)\n",
                    name.c_str(), outcome.p99Ms, floor->second.p99Ms,
                    floor->second.p99Ms > 0 ? outcome.p99Ms / floor->second.p99Ms : 0.0, met ? "met" : "MISSED",
                    static_cast<long long>(outcome.refused), double(outcome.grownKb) / 1024,
                    static_cast<long long>(outcome.heavyAnswers), outcome.heavyStatus.constData());
    }
    const auto ratio = [](const char* what, const char* of, const char* floorName, double atLeast) {
        if (!ratePerSecond.count(of) || !ratePerSecond.count(floorName) || ratePerSecond[floorName] <= 0)
            return;
        const double value = ratePerSecond[of] / ratePerSecond[floorName];
        std::printf("%-42s %8.0f /s vs %-26s %8.0f /s: %.2f of the floor (goal at least %.1f) %s\n", what, ratePerSecond[of],
                    floorName, ratePerSecond[floorName], value, atLeast, value >= atLeast ? "met" : "MISSED");
    };
    std::printf("\nThroughput against its floor\n");
    ratio("a lone uploader beside 16 sign-ins", "upload beside 16 sign-ins", "upload alone", 0.5);
    ratio("a topic list page (20 posts)", "topic list page", "upload alone", 1.0);
    if (ratePerSecond.count("topic list page read anew") && ratePerSecond["upload alone"] > 0)
        std::printf("for comparison, no goal: the page read anew from the store (as after any write) %.0f /s: %.2f of an upload's rate\n",
                    ratePerSecond["topic list page read anew"],
                    ratePerSecond["topic list page read anew"] / ratePerSecond["upload alone"]);
    std::fflush(stdout);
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
    printReport();
    // The server's thread ends while the application still stands.
    sharedRun.reset();
    return 0;
}
