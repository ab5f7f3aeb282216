// How the dev server holds up for honest clients while one attacker, from an address of its own,
// attacks it over HTTP. Honest clients ask for their accounts (a session sign-in) again and again:
// two on connections they keep, two on a new connection every 50 ms; meanwhile a crowd attacks: a
// thousand connections that trickle their request heads a byte every 0.3 s, a thousand that send
// whole heads and trickle their bodies so, a hundred that send 16 MB bodies at once and again, a
// hundred that pipeline requests and never read, two thousand heads announcing 16 MB bodies that
// never come beside four that trickle theirs, a hundred and twenty that ask for a 16 MB picture
// twice and never read, bodies of 340,000 tiny parts, five hundred that ask for a long history and
// leave 1.6 s later, sixty-four that ask for one and never read it, and sixteen addresses with
// sixteen each that fill the line of long reads (the honest history of one row, from an address
// of its own, beside these three, each round of them in turn with one of the server otherwise
// idle, their ratio printed); and sixty-four from the honest clients' own address that never
// complete a request. Each attacker connects again whenever
// the server closes it. The floor
// is the same honest clients with the server otherwise idle; the goal is their p99 under 100 ms
// with not one request refused, and an upload over a link of 64 kB/s that completes beside the
// trickles. Then the time thirty pipelined 4 MB answers take to reach their client, against the
// same bytes over a plain loopback connection; how long a client waits after a flood of five
// thousand idle sockets; and the CPU the real program spends while it has no file descriptor left.
// Each case and the program out of descriptors run three rounds: the median round gives the
// verdict, its spread printed, and a case whose rounds lie either side of the goal says so.
#include "support/BenchMain.h"
#include "support/DevServerBench.h"
#include "support/RoundRatios.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kGoalMs = 100.0;
// The attack sets in before the honest clients are timed, then they are timed; shorter in the
// short mode, which proves only that every attack still runs.
const int kSettleMs = benchInShortMode() ? 300 : 1500;
const int kMeasureMs = benchInShortMode() ? 1000 : 5000;
constexpr qsizetype kUploadBytes = 256 * 1024;
constexpr int kUploadBytesPerSecond = 64 * 1024;
// The attacker's own loopback address; honest clients come from 127.0.0.1.
constexpr quint32 kAttackerAddress = 0x7f000002;

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

qint64 nowMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// A crowd of attacking connections on one thread of their own, each a plain non-blocking socket:
// every connection sends `burst` as fast as the server takes it, then `trickle` a byte at a time;
// a connection the server closes connects again.
class Crowd
{
public:
    struct Behaviour
    {
        int connections = 0;
        QByteArray burst;
        QByteArray trickle;
        int trickleEveryMs = 300;
        bool reads = true;         // takes in what the server sends (else never reads)
        bool burstAgain = false;   // sends the burst again once it is all sent
        bool reconnects = true;    // connects again when the server closes it
        int leaveAfterMs = 0;      // closes a connection this long after it opened (0: never)
        quint32 source = kAttackerAddress;
    };

    Crowd(quint16 port, Behaviour behaviour) : m_port(port), m_behaviour(std::move(behaviour))
    {
        m_thread = std::thread([this] { run(); });
    }
    ~Crowd()
    {
        m_stop = true;
        m_thread.join();
    }
    qint64 connects() const { return m_connects; }
    qint64 refusals() const { return m_refusals; }
    // Connections the system has completed so far (taken in by the server or not).
    qint64 established() const { return m_established; }

private:
    struct Peer
    {
        int fd = -1;
        bool connecting = false;
        qsizetype burstSent = 0;
        qsizetype trickled = 0;
        qint64 nextTrickleAt = 0;
        qint64 openedAt = 0;
    };

