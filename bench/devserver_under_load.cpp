// How one client's heavy use of the dev server holds up everyone else. Four clients ask for
// their accounts (a session sign-in) again and again while one more client does one of the heavy
// things the server accepts and works through: downloads of a history of 40,000 weighings,
// uploads as large as the server reads, forty pipelined 8 MB downloads on a socket it never reads,
// 1 MB pictures stored in the cloud store, sixteen clients signing in at once (each from a
// loopback address of its own, as sixteen phones), and pages of a
// large circle read anew. The floor is the same four clients with the server otherwise idle, run
// in turns with each case; the goal is their p99 under 100 ms whatever the heavy client does.
// Then throughputs against their floors in turns, the order reversed every round, the median
// round standing for the line (the uploader beside sign-ins and alone a second each, a page and
// an upload ten requests each, turn after turn): a lone uploader while
// sixteen clients sign in, against the uploader alone (goal: at least half), on the server in
// this process and on the server program given four processors of its own after 100,000
// earlier sign-ins, its clients on the other processors (a machine of fewer than six says so in
// the summary); a page of the topic list against one measurement upload (goal: at least as
// fast), and the pages a circle that is not public, of 1,000 members and 10,000 posts, makes
// costly, each read anew (no kept page): its board as a member, the hot lists as an account
// outside it (goal: each at least as fast as an upload).
#include "support/BenchMain.h"
#include "support/DevServerBench.h"
#include "support/RoundRatios.h"

#include "CommunityTopics.h"
#include "MeasurementRoutes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kOthers = 4;
constexpr int kSigners = 16;
constexpr int kCircleMembers = 1000;
constexpr int kCirclePosts = 10000;
const double kSeconds = benchInShortMode() ? 0.5 : 3.0;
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

// Counts an answer of the heavy client; the first one's envelope code (or the cloud store's
// "stored") stands for the rest.
void countHeavy(const QByteArray& reply)
{
    if (heavyAnswers++ == 0) {
        const std::lock_guard<std::mutex> guard(heavyStatusLock);
        const qsizetype at = reply.indexOf("\"code\":");
        heavyStatus = at >= 0 ? reply.mid(at + 7, 5) : reply.contains("\"key\":") ? QByteArray("stored") : QByteArray("none");
    }
}
// The others beside the heavy client and, in turns with it, beside the idle server, their floor.
struct OthersInTurns
{
    OthersOutcome beside;
    OthersOutcome floor;
};
std::map<std::string, OthersInTurns> othersWhile;
// Cases that could not run on this machine, and why.
std::map<std::string, std::string> notRun;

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
            largeCircle = addLargeCircle(database, accounts.back().userId);
        });
    }

    // A circle that is not public, of kCircleMembers members (the heavy client among them), whose
    // kCirclePosts posts, liked and reviewed by its members, are the community's newest.
    static qint64 addLargeCircle(DevServerDatabase& database, qint64 member)
    {
        qint64 club = 0;
        const bool made = database.transaction([&] {
            const auto run = [&](const QString& sql, const QVariantList& arguments = {}) { return database.execute(sql, arguments); };
            if (!run(QStringLiteral("INSERT INTO community_clubs (name, club_type, description, avatar, is_column)"
                                    " VALUES ('千人圈', 0, '只给圈里人看的', '', 0)")))
                return false;
            club = database.lastInsertId();
            return run(QStringLiteral("INSERT INTO admin_circles VALUES (?, ?, 4, '', 0, '2026-01-01T00:00:00')"), {club, member})
                   && run(QStringLiteral("INSERT INTO circle_profiles (club_id, club_code, purview) VALUES (?, 'C' || ?, 4)"),
                          {club, club})
                   && run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                                         " INSERT INTO users (login, created_at) SELECT 'circle-' || i, '2026-01-01 00:00:00' FROM n"),
                          {kCircleMembers - 1})
                   && run(QStringLiteral("INSERT INTO profiles (user_id, account_name, gender) SELECT id, '圈友' || id, id % 2"
                                         " FROM users WHERE login LIKE 'circle-%'"))
                   && run(QStringLiteral("INSERT INTO community_club_members SELECT ?, id FROM users WHERE login LIKE 'circle-%'"
                                         " UNION ALL SELECT ?, ?"),
                          {club, club, member})
                   // The members in a row, to pick authors, likers and reviewers from.
                   && run(QStringLiteral("CREATE TEMP TABLE circle_members AS SELECT ROW_NUMBER() OVER (ORDER BY user_id) - 1 AS n,"
                                         " user_id FROM community_club_members WHERE club_id = ?"),
                          {club})
                   && run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                                         " INSERT INTO community_topics (club_id, author_id, author_name, content, like_count,"
                                         " collect_count, review_count, created_at, updated_at)"
                                         " SELECT ?, m.user_id, '圈友' || m.user_id, '今天在圈里打卡，第' || i || '天', 0, 0, 0,"
                                         " strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '+' || i || ' seconds'),"
                                         " strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '+' || i || ' seconds')"
                                         " FROM n JOIN circle_members m ON m.n = i % ?"),
                          {kCirclePosts, club, kCircleMembers})
                   && run(QStringLiteral("INSERT INTO community_topic_likes (topic_id, user_id, liked_at)"
                                         " SELECT t.id, m.user_id, t.created_at FROM community_topics t"
                                         " JOIN circle_members m ON m.n IN (t.id % ?, (t.id * 7) % ?, (t.id * 13) % ?)"
                                         " WHERE t.club_id = ? AND t.id % 4 <> 0"),
                          {kCircleMembers, kCircleMembers, kCircleMembers, club})
                   && run(QStringLiteral("UPDATE community_topics SET like_count ="
                                         " (SELECT COUNT(*) FROM community_topic_likes l WHERE l.topic_id = community_topics.id)"
                                         " WHERE club_id = ?"),
                          {club})
                   && run(QStringLiteral("INSERT INTO community_topic_reviews (topic_id, re_id, re_id_second, user_id, content,"
                                         " topic_to, created_at) SELECT t.id, 0, 0, m.user_id, '加油！', 0, t.created_at"
                                         " FROM community_topics t JOIN circle_members m ON m.n = (t.id * 3) % ?"
                                         " WHERE t.club_id = ? AND t.id % 3 = 0"),
                          {kCircleMembers, club})
                   && run(QStringLiteral("UPDATE community_topics SET review_count = (SELECT COUNT(*) FROM community_topic_reviews r"
                                         " WHERE r.topic_id = community_topics.id) WHERE club_id = ?"),
                          {club})
                   && run(QStringLiteral("DROP TABLE temp.circle_members"));
        });
        if (!made)
            std::fprintf(stderr, "the large circle was not made: %s\n", qPrintable(database.lastError()));
        return made ? club : 0;
    }

    DevServerRun run;
    std::vector<BenchAccount> accounts;  // the others', then the signers', then the heavy client's
    QString bigFile;
    qint64 largeCircle = 0;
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

