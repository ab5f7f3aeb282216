// What the real program costs while nothing happens: signed in to a dev server (on a thread of
// this bench, with its own content: the community tab's banners turn), on each main tab, for
// eighteen seconds, as a share of one core (the CPU time of all its threads over the wall time). The
// measuring tab has a simulated scale connected and nobody on it, so its waiting arc turns; its
// floor is a bare Qt window of the same size turning the same picture at the same rate, which is
// what a program that draws only the turn costs. The other tabs' floor is a bare window with one
// label, which draws nothing new. All run at once, measured once every one's start-up has settled
// (at least five seconds; on a busy machine start-up runs longer, and counting its tail would
// charge it to the idle screen), so the whole takes about twenty-five seconds.
#include "support/DevServerBench.h"
#include "support/RoundRatios.h"
#include "support/SignedInHome.h"

#include "platform/foundation/UserDefaults.h"
#include "store/QuenvarUserDefault.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The short mode only proves that every program starts and stays: a second to settle, two measured.
const int kSettleMilliseconds = benchInShortMode() ? 1000 : 5000;
constexpr int kLongestSettleMilliseconds = 30000;
// A program whose last second took more of a core than its floor's by this much is still starting.
constexpr double kStartingPercent = 5.0;
const int kMeasuredMilliseconds = benchInShortMode() ? 2000 : 18000;
// Rounds the measured time is cut into: the median round's ratio stands for the arc against its
// floor, so that a slow spell of the shared machine in some of them moves no verdict. A round's
// ratio of two programs that each take a few percent of a core ranges from three quarters to
// nearly twice the median on a busy machine: the median of five rounds still moved by a fifth
// between runs, that of nine holds.
const int kRounds = benchRounds(9);

// The CPU time of every thread of a process so far, in nanoseconds.
long long cpuNanoseconds(qint64 pid)
{
    long long total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            total += schedstat.readAll().split(' ').value(0).toLongLong();
    }
    return total;
}

struct Idle {
    const char* name;
    const char* program;
    // Below this share of one core, or, for a screen that turns a picture, at most this many times
    // its floor's share; 0: a floor.
    double goal;
    int tab = -1;  // the main tab it opens on; -1: a floor
    QStringList arguments = {};
    bool againstTheTurningFloor = false;
    std::unique_ptr<QTemporaryDir> home = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
};

const QString kScaleAddress = QStringLiteral("C8:FD:19:A1:B2:C3");

// A home signed in to `account` with the simulated scale bound, that opens on `tab`.
void prepareHome(const QString& home, int tab, const SignedInAccount& account)
{
    QTemporaryDir unused;
    writeSignedInHome(home, unused.path(), account);
    bindScaleInHome(home, kScaleAddress);
    const QString own = AppHome::path();
    AppHome::setPath(home);
    UserDefaults::standard().setObject(QString::number(tab), QStringLiteral("startViewControllerIndex"));
    UserDefaults::standard().synchronize();
    AppHome::setPath(own);
}