    void open(Peer& peer, int index)
    {
        peer = Peer();
        peer.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in from = loopback(0);
        from.sin_addr.s_addr = htonl(m_behaviour.source);
        ::bind(peer.fd, reinterpret_cast<const sockaddr*>(&from), sizeof from);
        const sockaddr_in address = loopback(m_port);
        peer.connecting = ::connect(peer.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0;
        if (!peer.connecting)
            ++m_established;
        // The trickles are spread over their period.
        peer.nextTrickleAt = nowMs() + index % std::max(1, m_behaviour.trickleEveryMs);
        peer.openedAt = nowMs();
        ++m_connects;
    }

    void run()
    {
        std::vector<Peer> peers(size_t(m_behaviour.connections));
        for (size_t i = 0; i < peers.size(); ++i)
            open(peers[i], int(i));
        std::vector<pollfd> polled(peers.size());
        char scratch[65536];
        while (!m_stop) {
            const qint64 now = nowMs();
            for (size_t i = 0; i < peers.size(); ++i) {
                Peer& peer = peers[i];
                const bool bursting = peer.burstSent < m_behaviour.burst.size();
                polled[i] = {peer.fd, short((m_behaviour.reads ? POLLIN : 0) | (peer.connecting || bursting ? POLLOUT : 0)), 0};
            }
            ::poll(polled.data(), nfds_t(polled.size()), 10);
            for (size_t i = 0; i < peers.size(); ++i) {
                Peer& peer = peers[i];
                bool gone = (polled[i].revents & (POLLERR | POLLHUP)) != 0;
                if (peer.fd < 0)
                    continue;
                if (!gone && (polled[i].revents & POLLOUT) && peer.connecting) {
                    peer.connecting = false;
                    ++m_established;
                }
                if (!gone && (polled[i].revents & POLLIN)) {
                    const ssize_t got = ::recv(peer.fd, scratch, sizeof scratch, 0);
                    if (got > 0 && QByteArray::fromRawData(scratch, int(got)).contains(" 503 "))
                        ++m_refusals;
                    gone = got == 0 || (got < 0 && errno != EAGAIN);
                }
                if (!gone && !peer.connecting && peer.burstSent < m_behaviour.burst.size()) {
                    const ssize_t sent = ::send(peer.fd, m_behaviour.burst.constData() + peer.burstSent,
                                                size_t(m_behaviour.burst.size() - peer.burstSent), MSG_NOSIGNAL);
                    if (sent > 0)
                        peer.burstSent += sent;
                    gone = sent < 0 && errno != EAGAIN;
                    if (peer.burstSent == m_behaviour.burst.size() && m_behaviour.burstAgain)
                        peer.burstSent = 0;
                }
                if (!gone && !peer.connecting && peer.burstSent == m_behaviour.burst.size() && now >= peer.nextTrickleAt
                    && peer.trickled < m_behaviour.trickle.size()) {
                    const ssize_t sent = ::send(peer.fd, m_behaviour.trickle.constData() + peer.trickled, 1, MSG_NOSIGNAL);
                    peer.trickled += std::max<ssize_t>(0, sent);
                    peer.nextTrickleAt = now + m_behaviour.trickleEveryMs;
                    gone = sent < 0 && errno != EAGAIN;
                }
                if (m_behaviour.leaveAfterMs > 0 && now - peer.openedAt >= m_behaviour.leaveAfterMs)
                    gone = true;
                if (gone) {
                    ::close(peer.fd);
                    peer.fd = -1;
                    if (m_behaviour.reconnects)
                        open(peer, int(i));
                }
            }
        }
        for (Peer& peer : peers) {
            if (peer.fd >= 0)
                ::close(peer.fd);
        }
    }

    quint16 m_port;
    Behaviour m_behaviour;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_connects{0};
    std::atomic<qint64> m_refusals{0};
    std::atomic<qint64> m_established{0};
    std::thread m_thread;
};

struct Outcome
{
    double keptP99Ms = 0;   // honest clients on connections they keep
    double freshP99Ms = 0;  // honest clients on a new connection each time
    qint64 answered = 0;
    qint64 refused = 0;     // honest requests not answered with success
    qint64 grownKb = 0;     // how much the process (server and clients) grew meanwhile
    qint64 attackerConnects = 0;
    double uploadSeconds = -1;  // the honest upload's time; -1 when it did not complete
    double historySeconds = -1;  // the honest one-row history's time; -1 when not asked or not answered
};
// Each case runs this many rounds one after the other; the round whose worse p99 is the median
// stands for it, the rounds' spread printed beside it.
const int kRounds = benchRounds(3);
std::map<std::string, std::vector<Outcome>> outcomes;

double worstP99(const Outcome& outcome) { return std::max(outcome.keptP99Ms, outcome.freshP99Ms); }

const Outcome& medianRound(const std::vector<Outcome>& rounds)
{
    std::vector<const Outcome*> sorted;
    for (const Outcome& round : rounds)
        sorted.push_back(&round);
    std::sort(sorted.begin(), sorted.end(), [](const Outcome* a, const Outcome* b) { return worstP99(*a) < worstP99(*b); });
    return *sorted[sorted.size() / 2];
}

double p99(std::vector<double> latencies)
{
    if (latencies.empty())
        return 0;
    std::sort(latencies.begin(), latencies.end());
    return latencies[std::min(latencies.size() - 1, size_t(double(latencies.size()) * 0.99))];
}

// The server, an honest account with its session key, and an upload token.
struct AttackRun
{
    AttackRun()
    {
        Client client(run.server.port);
        account = signUpAccount(client, "13900001000");
        const QByteArray reply = client.request("GET", "/api/v5/files/uptoken.json?terminal_user_session_key="
                                                           + account.sessionKey, {}, {});
        uploadToken = QJsonDocument::fromJson(reply).object().value("data").toObject().value("uptoken").toString().toUtf8();
    }
    DevServerRun run;
    BenchAccount account;
    QByteArray uploadToken;
};

// A multipart upload of `size` bytes with `token`: its head and its body.
QPair<QByteArray, QByteArray> uploadRequest(const QByteArray& token, qsizetype size)
{
    const QByteArray body = "--b\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n" + token
                            + "\r\n--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n"
                              "Content-Type: image/jpeg\r\n\r\n" + QByteArray(size, 'j') + "\r\n--b--\r\n";
    const QByteArray head = "POST /upload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                            "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    return {head, body};
}

// Sends an upload at `bytesPerSecond` on a connection of its own and waits for its answer; the
// seconds it took, or -1 when it was not stored.
double uploadOverASlowLink(const AttackRun& run, qsizetype size, int bytesPerSecond)
{
    const auto [head, body] = uploadRequest(run.uploadToken, size);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval timeout{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const sockaddr_in address = loopback(run.run.server.port);
    QElapsedTimer took;
    took.start();
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                && ::send(fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL) == head.size();
    // A piece every eighth of a second.
    const qsizetype piece = bytesPerSecond / 8;
    for (qsizetype at = 0; sent && at < body.size(); at += piece) {
        const qsizetype length = std::min(piece, body.size() - at);
        sent = ::send(fd, body.constData() + at, size_t(length), MSG_NOSIGNAL) == length;
        const qint64 due = (at + length) * 1000 / bytesPerSecond;
        if (due > took.elapsed())
            std::this_thread::sleep_for(std::chrono::milliseconds(due - took.elapsed()));
    }
    QByteArray answer;
    char buffer[4096];
    ssize_t got;
    while (sent && !answer.contains("}") && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, got);
    ::close(fd);
    return answer.startsWith("HTTP/1.1 200 ") && answer.contains("\"key\"") ? took.elapsed() / 1000.0 : -1;
}

// The honest clients' p99 while `attack` runs, and the upload beside it when asked for.
using Crowds = std::vector<std::unique_ptr<Crowd>>;

Crowds together(std::unique_ptr<Crowd> first, std::unique_ptr<Crowd> second = {})
{
    Crowds crowds;
    crowds.push_back(std::move(first));
    if (second)
        crowds.push_back(std::move(second));
    return crowds;
}

// The request for the whole history of `account`.
QByteArray historyRequest(const BenchAccount& account)
{
    return "GET /api/v5/measurements.json?terminal_user_session_key=" + account.sessionKey
           + "&user_id=" + QByteArray::number(account.userId) + "&local_updated_at=2000-01-01%2000%3A00%3A00 HTTP/1.1\r\n"
           "Host: 127.0.0.1\r\n\r\n";
}

// The honest account's history of one row, asked once on a connection of its own: the seconds its
// answer took, or -1 when none came within a minute (the app's own wait).
double honestHistory(const AttackRun& run)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval timeout{60, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const sockaddr_in address = loopback(run.run.server.port);
    QElapsedTimer took;
    took.start();
    const QByteArray request = historyRequest(run.account);
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                && ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size();
    QByteArray answer;
    char buffer[4096];
    ssize_t got;
    while (sent && !answer.endsWith("}") && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, got);
    ::close(fd);
    return answer.startsWith("HTTP/1.1 200 ") && answer.contains("\"data_nums\":1") ? took.elapsed() / 1000.0 : -1;
}

// An account of the attacker's with a history of `rows` rows, written beside the server.
BenchAccount attackerWithHistory(AttackRun& run, int rows)
{
    Client client(run.run.server.port);
    const BenchAccount attacker = signUpAccount(client, "13900002000");
    client.request("POST", "/api/v5/measurements/synchronize.json", "application/x-www-form-urlencoded",
                   form({{"terminal_user_session_key", attacker.sessionKey}, {"json", measurementJson(attacker.userId, 1)}}));
    onThread(&run.run.server.context, [&] {
        static_cast<DevServer*>(run.run.server.server.get())
            ->context()
            .database.execute(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                               " INSERT INTO measurements (user_id, account_id, uuid, local_updated_at, entry)"
                               " SELECT m.user_id, m.account_id, m.uuid || '-' || i,"
                               " datetime(m.local_updated_at, '-' || i || ' hours'), m.entry FROM n,"
                               " (SELECT * FROM measurements WHERE user_id = ?) m"),
                {rows - 1, attacker.userId});
    });
    return attacker;
}

Outcome measure(const std::function<Crowds(AttackRun&)>& attack, bool withUpload, bool withHistory = false)
{
    AttackRun run;
    const quint16 port = run.run.server.port;
    const QByteArray body = form({{"terminal_user_session_key", run.account.sessionKey}});
    if (withHistory) {
        Client client(port);
        client.request("POST", "/api/v5/measurements/synchronize.json", "application/x-www-form-urlencoded",
                       form({{"terminal_user_session_key", run.account.sessionKey},
                             {"json", measurementJson(run.account.userId, 1)}}));
    }
    const qint64 before = residentKb();
    Crowds crowds = attack(run);
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));

    std::mutex lock;
    std::vector<double> kept, fresh;
    std::atomic<qint64> refused{0};
    std::atomic<qint64> answered{0};
    std::atomic<qint64> peak{before};
    std::vector<std::thread> honest;
    for (int i = 0; i < 4; ++i) {
        const bool keeps = i < 2;
        honest.emplace_back([&, keeps] {
            std::vector<double> mine;
            auto client = std::make_unique<Client>(port);
            QElapsedTimer whole;
            whole.start();
            while (whole.elapsed() < kMeasureMs) {
                if (!keeps) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    client = std::make_unique<Client>(port);
                }
                QElapsedTimer one;
                one.start();
                if (succeeded(client->request("POST", "/api/v5/users/session_sign_in.json",
                                              "application/x-www-form-urlencoded", body))) {
                    mine.push_back(one.nsecsElapsed() / 1e6);
                    ++answered;
                } else {
                    ++refused;
                }
            }
            const std::lock_guard<std::mutex> guard(lock);
            (keeps ? kept : fresh).insert((keeps ? kept : fresh).end(), mine.begin(), mine.end());
        });
    }
    Outcome outcome;
    std::thread upload;
    if (withUpload)
        upload = std::thread([&] { outcome.uploadSeconds = uploadOverASlowLink(run, kUploadBytes, kUploadBytesPerSecond); });
    std::thread history;
    if (withHistory)
        history = std::thread([&] { outcome.historySeconds = honestHistory(run); });
    std::thread sampler([&] {
        QElapsedTimer whole;
        whole.start();
        while (whole.elapsed() < kMeasureMs) {
            peak = std::max<qint64>(peak, residentKb());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    for (std::thread& thread : honest)
        thread.join();
    sampler.join();
    if (upload.joinable())
        upload.join();
    if (history.joinable())
        history.join();
    for (const auto& crowd : crowds)
        outcome.attackerConnects += crowd->connects();
    crowds.clear();
    outcome.keptP99Ms = p99(kept);
    outcome.freshP99Ms = p99(fresh);
    outcome.answered = answered;
    outcome.refused = refused;
    outcome.grownKb = peak - before;
    return outcome;
}

void record(benchmark::State& state, const char* name, const Outcome& outcome)
{
    outcomes[name].push_back(outcome);
    state.counters["kept_p99_ms"] = outcome.keptP99Ms;
    state.counters["fresh_p99_ms"] = outcome.freshP99Ms;
    state.counters["refused"] = double(outcome.refused);
    state.counters["grown_MB"] = double(outcome.grownKb) / 1024;
}

Crowds noAttack(AttackRun&)
{
    return together(std::make_unique<Crowd>(0, Crowd::Behaviour()));
}

void BM_HonestClientsWhileTheServerIsIdle(benchmark::State& state)
{
    for (auto _ : state)
        record(state, "idle", measure(noAttack, true));
}
BENCHMARK(BM_HonestClientsWhileTheServerIsIdle)->Iterations(kRounds)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_HonestClientsWhileAThousandTrickleTheirHeads(benchmark::State& state)
{
    for (auto _ : state) {
        record(state, "1,000 trickle their heads", measure([](AttackRun& run) {
            Crowd::Behaviour trickling;
            trickling.connections = 1000;
            // A head far longer than a trickle brings in the time measured.
            trickling.trickle = "POST /api/v5/users/sign_in.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + QByteArray(4000, 'p');
            return together(std::make_unique<Crowd>(run.run.server.port, trickling));
        }, true));
    }
}
BENCHMARK(BM_HonestClientsWhileAThousandTrickleTheirHeads)->Iterations(kRounds)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_HonestClientsWhileAThousandTrickleTheirBodies(benchmark::State& state)
{
    for (auto _ : state) {
        record(state, "1,000 trickle their bodies", measure([](AttackRun& run) {
            const auto [head, body] = uploadRequest(run.uploadToken, 100 * 1024);
            Crowd::Behaviour trickling;
            trickling.connections = 1000;
            trickling.burst = head;
            trickling.trickle = body;
            return together(std::make_unique<Crowd>(run.run.server.port, trickling));
        }, true));
    }
}
BENCHMARK(BM_HonestClientsWhileAThousandTrickleTheirBodies)->Iterations(kRounds)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_HonestClientsWhileAHundredSend16MBBodies(benchmark::State& state)
{
    for (auto _ : state) {
        record(state, "100 send 16 MB bodies", measure([](AttackRun& run) {
            // Just under the largest body the server takes, with no token of the server's (it is
            // read whole, then refused, and nothing is stored); each ends its connection once answered.
            const auto [head, body] = uploadRequest("guessed", 16 * 1024 * 1024 - 4096);
            Crowd::Behaviour sending;
            sending.connections = 100;
            sending.burst = QByteArray(head).replace("Host: 127.0.0.1\r\n", "Host: 127.0.0.1\r\nConnection: close\r\n") + body;
            return together(std::make_unique<Crowd>(run.run.server.port, sending));
        }, false));
    }
}
BENCHMARK(BM_HonestClientsWhileAHundredSend16MBBodies)->Iterations(kRounds)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_HonestClientsWhileAHundredPipelineAndNeverRead(benchmark::State& state)
{
    for (auto _ : state) {
        record(state, "100 pipeline and never read", measure([](AttackRun& run) {
            Crowd::Behaviour pipelining;
            pipelining.connections = 100;
            pipelining.burst = QByteArray("GET /api/v5/nothing.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").repeated(1000);
            pipelining.burstAgain = true;
            pipelining.reads = false;
            return together(std::make_unique<Crowd>(run.run.server.port, pipelining));
        }, false));
    }
}
BENCHMARK(BM_HonestClientsWhileAHundredPipelineAndNeverRead)->Iterations(kRounds)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_HonestClientsWhileTwoThousandHeadsWaitFor16MBBodies(benchmark::State& state)
{
    for (auto _ : state) {
        record(state, "2,044 silent 16 MB heads", measure([](AttackRun& run) {
            const auto [head, body] = uploadRequest(run.uploadToken, 16 * 1024 * 1024 - 4096);
            Crowd::Behaviour silent;
            silent.connections = 2044;
            silent.burst = head;
            Crowd::Behaviour trickling;
            trickling.connections = 4;
            trickling.burst = head;
            trickling.trickle = body;
            trickling.trickleEveryMs = 1;
            return together(std::make_unique<Crowd>(run.run.server.port, silent),
                            std::make_unique<Crowd>(run.run.server.port, trickling));
        }, true));
    }
}
BENCHMARK(BM_HonestClientsWhileTwoThousandHeadsWaitFor16MBBodies)->Iterations(kRounds)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_HonestClientsWhile120AskForA16MBPictureAndNeverRead(benchmark::State& state)
{
    for (auto _ : state) {
        record(state, "120 never read 16 MB pictures", measure([](AttackRun& run) {
            QString key;
            onThread(&run.run.server.context, [&] {
                key = static_cast<DevServer*>(run.run.server.server.get())
                          ->context().files.store(QByteArray(16 * 1024 * 1024, 'p'), "image/jpeg", QStringLiteral("bench/"));
            });
            Crowd::Behaviour hoarding;
            hoarding.connections = 120;
            hoarding.burst = QByteArray("GET /files/" + key.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").repeated(2);
            hoarding.reads = false;
            return together(std::make_unique<Crowd>(run.run.server.port, hoarding));
        }, false));
    }
}
BENCHMARK(BM_HonestClientsWhile120AskForA16MBPictureAndNeverRead)->Iterations(kRounds)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_HonestClientsWhileBodiesOfTinyPartsCome(benchmark::State& state)
{
    for (auto _ : state) {
        record(state, "340,000 tiny parts a body", measure([](AttackRun& run) {
            QByteArray body;
            const QByteArray part = "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n\r\n";
            body.reserve(16 * 1024 * 1024);
            while (body.size() + part.size() < 16 * 1024 * 1024 - 16)
                body += part;
            body += "--b--\r\n";
            const QByteArray head = "POST /upload HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                    "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: "
                                    + QByteArray::number(body.size()) + "\r\n\r\n";
            Crowd::Behaviour sending;
            sending.connections = 4;
            sending.burst = head + body;
            return together(std::make_unique<Crowd>(run.run.server.port, sending));
        }, false));
    }
}
BENCHMARK(BM_HonestClientsWhileBodiesOfTinyPartsCome)->Iterations(kRounds)->UseRealTime()->Unit(benchmark::kMillisecond);

// A crowd of one address asking for a history of 40,000 rows (some 12 MB) again and again, beside
// the honest clients, one of them asking for his history of one row; `shape` says how it behaves.
// Each round runs the same clients with the server otherwise idle in turn with it, the order
// switched every round, so that a slow spell of the shared machine falls on both.
std::map<std::string, RoundRatios> historyTurns;
void recordHistoryCrowds(benchmark::State& state, const char* name, const std::function<Crowds(AttackRun&)>& attack)
{
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            Outcome attacked;
            Outcome idle;
            inRoundOrder(
                round, [&] { attacked = measure(attack, false, true); }, [&] { idle = measure(noAttack, false, true); });
            record(state, name, attacked);
            historyTurns[name].add(worstP99(attacked), worstP99(idle));
        }
    }
}

void recordHistoryCrowd(benchmark::State& state, const char* name, int connections,
                        const std::function<void(Crowd::Behaviour&)>& shape)
{
    recordHistoryCrowds(state, name, [connections, &shape](AttackRun& run) {
        Crowd::Behaviour crowd;
        crowd.connections = connections;
        crowd.burst = historyRequest(attackerWithHistory(run, 40000));
        shape(crowd);
        return together(std::make_unique<Crowd>(run.run.server.port, crowd));
    });
}

// Five hundred connections that leave 1.6 s after asking.
void BM_HonestClientsWhileHistoryBurstsLeave(benchmark::State& state)
{
    recordHistoryCrowd(state, "500 history bursts that leave", 500, [](Crowd::Behaviour& crowd) { crowd.leaveAfterMs = 1600; });
}
BENCHMARK(BM_HonestClientsWhileHistoryBurstsLeave)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Sixty-four connections that never read the answer.
void BM_HonestClientsWhile64NeverReadTheirHistories(benchmark::State& state)
{
    recordHistoryCrowd(state, "64 never read histories", 64, [](Crowd::Behaviour& crowd) { crowd.reads = false; });
}
BENCHMARK(BM_HonestClientsWhile64NeverReadTheirHistories)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Sixteen addresses with sixteen history readers each, which fill the line of long reads, beside
// the honest one-row history of a newcomer address (127.0.0.1).
void BM_HonestHistoryWhileSixteenAddressesFillTheLineOfLongReads(benchmark::State& state)
{
    recordHistoryCrowds(state, "16 addresses x 16 histories", [](AttackRun& run) {
        const QByteArray request = historyRequest(attackerWithHistory(run, 40000));
        Crowds crowds;
        for (quint32 address = 0; address < 16; ++address) {
            Crowd::Behaviour crowd;
            crowd.connections = 16;
            crowd.burst = request;
            crowd.source = kAttackerAddress + address;
            crowds.push_back(std::make_unique<Crowd>(run.run.server.port, crowd));
        }
        return crowds;
    });
}
BENCHMARK(BM_HonestHistoryWhileSixteenAddressesFillTheLineOfLongReads)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Sixty-four connections from the honest clients' own address (every local program has it) that
// never complete a request: silent, dripping their heads, or their bodies at 1 kB/s.
void BM_HonestClientsWhile64LocalConnectionsNeverCompleteARequest(benchmark::State& state)
{
    for (auto _ : state) {
        record(state, "64 local never complete", measure([](AttackRun& run) {
            const auto [head, body] = uploadRequest(run.uploadToken, 1024 * 1024);
            Crowd::Behaviour silent;
            silent.connections = 22;
            silent.source = INADDR_LOOPBACK;
            Crowd::Behaviour headDrips;
            headDrips.connections = 21;
            headDrips.trickle = "POST /api/v5/users/sign_in.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + QByteArray(8000, 'p');
            headDrips.source = INADDR_LOOPBACK;
            Crowd::Behaviour bodyDrips;
            bodyDrips.connections = 21;
            bodyDrips.burst = head;
            bodyDrips.trickle = body;
            bodyDrips.trickleEveryMs = 1;
            bodyDrips.source = INADDR_LOOPBACK;
            Crowds crowds;
            for (const Crowd::Behaviour& crowd : {silent, headDrips, bodyDrips})
                crowds.push_back(std::make_unique<Crowd>(run.run.server.port, crowd));
            return crowds;
        }, false));
    }
}
BENCHMARK(BM_HonestClientsWhile64LocalConnectionsNeverCompleteARequest)->Iterations(kRounds)->UseRealTime()->Unit(benchmark::kMillisecond);

// Thirty pipelined answers of a 4 MB file, read as fast as they come, against the same bytes
// written to a plain loopback connection and read.
constexpr int kPipelined = 30;
constexpr qsizetype kAnswerBytes = 4 * 1024 * 1024;

// Reads `count` whole answers from `fd`, their bodies not kept; false when the connection ended
// first.
bool readAnswers(int fd, int count)
{
    static thread_local char buffer[1 << 16];
    QByteArray head;
    qint64 bodyLeft = -1;  // -1: reading a head
    for (int done = 0; done < count;) {
        const ssize_t read = ::recv(fd, buffer, sizeof buffer, 0);
        if (read <= 0)
            return false;
        qsizetype at = 0;
        while (at < read && done < count) {
            if (bodyLeft < 0) {
                head.append(buffer + at, qsizetype(read) - at);
                const qsizetype end = head.indexOf("\r\n\r\n");
                if (end < 0)
                    break;
                const QByteArray fields = head.left(end).toLower();
                const qsizetype field = fields.indexOf("content-length:");
                bodyLeft = fields.mid(field + 15, fields.indexOf("\r\n", field) - field - 15).trimmed().toLongLong();
                at = qsizetype(read) - (head.size() - end - 4);
                head.clear();
            }
            const qint64 taken = std::min<qint64>(bodyLeft, qsizetype(read) - at);
            at += taken;
            bodyLeft -= taken;
            if (bodyLeft == 0) {
                ++done;
                bodyLeft = -1;
            }
        }
    }
    return true;
}

// Reads from `fd` until `bytes` came; false when the connection ended first.
bool readBytes(int fd, qint64 bytes)
{
    static thread_local char buffer[1 << 16];
    for (qint64 got = 0; got < bytes;) {
        const ssize_t read = ::recv(fd, buffer, sizeof buffer, 0);
        if (read <= 0)
            return false;
        got += read;
    }
    return true;
}

double pipelinedSeconds = 0;
double plainSeconds = 0;

void BM_ThirtyPipelined4MBAnswers(benchmark::State& state)
{
    AttackRun run;
    QString key;
    onThread(&run.run.server.context, [&] {
        key = static_cast<DevServer*>(run.run.server.server.get())
                  ->context().files.store(QByteArray(kAnswerBytes, 'f'), "application/octet-stream", QStringLiteral("bench/"));
    });
    const QByteArray request = "GET /files/" + key.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (auto _ : state) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = loopback(run.run.server.port);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        QElapsedTimer took;
        took.start();
        const QByteArray all = request.repeated(kPipelined);
        ::send(fd, all.constData(), size_t(all.size()), MSG_NOSIGNAL);
        if (!readAnswers(fd, kPipelined))
            state.SkipWithError("the answers did not all come");
        pipelinedSeconds = took.nsecsElapsed() / 1e9;
        ::close(fd);
    }
}
BENCHMARK(BM_ThirtyPipelined4MBAnswers)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ThirtyTimes4MBOverPlainLoopback(benchmark::State& state)
{
    for (auto _ : state) {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(listener, 1);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        const int served = ::accept(listener, nullptr, nullptr);
        QElapsedTimer took;
        took.start();
        std::thread writer([served] {
            const QByteArray answer(kAnswerBytes, 'f');
            for (int i = 0; i < kPipelined; ++i) {
                for (qsizetype at = 0; at < answer.size();) {
                    const ssize_t sent = ::send(served, answer.constData() + at, size_t(answer.size() - at), MSG_NOSIGNAL);
                    if (sent <= 0)
                        return;
                    at += sent;
                }
            }
        });
        readBytes(fd, qint64(kPipelined) * kAnswerBytes);
        plainSeconds = took.nsecsElapsed() / 1e9;
        writer.join();
        for (const int open : {fd, served, listener})
            ::close(open);
    }
}
BENCHMARK(BM_ThirtyTimes4MBOverPlainLoopback)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A flood of idle connections, half of them silent, half stopped inside a request head, all
// there before one more client asks: how long that client waits for its answer.
constexpr int kFlood = 5000;
double afterTheFloodSeconds = -1;