// The four others ask for their accounts for `seconds` while `heavy` runs beside them on its own
// threads (until told to stop), or alone when it is empty; their latencies in milliseconds.
struct OthersRun
{
    std::vector<double> latencies;
    qint64 refused = 0;
    qint64 peakGrownKb = 0;
};

OthersRun runOthers(const std::function<void(const std::atomic<bool>& stop)>& heavy, int heavyThreads, double seconds)
{
    LoadRun& load = loadRun();
    std::atomic<bool> stop{false};
    std::vector<std::thread> heavies;
    const qint64 before = residentKb();
    qint64 peak = before;
    for (int i = 0; i < heavyThreads; ++i)
        heavies.emplace_back([&] { heavy(stop); });
    std::mutex lock;
    OthersRun run;
    std::atomic<qint64> refused{0};
    std::vector<std::thread> others;
    for (int i = 0; i < kOthers; ++i) {
        others.emplace_back([&, i] {
            Client client(load.run.server.port);
            const QByteArray body = sessionForm(load.accounts[size_t(i)]);
            std::vector<double> mine;
            QElapsedTimer whole;
            whole.start();
            while (whole.elapsed() < qint64(seconds * 1000)) {
                QElapsedTimer one;
                one.start();
                if (succeeded(client.request("POST", "/api/v5/users/session_sign_in.json",
                                             "application/x-www-form-urlencoded", body)))
                    mine.push_back(one.nsecsElapsed() / 1e6);
                else
                    ++refused;
            }
            const std::lock_guard<std::mutex> guard(lock);
            run.latencies.insert(run.latencies.end(), mine.begin(), mine.end());
        });
    }
    for (int i = 0; i < int(seconds * 10); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        peak = std::max(peak, residentKb());
    }
    for (std::thread& other : others)
        other.join();
    stop = true;
    for (std::thread& thread : heavies)
        thread.join();
    run.refused = refused;
    run.peakGrownKb = peak - before;
    return run;
}

