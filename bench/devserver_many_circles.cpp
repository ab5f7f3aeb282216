// What the size and shape of a community costs the lists of every post a reader may see: the hot
// list (its first page and the next) and the hot index, each page read anew (a field of its own
// each time, so no kept page answers it), in three communities: 100,000 posts spread over 1,000
// circles, the same over 10,000 circles (a tenth of them not public, the reader in three of
// those), a few public circles beside one that is not public whose 10,000 posts, hidden from
// the reader, are the community's newest, and a circle of 10,002 members beside a few small
// ones. Beside the lists of posts, each community's week's circle ranking and its circles by
// members are read, and in the last the crowded circle's member list and its manager's member
// groups, the reader managing it (read on the long-read threads: their real time is the one to
// look at). Each page's cost is set against an upload's on the same
// server in the same run, both timed by the server thread's CPU clock, asked in turns of ten
// within each round so that a slow spell of the shared machine falls on both, the median round
// standing for the page (goal: a page costs no more than an upload). By real time a reply also
// holds the client's, the HTTP engine's and the server's threads waiting for a processor, which
// on a busy machine outweighs the work: a second of each side after the other gave verdicts that
// changed from run to run. Beside it, an uploader's p99 while one client reads those pages anew
// against his p99 with the server otherwise idle, measured in turn in the same run (goal: at
// most 3x).
#include "support/BenchMain.h"
#include "support/DevServerBench.h"
#include "support/RoundRatios.h"

#include "DevServerDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kPeople = 1000;
constexpr double kPageGoal = 1.0;
constexpr double kP99Goal = 3.0;
const int kRounds = benchRounds(7);

struct Shape
{
    const char* name;
    int circles;         // public ones, but every `hiddenEvery`-th
    int posts;           // spread over them, round after round
    int hiddenEvery;     // 0: all of them public
    int newestHidden;    // posts of one more circle, not public, newer than all others
    int bigCircle = 0;   // members of one more circle, the reader among them, whose member list is read
};

const Shape kShapes[] = {{"1,000 circles", 1000, 100000, 10, 0},
                         {"10,000 circles", 10000, 100000, 10, 0},
                         {"10,000 hidden posts in one circle", 10, 10000, 0, 10000},
                         {"a circle of 10,002 members", 10, 1000, 0, 0, 10001}};

// What one shape measured.
struct Outcome
{
    // Each page's rounds: its time in an upload's, by the server thread's CPU and by real time.
    std::vector<std::pair<std::string, RoundRatios>> pageUploads;
    double uploadCpuMs = 0;  // an upload's median round, by the server thread's CPU
    double uploadRealMs = 0;
    double p99AloneMs = 0;
    double p99BesideMs = 0;
    std::string failure;
};
std::vector<std::pair<std::string, Outcome>> outcomes;