// Idle connections to `port`, none connecting again: `count` that say nothing and `count` that
// stop inside a request head; once the system has completed all of them.
std::pair<std::unique_ptr<Crowd>, std::unique_ptr<Crowd>> idleCrowds(quint16 port, int count)
{
    Crowd::Behaviour silent;
    silent.connections = count;
    silent.reconnects = false;
    Crowd::Behaviour stopped = silent;
    stopped.burst = "POST /api/v5/users/sign_in.json HTTP/1.1\r\nContent-Len";
    auto crowds = std::make_pair(std::make_unique<Crowd>(port, silent), std::make_unique<Crowd>(port, stopped));
    QElapsedTimer waited;
    waited.start();
    while (crowds.first->established() + crowds.second->established() < 2 * count && waited.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return crowds;
}

// One request on a new connection; whether it was answered with success.
bool askOnce(quint16 port)
{
    Client client(port);
    return succeeded(client.request("GET", "/api/v5/users/identifying_code.json?login=13800000001&send_type=1", {}, {}));
}

void BM_AClientAfterAFloodOfIdleSockets(benchmark::State& state)
{
    for (auto _ : state) {
        AttackRun run;
        const auto flood = idleCrowds(run.run.server.port, kFlood / 2);
        QElapsedTimer took;
        took.start();
        const bool answered = askOnce(run.run.server.port);
        afterTheFloodSeconds = answered ? took.nsecsElapsed() / 1e9 : -1;
    }
}
BENCHMARK(BM_AClientAfterAFloodOfIdleSockets)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The real program with no more than 64 file descriptors: the CPU it spends over three seconds
// while 300 idle clients hold every one it may have, against the same program left alone.
double cpuOutOfDescriptors = -1;
double cpuLeftAlone = -1;

double cpuSecondsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

double cpuOverThreeSeconds(int idleClients)
{
    QTemporaryDir data;
    QProcess program;
    program.setChildProcessModifier([] {
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    program.start(QStringLiteral(QUENVAR_DEVSERVER_PROGRAM), {QStringLiteral("--data"), data.path(), QStringLiteral("--port"),
                                                              QStringLiteral("0")});
    if (!program.waitForStarted(10000) || !program.waitForReadyRead(10000))
        return -1;
    const quint16 port = quint16(program.readLine().trimmed().toUInt());
    auto idle = idleCrowds(port, idleClients / 2);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double before = cpuSecondsOf(program.processId());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double spent = cpuSecondsOf(program.processId()) - before;
    idle = {};
    // Still serving once the descriptors are back.
    const bool answers = askOnce(port);
    program.kill();
    program.waitForFinished(10000);
    return answers ? spent : -1;
}

// Rounds of the program out of descriptors and left alone, in turns; the median round's CPU
// stands for each, the rounds' spread printed beside it.
std::vector<double> cpuRoundsOutOfDescriptors;

void BM_ServerOutOfFileDescriptors(benchmark::State& state)
{
    std::vector<double> alone;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            inRoundOrder(round, [&] { cpuRoundsOutOfDescriptors.push_back(cpuOverThreeSeconds(300)); },
                         [&] { alone.push_back(cpuOverThreeSeconds(0)); });
        }
    }
    std::sort(cpuRoundsOutOfDescriptors.begin(), cpuRoundsOutOfDescriptors.end());
    cpuOutOfDescriptors = medianOfRounds(cpuRoundsOutOfDescriptors);
    cpuLeftAlone = medianOfRounds(alone);
    // A round that did not serve afterwards misses, whatever the others say.
    if (cpuRoundsOutOfDescriptors.front() < 0)
        cpuOutOfDescriptors = -2;
    state.counters["cpu_s"] = cpuOutOfDescriptors;
}
BENCHMARK(BM_ServerOutOfFileDescriptors)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void printReport()
{
    std::printf("\nHonest clients' p99 while a crowd attacks (floor: the same clients, server otherwise idle; goal: p99 under "
                "%.0f ms and none refused)\n",
                kGoalMs);
    const auto floor = outcomes.find("idle");
    const double floorMs = floor == outcomes.end() ? 0 : worstP99(medianRound(floor->second));
    for (const auto& [name, rounds] : outcomes) {
        const Outcome& outcome = medianRound(rounds);
        std::vector<double> worst;
        for (const Outcome& round : rounds)
            worst.push_back(worstP99(round));
        std::sort(worst.begin(), worst.end());
        // Under the goal is what meets it: a round at the goal itself misses.
        const std::string verdict = outcome.refused != 0 ? std::string("MISSED (refused)")
                                                         : verdictText(worst, std::nextafter(kGoalMs, 0.0));
        std::printf("%-30s p99 %8.2f ms kept, %8.2f ms new each time (idle %6.2f ms): %6.2fx the floor, %s; %zu rounds "
                    "%.2f-%.2f ms; answered %lld, refused %lld; grew %.0f MB; attackers connected %lld times\n",
                    name.c_str(), outcome.keptP99Ms, outcome.freshP99Ms, floorMs, floorMs > 0 ? worstP99(outcome) / floorMs : 0.0,
                    verdict.c_str(), worst.size(), worst.front(), worst.back(), static_cast<long long>(outcome.answered),
                    static_cast<long long>(outcome.refused), double(outcome.grownKb) / 1024,
                    static_cast<long long>(outcome.attackerConnects));
        if (outcome.historySeconds != -1 || name.find("histor") != std::string::npos)
            std::printf("%-30s the honest one-row history beside it: %s\n", "",
                        outcome.historySeconds < 0 ? "NOT answered within 60 s (MISSED)"
                                                   : QStringLiteral("answered in %1 s").arg(outcome.historySeconds, 0, 'f', 3)
                                                         .toUtf8()
                                                         .constData());
        if (name != "idle" && (name.find("trickle") != std::string::npos)) {
            const double ideal = double(kUploadBytes) / kUploadBytesPerSecond;
            std::printf("%-30s an upload of %lld kB at 64 kB/s beside it: %s\n", "", static_cast<long long>(kUploadBytes / 1024),
                        outcome.uploadSeconds < 0 ? "did NOT complete (MISSED)"
                                                  : QStringLiteral("completed in %1 s (the link alone: %2 s), met")
                                                        .arg(outcome.uploadSeconds, 0, 'f', 2)
                                                        .arg(ideal, 0, 'f', 2)
                                                        .toUtf8()
                                                        .constData());
        }
    }
    for (const auto& [name, turns] : historyTurns) {
        std::vector<double> sorted = turns.ratios;
        std::sort(sorted.begin(), sorted.end());
        if (!sorted.empty())
            std::printf("%-30s in turns with the idle floor: %.2fx the floor (median of %zu rounds, %.2f-%.2fx)\n", name.c_str(),
                        medianOfRounds(sorted), sorted.size(), sorted.front(), sorted.back());
    }
    if (afterTheFloodSeconds != -1)
        std::printf("\na client after %d idle sockets (half silent, half inside a head): %s\n", kFlood,
                    afterTheFloodSeconds < 0 ? "NOT answered"
                                             : QStringLiteral("answered in %1 s").arg(afterTheFloodSeconds, 0, 'f', 3).toUtf8().constData());
    if (cpuOutOfDescriptors == -2)
        std::printf("out of file descriptors (64) with 300 idle clients: the server did not answer afterwards: MISSED\n");
    else if (cpuOutOfDescriptors != -1)
        std::printf("out of file descriptors (64) with 300 idle clients: the server spent %.2f s of CPU in 3 s (%zu rounds "
                    "%.2f-%.2f), left alone %.2f s (goal: no more than 0.03 s, 1%%): %s\n",
                    cpuOutOfDescriptors, cpuRoundsOutOfDescriptors.size(), cpuRoundsOutOfDescriptors.front(),
                    cpuRoundsOutOfDescriptors.back(), cpuLeftAlone, verdictText(cpuRoundsOutOfDescriptors, 0.03).c_str());
    if (plainSeconds > 0 && pipelinedSeconds > 0)
        std::printf("\n%d pipelined 4 MB answers %.3f s vs the same bytes over plain loopback %.3f s: %.2fx the floor\n",
                    kPipelined, pipelinedSeconds, plainSeconds, pipelinedSeconds / plainSeconds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Both ends of every attacking connection are in this process.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    return runBenchmarks(argc, argv, {{}, {}, printReport});
}