OthersOutcome outcomeOf(std::vector<double> latencies, qint64 refused, qint64 grownKb, double seconds)
{
    std::sort(latencies.begin(), latencies.end());
    OthersOutcome outcome;
    if (!latencies.empty())
        outcome.p99Ms = latencies[std::min(latencies.size() - 1, size_t(double(latencies.size()) * 0.99))];
    outcome.perSecond = double(latencies.size()) / seconds;
    outcome.refused = refused;
    outcome.grownKb = grownKb;
    return outcome;
}

// The others beside `heavy` and, in turns with it, beside the idle server: rounds of a second
// each, so that a slow spell of this shared machine slows both alike.
OthersInTurns measureOthers(const std::function<void(const std::atomic<bool>& stop)>& heavy, int heavyThreads)
{
    const int kRounds = benchRounds(3);
    const double seconds = kSeconds / kRounds;
    heavyAnswers = 0;
    heavyStatus = "none";
    std::vector<double> beside, idle;
    qint64 besideRefused = 0, idleRefused = 0, grownKb = 0;
    for (int round = 0; round < kRounds; ++round) {
        const OthersRun alone = runOthers({}, 0, seconds);
        idle.insert(idle.end(), alone.latencies.begin(), alone.latencies.end());
        idleRefused += alone.refused;
        const OthersRun withHeavy = runOthers(heavy, heavyThreads, seconds);
        beside.insert(beside.end(), withHeavy.latencies.begin(), withHeavy.latencies.end());
        besideRefused += withHeavy.refused;
        grownKb = std::max(grownKb, withHeavy.peakGrownKb);
    }
    OthersInTurns result{outcomeOf(beside, besideRefused, grownKb, kSeconds), outcomeOf(idle, idleRefused, 0, kSeconds)};
    result.beside.heavyAnswers = heavyAnswers;
    result.beside.heavyStatus = heavyStatus;
    return result;
}

void recordOthers(benchmark::State& state, const char* name, const OthersInTurns& outcome)
{
    othersWhile[name] = outcome;
    state.counters["others_p99_ms"] = outcome.beside.p99Ms;
    state.counters["floor_p99_ms"] = outcome.floor.p99Ms;
    state.counters["others_per_s"] = outcome.beside.perSecond;
    state.counters["grown_MB"] = double(outcome.beside.grownKb) / 1024;
}

// The heavy client's requests, each on a connection of its own when the server closes it.
void repeatedly(const std::atomic<bool>& stop, const QByteArray& path, const QByteArray& body,
                quint16 port = loadRun().run.server.port, const QHostAddress& from = {})
{
    Client client(port, from);
    while (!stop)
        countHeavy(client.request("POST", path, "application/x-www-form-urlencoded", body));
}

QByteArray uploadForm(const BenchAccount& account, int rows, qint64 serial)
{
    return form({{"terminal_user_session_key", account.sessionKey}, {"json", measurementJson(account.userId, serial, rows)}});
}

constexpr int kHistoryRows = 40000;

// The heavy client's account given a history of kHistoryRows weighings, an hour apart: one
// uploaded through the server, the others copies of it as the upload stores them.
void giveHeavyClientAHistory()
{
    const BenchAccount& heavy = loadRun().accounts.back();
    Client client(loadRun().run.server.port);
    client.request("POST", "/api/v5/measurements/synchronize.json", "application/x-www-form-urlencoded",
                   uploadForm(heavy, 1, 7777));
    onThread(&loadRun().run.server.context, [&heavy] {
        DevServerDatabase& database = static_cast<DevServer*>(loadRun().run.server.server.get())->context().database;
        if (!database.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                                             " INSERT INTO measurements (user_id, account_id, uuid, local_updated_at, entry)"
                                             " SELECT m.user_id, m.account_id, m.uuid || '-' || i,"
                                             " datetime(m.local_updated_at, '-' || i || ' hours'), m.entry FROM n,"
                                             " (SELECT * FROM measurements WHERE user_id = ? ORDER BY id DESC LIMIT 1) m"),
                              {kHistoryRows - 1, heavy.userId}))
            std::fprintf(stderr, "the history was not written: %s\n", qPrintable(database.lastError()));
    });
}