// The community of the shape, written beside the accounts the server already holds: people to
// write, like and review, the circles, and the posts with their likes and reviews. The reader is
// a member of three of the circles that are not public.
bool writeCommunity(DevServerDatabase& database, const Shape& shape, qint64 reader)
{
    const int hiddenCircle = shape.newestHidden > 0 ? shape.circles : -1;
    const int circles = shape.circles + (shape.newestHidden > 0 ? 1 : 0);
    const QString hiddenWhen = shape.hiddenEvery > 0
                                   ? QStringLiteral("c.n % %1 = %2 OR c.n = %3").arg(shape.hiddenEvery).arg(shape.hiddenEvery - 1)
                                   : QStringLiteral("c.n = %3");
    const QStringList statements{
        QStringLiteral("CREATE TEMP TABLE bench_numbers (n INTEGER PRIMARY KEY)"),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                       " INSERT INTO bench_numbers SELECT i FROM n")
            .arg(std::max({circles, shape.posts + shape.newestHidden, shape.bigCircle})),
        QStringLiteral("INSERT INTO users (login, created_at) SELECT 'many-' || n, '2026-01-01 00:00:00' FROM bench_numbers"
                       " WHERE n < %1")
            .arg(kPeople),
        QStringLiteral("INSERT INTO profiles (user_id, account_name, gender) SELECT id, '圈友' || id, id % 2 FROM users"
                       " WHERE login LIKE 'many-%'"),
        QStringLiteral("CREATE TEMP TABLE bench_people (n INTEGER PRIMARY KEY, id INTEGER NOT NULL)"),
        QStringLiteral("INSERT INTO bench_people SELECT ROW_NUMBER() OVER (ORDER BY id) - 1, id FROM users WHERE login LIKE 'many-%'"),
        QStringLiteral("INSERT INTO community_clubs (name, club_type, description) SELECT 'bench-' || n, 0, '一起' FROM bench_numbers"
                       " WHERE n < %1")
            .arg(circles),
        QStringLiteral("CREATE TEMP TABLE bench_circles (n INTEGER PRIMARY KEY, id INTEGER NOT NULL)"),
        QStringLiteral("INSERT INTO bench_circles SELECT ROW_NUMBER() OVER (ORDER BY id) - 1, id FROM community_clubs"
                       " WHERE name LIKE 'bench-%'"),
        QStringLiteral("INSERT INTO circle_profiles (club_id, club_code, purview) SELECT c.id, 'C' || c.id,"
                       " CASE WHEN %1 THEN 4 ELSE 1 END FROM bench_circles c")
            .arg(hiddenWhen.arg(hiddenCircle)),
        QStringLiteral("INSERT INTO community_club_members SELECT c.id, p.id FROM bench_circles c JOIN bench_people p"
                       " ON p.n IN (c.n % %1, (c.n * 7 + 1) % %1)")
            .arg(kPeople),
        QStringLiteral("INSERT INTO community_club_members SELECT c.id, ? FROM bench_circles c JOIN circle_profiles f"
                       " ON f.club_id = c.id WHERE f.purview = 4 AND c.n <> %1 ORDER BY c.n LIMIT 3")
            .arg(hiddenCircle),
        // Spread over the circles round after round and over the last ten days, eight seconds apart
        // (most of them this week's, which the week's ranking counts); the hidden circle's come
        // last, the newest.
        QStringLiteral("INSERT INTO community_topics (club_id, author_id, author_name, content, like_count, collect_count,"
                       " review_count, created_at, updated_at)"
                       " SELECT c.id, p.id, '圈友' || p.id, '今天在圈里打卡，第' || n.n || '天', 0, 0, 0,"
                       " strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', 'start of day', '-10 days',"
                       "  '+' || (n.n * 8) || ' seconds'),"
                       " strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', 'start of day', '-10 days',"
                       "  '+' || (n.n * 8) || ' seconds')"
                       " FROM bench_numbers n JOIN bench_circles c ON c.n = CASE WHEN n.n < %1 THEN n.n % %2 ELSE %3 END"
                       " JOIN bench_people p ON p.n = n.n % %4 WHERE n.n < %5 ORDER BY n.n")
            .arg(shape.posts)
            .arg(shape.circles)
            .arg(hiddenCircle)
            .arg(kPeople)
            .arg(shape.posts + shape.newestHidden),
        QStringLiteral("INSERT INTO community_topic_likes (topic_id, user_id, liked_at) SELECT t.id, p.id, t.created_at"
                       " FROM community_topics t JOIN bench_people p ON p.n IN (t.id % %1, (t.id * 7) % %1, (t.id * 13) % %1)"
                       " WHERE t.id % 4 <> 0 AND t.author_name LIKE '圈友%'")
            .arg(kPeople),
        QStringLiteral("UPDATE community_topics SET like_count ="
                       " (SELECT COUNT(*) FROM community_topic_likes l WHERE l.topic_id = community_topics.id)"
                       " WHERE author_name LIKE '圈友%'"),
        QStringLiteral("INSERT INTO community_topic_reviews (topic_id, re_id, re_id_second, user_id, content, topic_to, created_at)"
                       " SELECT t.id, 0, 0, p.id, '加油！', 0, t.created_at FROM community_topics t JOIN bench_people p"
                       " ON p.n = (t.id * 3) % %1 WHERE t.id % 3 = 0 AND t.author_name LIKE '圈友%'")
            .arg(kPeople),
        QStringLiteral("UPDATE community_topics SET review_count = (SELECT COUNT(*) FROM community_topic_reviews r"
                       " WHERE r.topic_id = community_topics.id) WHERE author_name LIKE '圈友%'"),
        // The crowded circle: its own people, and the reader.
        QStringLiteral("INSERT INTO users (login, created_at) SELECT 'crowd-' || n, '2026-01-01 00:00:00' FROM bench_numbers"
                       " WHERE n < %1")
            .arg(shape.bigCircle),
        QStringLiteral("INSERT INTO profiles (user_id, account_name, gender) SELECT id, '圈友' || id, id % 2 FROM users"
                       " WHERE login LIKE 'crowd-%'"),
        QStringLiteral("INSERT INTO community_clubs (name, club_type, description) SELECT 'bench-crowd', 0, '人多' WHERE %1 > 0")
            .arg(shape.bigCircle),
        QStringLiteral("INSERT INTO circle_profiles (club_id, club_code, purview) SELECT id, 'C' || id, 1 FROM community_clubs"
                       " WHERE name = 'bench-crowd'"),
        QStringLiteral("INSERT INTO community_club_members SELECT c.id, u.id FROM community_clubs c, users u"
                       " WHERE c.name = 'bench-crowd' AND (u.login LIKE 'crowd-%' OR u.id = ?)"),
        // The reader manages the crowded circle, with a group of a thousand of its members.
        QStringLiteral("INSERT INTO admin_circles (club_id, manager_id, purview, back_images, with_head_image, created_at)"
                       " SELECT id, ?, 1, '', 0, '2026-01-01 00:00:00' FROM community_clubs WHERE name = 'bench-crowd'"),
        QStringLiteral("INSERT INTO admin_member_groups (club_id, name) SELECT id, '跑团' FROM community_clubs"
                       " WHERE name = 'bench-crowd'"),
        QStringLiteral("INSERT INTO admin_member_group_users SELECT g.id, u.id FROM admin_member_groups g, users u"
                       " WHERE g.name = '跑团' AND u.login LIKE 'crowd-%' AND u.id % 10 = 0"),
        QStringLiteral("DROP TABLE temp.bench_numbers"),
        QStringLiteral("DROP TABLE temp.bench_people"),
        QStringLiteral("DROP TABLE temp.bench_circles"),
    };
    const bool written = database.transaction([&] {
        for (const QString& statement : statements) {
            const QVariantList arguments = statement.contains(u'?') ? QVariantList{reader} : QVariantList{};
            if (!database.execute(statement, arguments)) {
                std::fprintf(stderr, "%s\n  failed: %s\n", qPrintable(statement), qPrintable(database.lastError()));
                return false;
            }
        }
        return true;
    });
    return written && database.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).next();
}

