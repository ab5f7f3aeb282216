// Start-up to the first painted window: the real program against a bare Qt window with one
// label, started alternately in fresh processes. The app is measured on its first launch (a new
// home: the welcome pages) and on a later launch (the sign-in screen, which wipes the last
// account). Prints the medians, their ratios and each program's peak resident memory.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

const int kRounds = 9;

struct Launch {
    double seconds = -1;  // from fork to the first painted window; negative when it failed
    long peakKilobytes = 0;
};

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs the program until it quits by itself at its first window.
Launch launch(const char* program, const QString& home)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    const qint64 start = monotonicNanoseconds();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("QUENVAR_QUIT_AT_FIRST_WINDOW", "1", 1);
        setenv("QUENVAR_HOME", home.toLocal8Bit().constData(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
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

    Launch result;
    result.peakKilobytes = usage.ru_maxrss;
    const int at = printed.lastIndexOf("first-window ");
    if (at >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        const qint64 shown = printed.mid(at + 13).trimmed().split('\n').first().toLongLong();
        result.seconds = double(shown - start) / 1e9;
    }
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_ColdStart(benchmark::State& state)
{
    std::vector<double> bare, first, later;
    long barePeak = 0, firstPeak = 0, laterPeak = 0;
    QTemporaryDir keptHome;
    launch(QUENVAR_PROGRAM, keptHome.path());  // the first launch of that home: welcome pages
    launch(BARE_WINDOW_PROGRAM, keptHome.path());
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            QTemporaryDir freshHome;
            const Launch b = launch(BARE_WINDOW_PROGRAM, freshHome.path());
            const Launch f = launch(QUENVAR_PROGRAM, freshHome.path());
            const Launch l = launch(QUENVAR_PROGRAM, keptHome.path());
            if (b.seconds < 0 || f.seconds < 0 || l.seconds < 0) {
                state.SkipWithError("a program did not reach its first window");
                return;
            }
            bare.push_back(b.seconds);
            first.push_back(f.seconds);
            later.push_back(l.seconds);
            barePeak = std::max(barePeak, b.peakKilobytes);
            firstPeak = std::max(firstPeak, f.peakKilobytes);
            laterPeak = std::max(laterPeak, l.peakKilobytes);
        }
    }
    const double b = median(bare), f = median(first), l = median(later);
    state.counters["bare_ms"] = b * 1e3;
    state.counters["first_ms"] = f * 1e3;
    state.counters["later_ms"] = l * 1e3;
    state.counters["first_ratio"] = f / b;
    state.counters["later_ratio"] = l / b;
    std::printf("\nmedians of %d alternating launches (fork to first painted window):\n", kRounds);
    std::printf("  bare Qt window          %8.1f ms   peak %6.1f MB\n", b * 1e3, barePeak / 1024.0);
    std::printf("  app, first launch       %8.1f ms   peak %6.1f MB   %5.2fx time %5.2fx memory (goal 1.5x time)\n",
                f * 1e3, firstPeak / 1024.0, f / b, double(firstPeak) / double(barePeak));
    std::printf("  app, later launch       %8.1f ms   peak %6.1f MB   %5.2fx time %5.2fx memory (goal 1.5x time)\n\n",
                l * 1e3, laterPeak / 1024.0, l / b, double(laterPeak) / double(barePeak));
    std::fflush(stdout);
}
BENCHMARK(BM_ColdStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