void BM_OthersWhileOneDownloadsA40000RowHistory(benchmark::State& state)
{
    giveHeavyClientAHistory();
    const BenchAccount& heavy = loadRun().accounts.back();
    const QByteArray query = form({{"terminal_user_session_key", heavy.sessionKey},
                                   {"user_id", QByteArray::number(heavy.userId)},
                                   {"local_updated_at", "2000-01-01 00:00:00"}});
    Client client(loadRun().run.server.port);
    const QByteArray answer = client.request("GET", "/api/v5/measurements.json?" + query, {}, {});
    const int rows = QJsonDocument::fromJson(answer).object().value("data").toObject().value("data_nums").toInt();
    if (rows < kHistoryRows) {
        state.SkipWithError("the history's download did not answer every row");
        return;
    }
    for (auto _ : state)
        recordOthers(state, "downloads of a 40,000-row history",
                     measureOthers([&](const std::atomic<bool>& stop) {
                         Client downloader(loadRun().run.server.port);
                         while (!stop)
                             countHeavy(downloader.request("GET", "/api/v5/measurements.json?" + query, {}, {}));
                     }, 1));
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OthersWhileOneDownloadsA40000RowHistory)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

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

// A picture as the phone posts it to the cloud store with its upload token.
QByteArray pictureForm(const QByteArray& token, const QByteArray& picture, const QByteArray& boundary)
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n" + token + "\r\n--" + boundary
           + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"photo.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n"
           + picture + "\r\n--" + boundary + "--\r\n";
}

void BM_OthersWhileOneStores1MBPictures(benchmark::State& state)
{
    const BenchAccount& heavy = loadRun().accounts.back();
    Client client(loadRun().run.server.port);
    const QByteArray token = QJsonDocument::fromJson(
                                 client.request("GET", "/api/v5/files/uptoken.json?" + sessionForm(heavy), {}, {}))
                                 .object().value("data").toObject().value("uptoken").toString().toUtf8();
    const QByteArray boundary = "----quenvar-bench-picture";
    QByteArray picture(1024 * 1024, '\0');
    for (qsizetype i = 0; i < picture.size(); ++i)
        picture[i] = char((i * 131 + i / 977) & 0xff);
    const QByteArray body = pictureForm(token, picture, boundary);
    if (!client.request("POST", "/upload", "multipart/form-data; boundary=" + boundary, body).contains("\"key\":")) {
        state.SkipWithError("the cloud store did not take the picture");
        return;
    }
    for (auto _ : state)
        recordOthers(state, "1 MB pictures stored",
                     measureOthers([&](const std::atomic<bool>& stop) {
                         Client uploader(loadRun().run.server.port);
                         while (!stop)
                             countHeavy(uploader.request("POST", "/upload", "multipart/form-data; boundary=" + boundary, body));
                     }, 1));
}
BENCHMARK(BM_OthersWhileOneStores1MBPictures)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Sixteen people, each signing in to an account of its own again and again from a phone of its
// own: an address of its own, as the server holds back an address whose checks already wait
// (one address's crowd is the attack bench's case).
std::function<void(const std::atomic<bool>&)> signingIn(quint16 port = loadRun().run.server.port)
{
    auto next = std::make_shared<std::atomic<int>>(0);
    return [next, port](const std::atomic<bool>& stop) {
        const int signer = (*next)++ % kSigners;
        repeatedly(stop, "/api/v5/users/sign_in.json",
                   form({{"login", loginOf(kOthers + signer)}, {"password", "bench-pass"}}), port,
                   QHostAddress(QHostAddress(QStringLiteral("127.0.1.1")).toIPv4Address() + quint32(signer)));
    };
}

