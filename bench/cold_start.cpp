// Start-up: the real program against a bare Qt window with one label, started alternately in
// fresh processes. The app is measured on its first launch (a new home: the welcome pages) and on
// two later launches: signed out (the sign-in screen, which wipes the last account) and signed in
// (the main tabs). Prints the medians to the first painted window, their ratios and each
// program's peak resident memory, and the same launches as whole processes: the app runs until
// the work its start set going has ended (the requests held for the first paint, the preferences
// written, the scale link started) and quits, the bare window quits at its first paint; wall time
// from fork to exit, less the quiet spell the app waits to tell that its start has ended, and the
// CPU time of all the process's threads. The app's launches are also run to their first window and
// quit there, as the bare window is: the whole process as it was measured before the start's own work
// was counted, set against the bare window alone.
//
// A second floor stands for what every later start must do beyond a window (bench_start_needs_window:
// the bare window that also opens a SQLite store, and once painted sends one request over Qt
// Network and asks BlueZ over Qt Bluetooth and Qt D-Bus, until both have answered). The whole
// launches are also set against it: the bare window does none of that work, so the app's start as
// a whole process cannot come near it. Against it each launch has three verdicts, round by round:
// the whole process (goal 1.3x), its first window (1.5x) and its peak memory (1.3x).
//
// Two more later launches start on a copy of a home made anew for each: the first start after a
// sign-in (the home as the sign-in left it, never started since, with what its main tabs made in the
// sign-in's run: their start-up pictures listed and kept, both clients' disk caches, the store's log
// and the QQ sign-in's folder), and a start on an older home
// (one the app's earlier version started twice ten days ago: its chart series ending then, which
// the start fills up to today, and that version's start-up picture list without pixels this build
// trusts, which the start decodes and keeps again; set against the later signed-in start, it is
// what a home last opened days ago costs, not what a first start costs). Their whole processes are set against both floors as the signed-in one is, and each
// says how many of its starts never came to an end of their own (quit at the app's cap).
//
// The bare window reads the font configuration the program reads (the one installed beside it):
// with the system's, whose several hundred rules fontconfig parses and applies, the window alone
// took 2 MB more memory and more time, which the ratios credited to the app. It is also run with
// the system's configuration, and the ratios against that are printed as a second line.
#include <benchmark/benchmark.h>

#include "support/BenchMain.h"
#include "support/RoundRatios.h"
#include "support/SignedInHome.h"
#include "ui/FontConfiguration.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Each round starts its launches in a turned order, so none always follows the same one. One
// launch on a shared machine varies by a fifth; with this many rounds a verdict's band is the
// median's own interval, about half as wide as the rounds' middle half (RoundRatios.h).
const int kRounds = benchRounds(96);
// The app's longest start (StartWorkQuit): a start ended here never came to an end by itself.
const double kStartCapSeconds = 10.0;

struct Launch {
    double seconds = -1;  // from fork to the first painted window; negative when it failed
    double startSeconds = 0;  // from fork to the end of the start's work (the bare window: its paint)
    double wallSeconds = 0;  // from fork to exit, less the quiet spell before the quit
    double cpuSeconds = 0;   // user and system time of every thread
    long peakKilobytes = 0;
    std::string failure;  // how a launch that failed ended, and the last lines it wrote to stderr
};

double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The number printed after `name` on a line of its own; -1 when none is.
qint64 printedTime(const QByteArray& printed, const char* name)
{
    const QByteArray start = QByteArray(name) + ' ';
    const int at = printed.lastIndexOf(start);
    if (at < 0 || (at > 0 && printed.at(at - 1) != '\n'))
        return -1;
    return printed.mid(at + start.size()).trimmed().split('\n').first().toLongLong();
}

enum class Until { StartEnded, FirstWindow };