// A page to read anew again and again.
struct Page
{
    std::string name;
    QByteArray target;  // path and query, to which each read adds a field of its own
};

using Ask = std::function<QByteArray(Client&, qint64 serial)>;

// What a side's replies cost: each reply's share of the server thread's CPU time and of the real
// time, in seconds.
struct Replies
{
    double cpuSeconds = 0;
    double realSeconds = 0;
};

// A round of `seconds` in which every side asks a few times in its turn, each on a connection of
// its own, the server's thread timed by its CPU clock: a slow spell of the shared machine falls on
// all the sides alike, where a second of each after the other would put it on one. Nothing when
// a reply failed.
std::optional<std::vector<Replies>> repliesInTurns(quint16 port, clockid_t serverClock, const std::vector<Ask>& sides,
                                                   double seconds)
{
    constexpr int kTurn = 10;
    const auto serverSeconds = [serverClock] {
        timespec now{};
        clock_gettime(serverClock, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    };
    std::vector<std::unique_ptr<Client>> clients;
    for (size_t i = 0; i < sides.size(); ++i)
        clients.push_back(std::make_unique<Client>(port));
    std::vector<Replies> sums(sides.size());
    qint64 asked = 0;
    QElapsedTimer whole;
    whole.start();
    while (whole.elapsed() < qint64(seconds * 1000)) {
        for (size_t i = 0; i < sides.size(); ++i) {
            QElapsedTimer real;
            real.start();
            const double cpuStart = serverSeconds();
            for (int n = 0; n < kTurn; ++n)
                if (!succeeded(sides[i](*clients[i], ++asked)))
                    return std::nullopt;
            sums[i].cpuSeconds += serverSeconds() - cpuStart;
            sums[i].realSeconds += double(real.nsecsElapsed()) / 1e9;
        }
    }
    const double turns = double(asked) / double(kTurn * sides.size());
    for (Replies& sum : sums) {
        sum.cpuSeconds /= turns * kTurn;
        sum.realSeconds /= turns * kTurn;
    }
    return sums;
}

double p99Of(std::vector<double> latencies)
{
    if (latencies.empty())
        return 0;
    std::sort(latencies.begin(), latencies.end());
    return latencies[std::min(latencies.size() - 1, size_t(double(latencies.size()) * 0.99))];
}

void measure(benchmark::State& state, const Shape& shape)
{
    DevServerRun run;
    Client setup(run.server.port);
    const BenchAccount reader = signUpAccount(setup, "13800000001");
    const BenchAccount uploader = signUpAccount(setup, "13800000002");
    bool written = false;
    clockid_t serverClock{};
    onThread(&run.server.context, [&] {
        written = writeCommunity(static_cast<DevServer*>(run.server.server.get())->context().database, shape, reader.userId)
                  && pthread_getcpuclockid(pthread_self(), &serverClock) == 0;
    });
    Outcome outcome;
    if (!written || reader.userId == 0 || uploader.userId == 0) {
        state.SkipWithError("the community was not written");
        outcomes.emplace_back(shape.name, Outcome{{}, 0, 0, 0, 0, "the community was not written"});
        return;
    }
    const QByteArray as = form({{"terminal_user_session_key", reader.sessionKey}, {"user_id", QByteArray::number(reader.userId)}});
    const QByteArray hotList = "/api/v5/healths/topic_list.json?" + as + "&topic_class=hot";
    const QJsonArray first = QJsonDocument::fromJson(setup.request("GET", hotList, {}, {}))
                                 .object().value("data").toObject().value("topic_list").toArray();
    if (first.isEmpty()) {
        state.SkipWithError("the hot list was empty");
        outcomes.emplace_back(shape.name, Outcome{{}, 0, 0, 0, 0, "the hot list was empty"});
        return;
    }
    const QByteArray next = form({{"last_update_time", first.last().toObject().value("updated_at").toString().toUtf8()}});
    std::vector<Page> pages{{"the hot list", hotList},
                            {"the hot list's next page", hotList + '&' + next},
                            {"the hot index", "/api/v5/healths/topic_index.json?" + as + "&topic_class=hot"},
                            {"the week's circle ranking", "/api/v5/healths/club_list.json?" + as + "&request_flag=week&page=1"},
                            {"the circles by members", "/api/v5/healths/club_list.json?" + as + "&request_flag=top&page=1"}};
    if (shape.bigCircle > 0) {
        qint64 crowd = 0;
        onThread(&run.server.context, [&] {
            crowd = static_cast<DevServer*>(run.server.server.get())
                        ->context()
                        .database.row(QStringLiteral("SELECT id FROM community_clubs WHERE name = 'bench-crowd'"))
                        .value(QStringLiteral("id"))
                        .toLongLong();
        });
        pages.push_back({"the crowded circle's member list",
                         "/api/v5/healths/user_club_member.json?" + as + "&club_id=" + QByteArray::number(crowd)});
        pages.push_back({"its manager's member groups", "/api/v5/healths/member_list.json?" + as});
    }
    qint64 serial = 0;
    const auto upload = [&](Client& client, qint64) {
        return client.request("POST", "/api/v5/measurements/synchronize.json", "application/x-www-form-urlencoded",
                              form({{"terminal_user_session_key", uploader.sessionKey},
                                    {"json", measurementJson(uploader.userId, ++serial)}}));
    };
    const auto readAnew = [](const Page& page) {
        return [&page](Client& client, qint64 asked) {
            return client.request("GET", page.target + "&asked=" + QByteArray::number(asked), {}, {});
        };
    };

    for (auto _ : state) {
        // Rounds in which the upload and each page ask in turns: the median round's ratio stands
        // for each page. Both sides are the server thread's work, timed by its CPU clock.
        RoundRatios byServerCpu;
        byServerCpu.clock = "the server thread's CPU";
        byServerCpu.otherClock = "real time";
        std::vector<RoundRatios> pageRounds(pages.size(), byServerCpu);
        std::vector<double> uploadCpu, uploadReal;
        std::vector<Ask> sides{upload};
        for (const Page& page : pages)
            sides.push_back(readAnew(page));
        for (int round = 0; round < kRounds; ++round) {
            const std::optional<std::vector<Replies>> replies = repliesInTurns(run.server.port, serverClock, sides, 2.0);
            if (!replies) {
                outcome.failure = "a page or an upload was refused";
                break;
            }
            const Replies& uploads = replies->front();
            uploadCpu.push_back(uploads.cpuSeconds);
            uploadReal.push_back(uploads.realSeconds);
            for (size_t i = 0; i < pages.size(); ++i)
                pageRounds[i].add((*replies)[i + 1].cpuSeconds, uploads.cpuSeconds, (*replies)[i + 1].realSeconds,
                                  uploads.realSeconds);
        }
        for (size_t i = 0; i < pages.size(); ++i)
            outcome.pageUploads.emplace_back(pages[i].name, pageRounds[i]);
        outcome.uploadCpuMs = 1000.0 * medianOfRounds(uploadCpu);
        outcome.uploadRealMs = 1000.0 * medianOfRounds(uploadReal);
        // The uploader's times alone and beside one client reading the pages anew, in turn.
        std::vector<double> alone, beside;
        for (int round = 0; round < 2; ++round) {
            for (const bool withReader : {false, true}) {
                std::atomic<bool> stop{false};
                std::thread other;
                if (withReader)
                    other = std::thread([&] {
                        Client client(run.server.port);
                        for (qint64 asked = 1; !stop; ++asked)
                            readAnew(pages[size_t(asked) % pages.size()])(client, asked);
                    });
                Client client(run.server.port);
                QElapsedTimer whole;
                whole.start();
                while (whole.elapsed() < 2000) {
                    QElapsedTimer one;
                    one.start();
                    if (!uploadStored(upload(client, 0))) {
                        outcome.failure = "an upload was refused";
                        break;
                    }
                    (withReader ? beside : alone).push_back(double(one.nsecsElapsed()) / 1e6);
                }
                stop = true;
                if (other.joinable())
                    other.join();
            }
        }
        outcome.p99AloneMs = p99Of(alone);
        outcome.p99BesideMs = p99Of(beside);
    }
    state.counters["posts_on_the_hot_list"] = first.size();
    state.counters["upload_cpu_ms"] = outcome.uploadCpuMs;
    if (!outcome.failure.empty())
        state.SkipWithError(outcome.failure.c_str());
    outcomes.emplace_back(shape.name, outcome);
}

void BM_ThousandCircles(benchmark::State& state)
{
    measure(state, kShapes[0]);
}
BENCHMARK(BM_ThousandCircles)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_TenThousandCircles(benchmark::State& state)
{
    measure(state, kShapes[1]);
}
BENCHMARK(BM_TenThousandCircles)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_TenThousandHiddenPostsInOneCircle(benchmark::State& state)
{
    measure(state, kShapes[2]);
}
BENCHMARK(BM_TenThousandHiddenPostsInOneCircle)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CircleOfTenThousandMembers(benchmark::State& state)
{
    measure(state, kShapes[3]);
}
BENCHMARK(BM_CircleOfTenThousandMembers)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void printReport()
{
    std::printf("\nA page read anew against an upload, in turns on the same server, each timed by the server thread's CPU\n"
                "(goal: a page costs at most %.1fx an upload); an uploader's p99 beside one client reading those pages\n"
                "against his p99 alone (goal: at most %.1fx)\n",
                kPageGoal, kP99Goal);
    for (const auto& [shape, outcome] : outcomes) {
        if (!outcome.failure.empty())
            std::printf("%-36s MISSED: %s\n", shape.c_str(), outcome.failure.c_str());
        for (const auto& [page, rounds] : outcome.pageUploads) {
            char floor[96];
            std::snprintf(floor, sizeof floor, "an upload, %.3f ms of CPU (%.3f ms real)", outcome.uploadCpuMs,
                          outcome.uploadRealMs);
            printRoundRatios(shape + ": " + page, rounds, kPageGoal, floor);
        }
        if (outcome.p99AloneMs > 0) {
            const double ratio = outcome.p99BesideMs / outcome.p99AloneMs;
            std::printf("%-36s %-26s %6.2f ms beside a reader vs %.2f ms alone: %5.2fx %s\n", shape.c_str(), "an uploader's p99",
                        outcome.p99BesideMs, outcome.p99AloneMs, ratio, ratio <= kP99Goal ? "met" : "MISSED");
        }
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, {{}, {}, printReport});
}