void BM_OthersWhileSixteenSignIn(benchmark::State& state)
{
    for (auto _ : state)
        recordOthers(state, "16 clients signing in", measureOthers(signingIn(), kSigners));
}
BENCHMARK(BM_OthersWhileSixteenSignIn)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// One client's requests a second over `seconds` (a GET sends `body` as its query), with `beside` running on its own threads.
double rateOf(const QByteArray& verb, const QByteArray& path, const std::function<QByteArray(qint64 serial)>& body,
              const std::function<void(const std::atomic<bool>&)>& beside = {}, int besideThreads = 0,
              quint16 port = loadRun().run.server.port, double seconds = kSeconds)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < besideThreads; ++i)
        threads.emplace_back([&] { beside(stop); });
    Client client(port);
    qint64 done = 0;
    QElapsedTimer whole;
    whole.start();
    while (whole.elapsed() < qint64(seconds * 1000)) {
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

// Writes the journal back into the data file, as the server does now and then: a floor measured
// after the heavy cases must not pay for the writes they left.
void settle()
{
    onThread(&loadRun().run.server.context, [] {
        static_cast<DevServer*>(loadRun().run.server.server.get())
            ->context()
            .database.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"))
            .next();
    });
}

// A throughput line: a side's rate against its floor's, round by round.
struct RateLine
{
    std::string measured;  // what the line names
    std::string floor;
    double atLeast = 0;    // the goal, as a share of the floor's rate; 0: none
    std::vector<double> measuredRates, floorRates;
    RoundRatios rounds;    // of the measured rate to the floor's
    std::string failure;   // why the line measured nothing
};
std::deque<RateLine> rateLines;  // each line stays where it is while others are added

// Rounds in which each side runs for `seconds` in its turn, the order reversed every round: a
// slow spell of this shared machine falls on the sides of a round alike, where seconds of one
// after seconds of another would put it on one. Each side's rate is set against the first's
// (the floor) of its round, and the median round stands for the line.
void ratesInTurns(const std::vector<std::function<double(double seconds)>>& sides, std::vector<RateLine*> lines,
                  double seconds = 1.0, int rounds = 5)
{
    std::vector<double> rates(sides.size());
    if (benchInShortMode()) {
        seconds = std::min(seconds, 0.2);
        rounds = 1;
    }
    for (int round = 0; round < rounds; ++round) {
        for (size_t turn = 0; turn < sides.size(); ++turn) {
            const size_t side = round % 2 == 0 ? turn : sides.size() - 1 - turn;
            rates[side] = sides[side](seconds);
        }
        for (size_t i = 1; i < sides.size(); ++i) {
            RateLine& line = *lines[i - 1];
            line.measuredRates.push_back(rates[i]);
            line.floorRates.push_back(rates[0]);
            line.rounds.add(rates[i], rates[0]);
        }
    }
}

// One request of a side, on its own connection; whether it was answered with success.
using Ask = std::function<bool(Client&, qint64 serial)>;

// Rounds of `seconds` in which the sides ask in turns of a few requests each, over and over, the
// order reversed every round, each side's requests timed by real time: a slow spell of the
// shared machine falls on every side of a round, where a second of one side after a second of
// another put it on one and gave rounds from 1.0 to 1.7 of an upload. Each side's rate is set
// against the first's (the floor) of its round; a request refused stops the lines.
void asksInTurns(const std::vector<Ask>& sides, std::vector<RateLine*> lines, double seconds = 2.0, int rounds = 5)
{
    constexpr int kTurn = 10;
    qint64 serial = 0;
    if (benchInShortMode()) {
        seconds = std::min(seconds, 0.2);
        rounds = 1;
    }
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::unique_ptr<Client>> clients;
        for (size_t i = 0; i < sides.size(); ++i)
            clients.push_back(std::make_unique<Client>(loadRun().run.server.port));
        std::vector<double> spent(sides.size());
        qint64 turns = 0;
        QElapsedTimer whole;
        whole.start();
        for (; whole.elapsed() < qint64(seconds * 1000); ++turns) {
            for (size_t turn = 0; turn < sides.size(); ++turn) {
                const size_t side = round % 2 == 0 ? turn : sides.size() - 1 - turn;
                QElapsedTimer clock;
                clock.start();
                for (int n = 0; n < kTurn; ++n) {
                    if (!sides[side](*clients[side], ++serial)) {
                        for (RateLine* line : lines)
                            line->failure = "a page or an upload was refused";
                        return;
                    }
                }
                spent[side] += double(clock.nsecsElapsed()) / 1e9;
            }
        }
        // Every side asked as often: its rate is its turns' requests over their time.
        const double asked = double(turns) * kTurn;
        for (size_t i = 1; i < sides.size(); ++i) {
            RateLine& line = *lines[i - 1];
            const double rate = asked / spent[i], floorRate = asked / spent[0];
            line.measuredRates.push_back(rate);
            line.floorRates.push_back(floorRate);
            line.rounds.add(rate, floorRate);
        }
    }
}