// Whether the home is still signed in: a session the server refused signs the app out.
bool stillSignedIn(const QString& home)
{
    const QString own = AppHome::path();
    AppHome::setPath(home);
    const bool signedIn = !QuenvarUserDefault::GetCurrentUserInfo().isEmpty();
    AppHome::setPath(own);
    return signedIn;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString fonts = QFileInfo(QStringLiteral(QUENVAR_PROGRAM)).dir().filePath(QStringLiteral("fonts.conf"));
    // The scale answers the measuring tab's search and connects; it weighs nobody, and stays awake
    // however long a busy machine takes to start the programs: one that switched itself off would
    // leave the tab with no arc to turn.
    const QStringList scale{QStringLiteral("--simulated-scale"), QStringLiteral("KM86S"),
                            QStringLiteral("--sim-address"), kScaleAddress,
                            QStringLiteral("--sim-auto-weigh"), QStringLiteral("-1"),
                            QStringLiteral("--sim-sleep"), QStringLiteral("-1")};
    DevServerRun server;
    SignedInAccount account;
    {
        Client client(server.server.port);
        server.signUp(client);
        account = {QStringLiteral("13800000000"), QString::number(server.userId), QString::fromUtf8(server.sessionKey)};
    }
    if (server.sessionKey.isEmpty()) {
        std::fprintf(stderr, "the dev server did not sign the account up\n");
        return 1;
    }
    std::vector<Idle> runs;
    const size_t kBareFloor = 0, kTurningFloor = 1;
    runs.push_back({"bare window (the floor)", BARE_WINDOW_PROGRAM, 0});
    runs.push_back({"turning picture (the arc's floor)", TURNING_PICTURE_PROGRAM, 0});
    // The arc turns in the window the user looks at: its cost beside the bare turn's is what the
    // app adds to every frame, and half as much again is still a turn that costs little more.
    runs.push_back({"measuring tab, scale connected", QUENVAR_PROGRAM, 1.5, 0, scale, true});
    // A tab that shows nothing new should cost next to nothing: half a percent of a core.
    runs.push_back({"second tab", QUENVAR_PROGRAM, 0.5, 1});
    runs.push_back({"third tab (banners turning)", QUENVAR_PROGRAM, 0.5, 2});
    runs.push_back({"fourth tab", QUENVAR_PROGRAM, 0.5, 3});
    runs.push_back({"fifth tab (the owner's page)", QUENVAR_PROGRAM, 0.5, 4});

    const QString api = QStringLiteral("http://127.0.0.1:%1/api/").arg(server.server.port);
    for (Idle& run : runs) {
        if (run.tab >= 0)
            prepareHome(run.home->path(), run.tab, account);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUENVAR_HOME"), run.home->path());
        if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), fonts);
        environment.insert(QStringLiteral("QUENVAR_API_BASE"), api);
        run.process->setProcessEnvironment(environment);
        run.process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
        run.process->setStandardErrorFile(QProcess::nullDevice());
        run.process->start(QString::fromLocal8Bit(run.program), run.arguments);
    }
    for (Idle& run : runs) {
        if (!run.process->waitForStarted(10000)) {
            std::fprintf(stderr, "%s did not start\n", run.name);
            return 1;
        }
    }
    QElapsedTimer clock;
    clock.start();
    QThread::msleep(kSettleMilliseconds);
    const auto allCpu = [&runs] {
        std::vector<long long> cpu;
        for (Idle& run : runs)
            cpu.push_back(cpuNanoseconds(run.process->processId()));
        return cpu;
    };
    for (std::vector<long long> before = allCpu(); clock.elapsed() < kLongestSettleMilliseconds;) {
        QThread::msleep(1000);
        const std::vector<long long> now = allCpu();
        // Beside its floor's share in the same second: a floor that turns a picture costs a few
        // percent on a busy machine by itself, and the programs measured beside it would never
        // count as settled.
        const auto percent = [&](size_t i) { return 100.0 * double(now[i] - before[i]) / 1e9; };
        bool settled = true;
        for (size_t i = 0; i < now.size(); ++i) {
            const size_t floor = runs[i].againstTheTurningFloor ? kTurningFloor : kBareFloor;
            settled = settled && (runs[i].tab < 0 || percent(i) - percent(floor) < kStartingPercent);
        }
        before = now;
        if (settled)
            break;
    }
    const double settledSeconds = clock.elapsed() / 1e3;
    // Rounds of the idle time: every program's share of a core in each, all measured at once.
    std::vector<std::vector<double>> percents(runs.size());
    const std::vector<long long> atStart = allCpu();
    std::vector<long long> before = atStart;
    QElapsedTimer measured;
    measured.start();
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer roundClock;
        roundClock.start();
        QThread::msleep(kMeasuredMilliseconds / kRounds);
        // The wall time the CPU times were taken over, as the bench itself may wake late.
        const std::vector<long long> now = allCpu();
        const double roundNanoseconds = double(roundClock.nsecsElapsed());
        for (size_t i = 0; i < runs.size(); ++i)
            percents[i].push_back(100.0 * double(now[i] - before[i]) / roundNanoseconds);
        before = now;
    }

    const double measuredNanoseconds = double(measured.nsecsElapsed());
    // A share against a goal of its own is taken over the whole time: the banners turn every four
    // seconds, and a round would see a turn or none. The arc turns every frame, so each round
    // sets it against its floor.
    std::vector<double> wholeShares;
    for (size_t i = 0; i < runs.size(); ++i)
        wholeShares.push_back(100.0 * double(before[i] - atStart[i]) / measuredNanoseconds);
    std::printf("idle for %.1f s after %.1f s of start-up, CPU of all threads as a share of one core:\n",
                measuredNanoseconds / 1e9, settledSeconds);
    for (size_t i = 0; i < runs.size(); ++i) {
        Idle& run = runs[i];
        const bool running = run.process->state() == QProcess::Running;
        const char* ended = running ? "" : " (the program ended)";
        const double percent = wholeShares[i];
        if (!running)
            benchCouldNotRun(std::string(run.name) + ": the program ended");
        if (run.tab < 0) {
            std::printf("  %-34s %6.2f %%%s\n", run.name, percent, ended);
            continue;
        }
        if (run.againstTheTurningFloor) {
            RoundRatios rounds;
            rounds.clock = "CPU of all threads";
            for (size_t round = 0; round < percents[i].size(); ++round)
                rounds.add(percents[i][round], percents[kTurningFloor][round]);
            printRoundRatios(run.name, rounds, run.goal, "a bare Qt window turning the same picture at the same rate");
        } else {
            const bool ok = running && percent < run.goal;
            std::printf("  %-34s %6.2f %% against the bare window's %.2f %%: goal below %.1f %%: %s%s\n", run.name,
                        percent, wholeShares[kBareFloor], run.goal, ok ? "met" : "MISSED", ended);
        }
    }
    for (Idle& run : runs) {
        run.process->kill();
        run.process->waitForFinished(5000);
    }
    // Idle as a user leaves it: still signed in, the server having answered every request.
    for (Idle& run : runs)
        if (run.tab >= 0 && !stillSignedIn(run.home->path())) {
            std::printf("  %s: signed out during the run, so it measured the sign-in screen\n", run.name);
            benchCouldNotRun(std::string(run.name) + ": signed out during the run");
        }
    return benchExitCode();
}