// Runs the program until it quits by itself: the app and the start's-needs window once their start's
// work has ended (or at their first window, when asked), the bare window at its first window.
// `fontConfiguration` is the fontconfig file the program reads, or empty for the system's.
Launch launch(const char* program, const QString& home, const QByteArray& fontConfiguration = {},
              Until until = Until::StartEnded)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    // What the launch writes to stderr, told only when it fails.
    char errors[] = "/tmp/quenvar-launch-XXXXXX";
    const int errorFile = mkstemp(errors);
    if (errorFile >= 0)
        unlink(errors);
    const qint64 start = monotonicNanoseconds();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const bool untilStarted = until == Until::StartEnded && program != std::string(BARE_WINDOW_PROGRAM);
        setenv(untilStarted ? "QUENVAR_QUIT_WHEN_STARTED" : "QUENVAR_QUIT_AT_FIRST_WINDOW", "1", 1);
        setenv("QUENVAR_HOME", home.toLocal8Bit().constData(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (fontConfiguration.isEmpty())
            unsetenv("FONTCONFIG_FILE");
        else
            setenv("FONTCONFIG_FILE", fontConfiguration.constData(), 1);
        dup2(errorFile >= 0 ? errorFile : open("/dev/null", O_WRONLY), STDERR_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    QByteArray printed;
    char buffer[512];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        printed.append(buffer, n);
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const qint64 exited = monotonicNanoseconds();

    Launch result;
    result.peakKilobytes = usage.ru_maxrss;
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    const qint64 shown = printedTime(printed, "first-window");
    qint64 startEnded = printedTime(printed, "start-ended");
    qint64 quit = printedTime(printed, "quit");
    if (startEnded < 0 || quit < startEnded)
        startEnded = quit = shown;
    result.wallSeconds = double(exited - start - (quit - startEnded)) / 1e9;
    if (shown >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        result.seconds = double(shown - start) / 1e9;
        result.startSeconds = double(startEnded - start) / 1e9;
    } else {
        char how[96];
        if (WIFSIGNALED(status))
            std::snprintf(how, sizeof how, "killed by signal %d", WTERMSIG(status));
        else
            std::snprintf(how, sizeof how, "exit status %d%s", WEXITSTATUS(status), shown < 0 ? ", no first window" : "");
        result.failure = how;
        char tail[2048];
        const off_t size = errorFile >= 0 ? lseek(errorFile, 0, SEEK_END) : 0;
        const off_t from = std::max<off_t>(0, size - off_t(sizeof tail));
        const ssize_t got = size > 0 ? pread(errorFile, tail, size_t(size - from), from) : 0;
        if (got > 0)
            result.failure += "; its stderr ends:\n" + std::string(tail, size_t(got));
    }
    if (errorFile >= 0)
        close(errorFile);
    return result;
}

// A program just written by the linker has its pages still dirty in the page cache, and each
// launch then copies every page it touches. Written back, they are shared as an installed
// program's are.
void writeBack(const char* program)
{
    const int fd = open(program, O_RDONLY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Road {
    explicit Road(const char* name) : name(name) {}

    const char* name;
    std::vector<double> seconds;
    std::vector<double> startSeconds;
    std::vector<double> wallSeconds;
    std::vector<double> cpuSeconds;
    std::vector<double> peakKilobytes;

    void add(const Launch& launch)
    {
        seconds.push_back(launch.seconds);
        startSeconds.push_back(launch.startSeconds);
        wallSeconds.push_back(launch.wallSeconds);
        cpuSeconds.push_back(launch.cpuSeconds);
        peakKilobytes.push_back(double(launch.peakKilobytes));
    }
};

void BM_ColdStart(benchmark::State& state)
{
    Road bare{"bare Qt window"}, bareSystemFonts{"bare, system's fonts"}, startNeeds{"window with start's needs"},
        first{"app, first launch"}, signedOut{"app, later, signed out"}, signedIn{"app, later, signed in"},
        firstToWindow{"app, first launch"}, signedOutToWindow{"app, later, signed out"},
        signedInToWindow{"app, later, signed in"}, firstAfterSignIn{"app, first after sign-in"},
        olderHome{"app, later, older home"};
    const QByteArray programsFonts =
        QFile::encodeName(QFileInfo(QStringLiteral(QUENVAR_PROGRAM)).dir().filePath(FontConfiguration::fileName()));
    if (!QFile::exists(QFile::decodeName(programsFonts))) {
        state.SkipWithError("the program's font configuration is not beside it");
        return;
    }
    writeBack(QUENVAR_PROGRAM);
    writeBack(BARE_WINDOW_PROGRAM);
    writeBack(START_NEEDS_PROGRAM);
    QTemporaryDir signedOutHome, signedInHome, startNeedsHome, unused, signedInTemplate, olderTemplate;
    writeSignedInHome(signedInHome.path(), unused.path());
    writeSignedInHome(signedInTemplate.path(), unused.path());
    if (!leaveWhatTheSignInsRunLeaves(signedInTemplate.path(), QUENVAR_PROGRAM)) {
        state.SkipWithError("the program did not leave what a sign-in's run leaves of the signed-in screens");
        return;
    }
    if (!writeOlderHome(olderTemplate.path(), unused.path(), QUENVAR_PROGRAM)) {
        state.SkipWithError("the older home could not be written");
        return;
    }
    // Each kept home's own first launch, so the measured ones are later launches.
    for (const QTemporaryDir* home : {&signedOutHome, &signedInHome}) {
        launch(QUENVAR_PROGRAM, home->path());
        launch(QUENVAR_PROGRAM, home->path());
    }
    launch(BARE_WINDOW_PROGRAM, signedOutHome.path(), programsFonts);
    // Its store made, so the measured launches open it as the app's later ones open theirs.
    launch(START_NEEDS_PROGRAM, startNeedsHome.path(), programsFonts);
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            QTemporaryDir freshHome, freshHomeToWindow, justSignedIn, older;
            if (!copyHome(signedInTemplate.path(), justSignedIn.path()) || !copyHome(olderTemplate.path(), older.path())) {
                state.SkipWithError("a home could not be copied");
                return;
            }
            const struct {
                Road* road;
                const char* program;
                QString home;
                QByteArray fonts;
                Until until;
            } steps[] = {{&bare, BARE_WINDOW_PROGRAM, freshHome.path(), programsFonts, Until::FirstWindow},
                         {&bareSystemFonts, BARE_WINDOW_PROGRAM, freshHome.path(), {}, Until::FirstWindow},
                         {&startNeeds, START_NEEDS_PROGRAM, startNeedsHome.path(), programsFonts, Until::StartEnded},
                         {&first, QUENVAR_PROGRAM, freshHome.path(), {}, Until::StartEnded},
                         {&signedOut, QUENVAR_PROGRAM, signedOutHome.path(), {}, Until::StartEnded},
                         {&signedIn, QUENVAR_PROGRAM, signedInHome.path(), {}, Until::StartEnded},
                         {&firstToWindow, QUENVAR_PROGRAM, freshHomeToWindow.path(), {}, Until::FirstWindow},
                         {&signedOutToWindow, QUENVAR_PROGRAM, signedOutHome.path(), {}, Until::FirstWindow},
                         {&signedInToWindow, QUENVAR_PROGRAM, signedInHome.path(), {}, Until::FirstWindow},
                         {&firstAfterSignIn, QUENVAR_PROGRAM, justSignedIn.path(), {}, Until::StartEnded},
                         {&olderHome, QUENVAR_PROGRAM, older.path(), {}, Until::StartEnded}};
            const int count = int(std::size(steps));
            // The bare window does not touch the fresh home, so the app's first launch finds it new
            // whichever runs first.
            for (int k = 0; k < count; ++k) {
                const auto& step = steps[(round + k) % count];
                const Launch result = launch(step.program, step.home, step.fonts, step.until);
                if (result.seconds < 0) {
                    const std::string failed = std::string("a launch did not reach its first window: ") + step.road->name;
                    std::fprintf(stderr, "%s (round %d): %s\n", failed.c_str(), round + 1, result.failure.c_str());
                    state.SkipWithError(failed.c_str());
                    return;
                }
                step.road->add(result);
            }
        }
    }
    const double b = median(bare.seconds);
    state.counters["bare_ms"] = b * 1e3;
    std::printf("\nmedians of %d alternating launches (fork to first painted window):\n", kRounds);
    std::printf("  %-26s %8.1f ms\n", bare.name, b * 1e3);
    for (const Road* road : {&first, &signedOut, &signedIn, &firstAfterSignIn, &olderHome}) {
        const double m = median(road->seconds);
        std::printf("  %-26s %8.1f ms   %5.2fx (goal 1.5x)\n", road->name, m * 1e3, m / b);
    }
    std::printf("  %-26s %8.1f ms   %5.2fx (its libraries linked, not loaded on first use)\n", startNeeds.name,
                median(startNeeds.seconds) * 1e3, median(startNeeds.seconds) / b);
    std::printf("\nmedians to the end of the start's work (the app's requests, preferences and scale link set "
                "going; the bare window's is its first paint):\n");
    for (const Road* road : {&startNeeds, &first, &signedOut, &signedIn, &firstAfterSignIn, &olderHome}) {
        const double m = median(road->startSeconds);
        const auto capped = std::count_if(road->startSeconds.begin(), road->startSeconds.end(),
                                          [](double s) { return s >= kStartCapSeconds; });
        std::printf("  %-26s %8.1f ms   %5.2fx   %d of %d ended only at the %.0f s cap\n", road->name, m * 1e3, m / b,
                    int(capped), int(road->startSeconds.size()), kStartCapSeconds);
    }
    const double bareWall = median(bare.wallSeconds), bareCpu = median(bare.cpuSeconds),
                 barePeak = median(bare.peakKilobytes);
    std::printf("\nwhole processes, medians (fork to exit, the app's after its start's work, less the quiet "
                "spell it waits for; CPU of every thread; peak resident memory):\n");
    std::printf("  %-26s wall %6.1f ms   CPU %6.1f ms   peak %5.1f MB\n", bare.name, bareWall * 1e3, bareCpu * 1e3,
                barePeak / 1024.0);
    const auto printAgainstBare = [&](const Road* road) {
        const double wall = median(road->wallSeconds), cpu = median(road->cpuSeconds),
                     peak = median(road->peakKilobytes);
        std::printf("  %-26s wall %6.1f ms   CPU %6.1f ms   peak %5.1f MB   %4.2fx wall %4.2fx CPU %4.2fx memory "
                    "(goals 1.3x, 1.5x, 1.3x)\n",
                    road->name, wall * 1e3, cpu * 1e3, peak / 1024.0, wall / bareWall, cpu / bareCpu, peak / barePeak);
    };
    for (const Road* road : {&first, &signedOut, &signedIn, &firstAfterSignIn, &olderHome})
        printAgainstBare(road);
    const double systemWall = median(bareSystemFonts.wallSeconds), systemCpu = median(bareSystemFonts.cpuSeconds),
                 systemPeak = median(bareSystemFonts.peakKilobytes);
    std::printf("  %-26s wall %6.1f ms   CPU %6.1f ms   peak %5.1f MB\n", bareSystemFonts.name, systemWall * 1e3,
                systemCpu * 1e3, systemPeak / 1024.0);
    const double needsWall = median(startNeeds.wallSeconds), needsCpu = median(startNeeds.cpuSeconds),
                 needsPeak = median(startNeeds.peakKilobytes);
    std::printf("  %-26s wall %6.1f ms   CPU %6.1f ms   peak %5.1f MB   %4.2fx wall %4.2fx CPU %4.2fx memory "
                "(of the bare window)\n",
                startNeeds.name, needsWall * 1e3, needsCpu * 1e3, needsPeak / 1024.0, needsWall / bareWall,
                needsCpu / bareCpu, needsPeak / barePeak);
    std::printf("whole processes that quit at their first window, as the bare window does (the start's own work "
                "left out):\n");
    for (const Road* road : {&firstToWindow, &signedOutToWindow, &signedInToWindow})
        printAgainstBare(road);
    std::printf("against the window with the start's needs (goals 1.3x, 1.5x, 1.3x):\n");
    for (const Road* road : {&first, &signedOut, &signedIn, &firstAfterSignIn, &olderHome})
        std::printf("  %-26s %4.2fx wall %4.2fx CPU %4.2fx memory\n", road->name, median(road->wallSeconds) / needsWall,
                    median(road->cpuSeconds) / needsCpu, median(road->peakKilobytes) / needsPeak);
    std::printf("against the bare window with the system's font configuration:\n");
    for (const Road* road : {&signedOut, &signedIn})
        std::printf("  %-26s %4.2fx wall %4.2fx CPU %4.2fx memory\n", road->name,
                    median(road->wallSeconds) / systemWall, median(road->cpuSeconds) / systemCpu,
                    median(road->peakKilobytes) / systemPeak);
    // The verdicts round by round, each launch against the floors launched in the same round: a slow
    // spell of the shared machine slows a whole round alike.
    const struct {
        const Road* floor;
        const char* name;
    } floors[] = {{&bare, "bare Qt window"}, {&startNeeds, "window with the start's needs"}};
    for (const Road* road : {&first, &signedOut, &signedIn, &firstAfterSignIn, &olderHome}) {
        for (const auto& floor : floors) {
            RoundRatios rounds;
            rounds.clock = "wall";
            rounds.otherClock = "CPU";
            for (size_t r = 0; r < road->wallSeconds.size() && r < floor.floor->wallSeconds.size(); ++r)
                rounds.add(road->wallSeconds[r], floor.floor->wallSeconds[r], road->cpuSeconds[r],
                           floor.floor->cpuSeconds[r]);
            printRoundRatios(std::string(road->name) + ", whole process", rounds, 1.3, floor.name);
        }
    }
    // Against the floor that does the start's needs: the first window and the peak memory too.
    for (const Road* road : {&first, &signedOut, &signedIn}) {
        RoundRatios window, memory;
        window.clock = "real time";
        memory.clock = "peak resident memory";
        for (size_t r = 0; r < road->seconds.size() && r < startNeeds.seconds.size(); ++r) {
            window.add(road->seconds[r], startNeeds.seconds[r]);
            memory.add(road->peakKilobytes[r], startNeeds.peakKilobytes[r]);
        }
        printRoundRatios(std::string(road->name) + ", first window", window, 1.5, "window with the start's needs");
        printRoundRatios(std::string(road->name) + ", peak memory", memory, 1.3, "window with the start's needs");
    }
    for (const Road* road : {&firstToWindow, &signedOutToWindow, &signedInToWindow}) {
        RoundRatios rounds;
        rounds.clock = "wall";
        rounds.otherClock = "CPU";
        for (size_t r = 0; r < road->wallSeconds.size() && r < bare.wallSeconds.size(); ++r)
            rounds.add(road->wallSeconds[r], bare.wallSeconds[r], road->cpuSeconds[r], bare.cpuSeconds[r]);
        printRoundRatios(std::string(road->name) + ", quit at first window", rounds, 1.3, "bare Qt window");
    }
    std::printf("\n");
    std::fflush(stdout);
    state.counters["first_ratio"] = median(first.seconds) / b;
    state.counters["signed_out_ratio"] = median(signedOut.seconds) / b;
    state.counters["signed_in_ratio"] = median(signedIn.seconds) / b;
    state.counters["signed_out_wall_ratio"] = median(signedOut.wallSeconds) / bareWall;
    state.counters["signed_out_cpu_ratio"] = median(signedOut.cpuSeconds) / bareCpu;
    state.counters["signed_out_memory_ratio"] = median(signedOut.peakKilobytes) / barePeak;
    state.counters["signed_in_wall_ratio"] = median(signedIn.wallSeconds) / bareWall;
    state.counters["signed_in_cpu_ratio"] = median(signedIn.cpuSeconds) / bareCpu;
    state.counters["signed_in_memory_ratio"] = median(signedIn.peakKilobytes) / barePeak;
    state.counters["signed_in_wall_to_needs"] = median(signedIn.wallSeconds) / needsWall;
    state.counters["signed_out_wall_to_needs"] = median(signedOut.wallSeconds) / needsWall;
    state.counters["signed_in_to_window_wall_ratio"] = median(signedInToWindow.wallSeconds) / bareWall;
    state.counters["signed_out_to_window_wall_ratio"] = median(signedOutToWindow.wallSeconds) / bareWall;
    state.counters["first_after_sign_in_wall_to_needs"] = median(firstAfterSignIn.wallSeconds) / needsWall;
    state.counters["older_home_wall_to_needs"] = median(olderHome.wallSeconds) / needsWall;
}
BENCHMARK(BM_ColdStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