RateLine& rateLine(const std::string& measured, const std::string& floor, double atLeast)
{
    rateLines.push_back({measured, floor, atLeast, {}, {}, {}, {}});
    return rateLines.back();
}

const QByteArray kUploadPath = "/api/v5/measurements/synchronize.json";

void BM_LoneUploaderAloneAndBesideSixteenSignIns(benchmark::State& state)
{
    static qint64 serial = 1000000;
    settle();
    RateLine& line = rateLine("a lone uploader beside 16 sign-ins", "the uploader alone", 0.5);
    const auto upload = [](qint64) { return uploadForm(uploader(), 1, ++serial); };
    for (auto _ : state)
        ratesInTurns({[&](double seconds) { return rateOf("POST", kUploadPath, upload, {}, 0, loadRun().run.server.port, seconds); },
                      [&](double seconds) {
                          return rateOf("POST", kUploadPath, upload, signingIn(), kSigners, loadRun().run.server.port, seconds);
                      }},
                     {&line});
    state.counters["alone_per_s"] = medianOfRounds(line.floorRates);
    state.counters["beside_per_s"] = medianOfRounds(line.measuredRates);
}
BENCHMARK(BM_LoneUploaderAloneAndBesideSixteenSignIns)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The real server program as a developer starts it, its log going to a file, on four processors
// of its own; the bench's clients run on the others meanwhile.
struct ProcessRun
{
    // One for each thread this load keeps busy: the answering thread, the engine's and the two
    // hashing ones. On three, the kernel gave each lowered hashing thread a processor of its own
    // (95% of each, by perf) and left the answering and the engine's threads to share the third,
    // so that its placement, not the server, set the uploader's rate: 0.36-0.64 of it alone from
    // run to run.
    static constexpr int kServerProcessors = 4;
    static constexpr int kEarlierSignIns = 100000;

    ProcessRun()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        sched_getaffinity(0, sizeof allowed, &allowed);
        std::vector<int> processors;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                processors.push_back(cpu);
        this->processors = int(processors.size());
        if (processors.size() < size_t(kServerProcessors) + 2)
            return;
        CPU_ZERO(&serverProcessors);
        CPU_ZERO(&clientProcessors);
        for (size_t i = 0; i < processors.size(); ++i)
            CPU_SET(processors[i], i + kServerProcessors >= processors.size() ? &serverProcessors : &clientProcessors);
        const cpu_set_t forServer = serverProcessors;
        server.setChildProcessModifier([forServer] { sched_setaffinity(0, sizeof forServer, &forServer); });
        server.setStandardErrorFile(folder.filePath(QStringLiteral("server.log")));
        server.start(QStringLiteral(QUENVAR_DEVSERVER_PROGRAM),
                     {QStringLiteral("--data"), folder.filePath(QStringLiteral("data")), QStringLiteral("--port"), QStringLiteral("0")});
        if (!server.waitForStarted(10000) || !server.waitForReadyRead(10000))
            return;
        port = quint16(server.readLine().trimmed().toUInt());
        Client client(port);
        for (int i = 0; i < kOthers + kSigners; ++i)
            accounts.push_back(signUpAccount(client, loginOf(i)));
        // A server in use for a while: the keys of its earlier sign-ins, retired one by the next,
        // written beside it as another process would.
        DevServerDatabase side(folder.filePath(QStringLiteral("data")));
        QString error;
        if (!side.open(&error)
            || !side.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                                            " INSERT INTO sessions (key_hash, user_id, current, created_at)"
                                            " SELECT 'earlier-' || i, u.id, 0, '2026-01-01 00:00:00' FROM n"
                                            " JOIN (SELECT id, ROW_NUMBER() OVER (ORDER BY id) - 1 AS r FROM users) u ON u.r = i % ?"),
                             {kEarlierSignIns, kOthers + kSigners})
            || !side.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).next()) {
            std::fprintf(stderr, "the earlier sign-ins were not written: %s\n", qPrintable(side.lastError()));
            port = 0;
        }
    }
    ~ProcessRun()
    {
        server.terminate();
        server.waitForFinished(10000);
    }

    // Runs `work` with this thread, and the threads it starts, on the clients' processors.
    template <typename Work>
    auto onClientProcessors(Work work)
    {
        cpu_set_t before;
        sched_getaffinity(0, sizeof before, &before);
        sched_setaffinity(0, sizeof clientProcessors, &clientProcessors);
        auto result = work();
        sched_setaffinity(0, sizeof before, &before);
        return result;
    }

    QTemporaryDir folder;
    QProcess server;
    quint16 port = 0;
    int processors = 0;  // this process may run on
    cpu_set_t serverProcessors;
    cpu_set_t clientProcessors;
    std::vector<BenchAccount> accounts;
};

void BM_RealServerLoneUploaderAndBesideSixteenSignIns(benchmark::State& state)
{
    ProcessRun process;
    if (process.port == 0) {
        const char* why = process.processors < ProcessRun::kServerProcessors + 2
                              ? "the server program on 4 processors of its own and its clients on others need six"
                              : "the server program did not start";
        notRun["the server program on 4 processors"] = why;
        state.SkipWithError(why);
        return;
    }
    static qint64 serial = 3000000;
    const auto upload = [&process](qint64) { return uploadForm(process.accounts.front(), 1, ++serial); };
    RateLine& line = rateLine("the same, the server program on 4 processors", "the uploader alone", 0.5);
    for (auto _ : state)
        process.onClientProcessors([&] {
            ratesInTurns({[&](double seconds) { return rateOf("POST", kUploadPath, upload, {}, 0, process.port, seconds); },
                          [&](double seconds) {
                              return rateOf("POST", kUploadPath, upload, signingIn(process.port), kSigners, process.port, seconds);
                          }},
                         {&line});
            return true;
        });
    state.counters["alone_per_s"] = medianOfRounds(line.floorRates);
    state.counters["beside_per_s"] = medianOfRounds(line.measuredRates);
}
BENCHMARK(BM_RealServerLoneUploaderAndBesideSixteenSignIns)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_TopicListPage(benchmark::State& state)
{
    static qint64 serial = 5000000;
    settle();
    const BenchAccount& reader = loadRun().accounts.front();
    const QByteArray query = form({{"terminal_user_session_key", reader.sessionKey},
                                   {"user_id", QByteArray::number(reader.userId)}, {"topic_class", "hot"}});
    Client client(loadRun().run.server.port);
    const QJsonArray page = QJsonDocument::fromJson(client.request("GET", "/api/v5/healths/topic_list.json?" + query, {}, {}))
                                .object().value("data").toObject().value("topic_list").toArray();
    RateLine& kept = rateLine("a topic list page (20 posts)", "an upload", 1.0);
    // A field of its own each time: no page is kept for it, so each is read from the store.
    RateLine& anew = rateLine("the page read anew from the store (as after any write)", "an upload", 0);
    const auto get = [](Client& client, const QByteArray& target) {
        return succeeded(client.request("GET", target, QByteArray(), QByteArray()));
    };
    for (auto _ : state)
        asksInTurns({[](Client& client, qint64) {
                         return succeeded(client.request("POST", kUploadPath, "application/x-www-form-urlencoded",
                                                         uploadForm(uploader(), 1, ++serial)));
                     },
                     [&](Client& client, qint64) { return get(client, "/api/v5/healths/topic_list.json?" + query); },
                     [&](Client& client, qint64 asked) {
                         return get(client, "/api/v5/healths/topic_list.json?" + query + "&asked=" + QByteArray::number(asked));
                     }},
                    {&kept, &anew});
    state.counters["posts"] = page.size();
    state.counters["per_s"] = medianOfRounds(kept.measuredRates);
}
BENCHMARK(BM_TopicListPage)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The pages a large circle makes costly, each read anew (a field of its own each time, so no
// kept page answers it): the circle's board as a member, the hot list of the topic list and of
// the topic index as an account outside the circle.
struct FreshPage
{
    const char* name;
    QByteArray path;
    QByteArray query;
};

std::vector<FreshPage> freshPages()
{
    LoadRun& load = loadRun();
    const BenchAccount& member = load.accounts.back();
    const BenchAccount& outsider = load.accounts.front();
    const auto as = [](const BenchAccount& account) {
        return form({{"terminal_user_session_key", account.sessionKey}, {"user_id", QByteArray::number(account.userId)}});
    };
    return {{"the large circle's board, a member's", "/api/v5/healths/topic_list.json",
             as(member) + "&topic_class=bbs&club_id=" + QByteArray::number(load.largeCircle)},
            {"the topic list's hot posts, an outsider's", "/api/v5/healths/topic_list.json", as(outsider) + "&topic_class=hot"},
            {"the topic index's hot posts, an outsider's", "/api/v5/healths/topic_index.json", as(outsider) + "&topic_class=hot"}};
}

// Each page against uploads asked in turns with it, in the same state of the server and the
// machine.
void BM_FreshPagesOfALargeCircle(benchmark::State& state)
{
    static qint64 serial = 4000000;
    settle();
    const std::vector<FreshPage> pages = freshPages();
    std::vector<Ask> sides{[](Client& client, qint64) {
        return succeeded(client.request("POST", kUploadPath, "application/x-www-form-urlencoded",
                                        uploadForm(uploader(), 1, ++serial)));
    }};
    std::vector<RateLine*> lines;
    for (const FreshPage& page : pages) {
        lines.push_back(&rateLine(std::string("read anew: ") + page.name, "an upload", 1.0));
        sides.push_back([&page](Client& client, qint64 asked) {
            return succeeded(client.request("GET", page.path + '?' + page.query + "&asked=" + QByteArray::number(asked),
                                            QByteArray(), QByteArray()));
        });
    }
    for (auto _ : state)
        asksInTurns(sides, lines);
}
BENCHMARK(BM_FreshPagesOfALargeCircle)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OthersWhileOneReadsFreshPagesOfALargeCircle(benchmark::State& state)
{
    const std::vector<FreshPage> pages = freshPages();
    for (auto _ : state)
        recordOthers(state, "fresh pages of a large circle",
                     measureOthers([&](const std::atomic<bool>& stop) {
                         Client client(loadRun().run.server.port);
                         for (qint64 serial = 1; !stop; ++serial) {
                             const FreshPage& page = pages[size_t(serial) % pages.size()];
                             countHeavy(client.request("GET", page.path + '?' + page.query + "&asked=" + QByteArray::number(serial),
                                                       QByteArray(), QByteArray()));
                         }
                     }, 1));
}
BENCHMARK(BM_OthersWhileOneReadsFreshPagesOfALargeCircle)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void printReport()
{
    std::printf("\nOther clients' p99 while one client does each (floor: the same clients, server otherwise idle; goal: p99 under %.0f ms)\n",
                kGoalMs);
    for (const auto& [name, turns] : othersWhile) {
        const OthersOutcome& outcome = turns.beside;
        const OthersOutcome& floor = turns.floor;
        const bool met = outcome.p99Ms < kGoalMs && outcome.refused == 0;
        std::printf("%-42s p99 %8.2f ms vs idle %6.2f ms (in turns): %6.2fx the floor, %s; others refused %lld; the process "
                    "(server and clients) grew %.0f MB; its requests answered %lld (code %s)\n",
                    name.c_str(), outcome.p99Ms, floor.p99Ms, floor.p99Ms > 0 ? outcome.p99Ms / floor.p99Ms : 0.0,
                    met ? "met" : "MISSED", static_cast<long long>(outcome.refused), double(outcome.grownKb) / 1024,
                    static_cast<long long>(outcome.heavyAnswers), outcome.heavyStatus.constData());
    }
    for (const auto& [name, why] : notRun)
        std::printf("%-42s not run here: %s\n", name.c_str(), why.c_str());
    std::printf("\nThroughput against its floor, in turns (the median round; goal: at least the share of the floor's rate given)\n");
    for (const RateLine& line : rateLines) {
        if (!line.failure.empty()) {
            std::printf("%-56s MISSED: %s\n", line.measured.c_str(), line.failure.c_str());
            continue;
        }
        if (line.rounds.ratios.empty())
            continue;
        std::vector<double> sorted = line.rounds.ratios;
        std::sort(sorted.begin(), sorted.end());
        const double ratio = medianOfRounds(sorted);
        char goal[96] = "no goal";
        if (line.atLeast > 0)
            std::snprintf(goal, sizeof goal, "goal at least %.1f, %s", line.atLeast,
                          verdictText(sorted, line.atLeast, false).c_str());
        std::printf("%-56s %6.0f /s vs %-18s %6.0f /s: %.2f of the floor (%s; %zu rounds %.2f-%.2f)\n", line.measured.c_str(),
                    medianOfRounds(line.measuredRates), line.floor.c_str(), medianOfRounds(line.floorRates), ratio, goal,
                    sorted.size(), sorted.front(), sorted.back());
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, {{}, {}, [] {
                                          printReport();
                                          // The server's thread ends while the application still stands.
                                          sharedRun.reset();
                                      }});
}
