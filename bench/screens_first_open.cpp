// Two screens opened for the first time in a new process, as after a launch: a circle whose kept
// first page lists 502 posts, and 历史数据 over 50 daily weighings. Each open is a new process
// (this program started again with a role) that times the main thread's CPU from the push to the
// screen's first paint on the window, and its resident memory once the screen is painted and again
// once it is left. Its floor is the same screen opened in the same way with no bundled pictures:
// the picture bundle is taken out of the process before the clock starts, so every picture the
// screen asks for is the library's one small placeholder, and the floor builds, lays out and paints
// the same widgets without decoding, scaling or tinting a picture. The goal is one 16 ms frame of
// CPU beyond the floor; the verdict is the median round's excess in frames, each round running
// the screen and its floor in turns, the order switched every time. A round's side is the median
// of three opens: one new process's CPU time swings by a good part of a frame from run to run (its
// page faults, the caches and clock of a shared core), the screen and its floor alike, which
// a single open per side made the round's excess carry whole, so that the middle rounds straddled
// the goal from one run to the next. Memory is the median resident growth over the process before
// the push, with the screen open and after it was left.
// The circle's server takes the connection and never answers, so the kept page is what shows.
// To profile one open: "--role prepare DIR", then "--role circle DIR" under the profiler; under
// "valgrind --tool=callgrind --instr-atstart=no" only the timed part is counted. A child prints
// on standard error its page faults in the timed part and the pictures it loaded there. A round
// whose open failed ends the screen's line with why: the child's exit code, signal or timeout,
// and its last words on standard error.
#include "app/AppDelegate.h"
#include "app/AppWiring.h"
#include "app/ProgramEnd.h"
#include "community/circles/ClubEssenceAndServeViewController.h"
#include "history/HistoryViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/EventDispatcherChoice.h"
#include "platform/foundation/HeapPolicy.h"
#include "platform/foundation/NetworkThreads.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Window.h"
#include "store/HistoryCacheFiles.h"
#include "store/PostsCache.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "support/DailyHistoryRow.h"
#include "support/NewProcessRun.h"
#include "support/PaintWatch.h"
#include "support/ResidentMemory.h"
#include "support/RoundRatios.h"
#include "ui/FontConfiguration.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/PicturesLoaded.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/ThemeTable.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// Takes the picture bundle out of the process (a global function: the bundle's own is global).
static void leaveOutBundledPictures()
{
    Q_CLEANUP_RESOURCE(quenvar_bundle);
}

namespace {

const QDate kToday(2026, 6, 15);
const int kWeighings = 50;
const int kPosts = 502;
const int kRounds = benchRounds(11);
const int kOpensPerSide = benchRounds(3);
const double kFrameMs = 16.0;

QVariantMap circleDictionary()
{
    return {{"club_id", 5},
            {"club_name", QStringLiteral("健康管理中心")},
            {"club_code", QStringLiteral("J5")},
            {"club_type", 1},
            {"club_status", 4},
            {"club_purview", 2},
            {"member_count", 12345},
            {"avatar", ""},
            {"description", QStringLiteral("一起坚持，一起变好")}};
}

// The circle's first page as the server sends it, with every post a reader had paged through.
QVariantMap circlePage()
{
    QVariantList topics;
    for (int i = 0; i < kPosts; ++i) {
        QVariantList thread;
        for (int r = 0; r < i % 3; ++r)
            thread << QVariantMap{{"user_id", 2000 + (i + r) % 700}, {"account_name", QStringLiteral("读者%1").arg(r)},
                                  {"content", QStringLiteral("第%1条评论，说得对").arg(r)}, {"topic_to", 0}};
        topics << QVariantMap{
            {"topic_id", 100 + i},
            {"content", QStringLiteral("第%1条：今天也按时称了体重，坚持就是胜利").arg(i + 1).repeated(1 + i % 3)},
            {"club_name", "健康管理中心"},
            {"topic_flag", 0},
            {"like_count", i % 40},
            {"review_count", i % 3},
            {"created_at", "2026-06-01 08:00:00"},
            {"updated_at", "2026-06-14 08:00:00"},
            {"like_list", QVariantList{QVariantMap{{"user_id", 2000 + i % 600}, {"account_name", "点赞者"}}}},
            {"review_list", thread.isEmpty() ? QVariantList() : QVariantList{QVariant(thread)}},
            {"user_info", QVariantMap{{"user_id", 300 + i % 80}, {"account_name", QStringLiteral("跑者%1").arg(i % 80)},
                                      {"role_type", 0}}}};
    }
    QVariantMap page = circleDictionary();
    page.insert("topic_count", kPosts);
    page.insert("page", 1);
    page.insert("topic_list", topics);
    return page;
}

// The person's home: 50 daily weighings in the history cache and the circle's kept page.
void prepareHome(const QString& home)
{
    AppHome::setPath(home);
    QuenvarDB().createDataBase();
    const QVariantMap user{{"id", "1"}, {"serverID", "5"}, {"usertype", "0"}};
    QuenvarUserDefault::SaveCurrentUser(user);
    QuenvarUserDefault::SaveCurrentUserInfo(user);
    QVariantMap cache;
    for (int back = 0; back < kWeighings; ++back) {
        const QStringList entry = dailyHistoryRow(kToday, back);
        cache.insert(entry.at(1).left(10), QVariantList{QVariant(entry)});
    }
    HistoryCacheFiles::setDays(cache, "Default_HaveHistoryMeasurement5");
    UserDefaults::standard().setObject(ThemeTable::defaultThemeName(), ThemeTable::storageKey());
    UserDefaults::standard().setBool(true, "historyDataHaveDownload5");
    UserDefaults::standard().setBool(true, "Default_HaveAllMeasurement5");
    UserDefaults::standard().synchronize();
    PostsCache::shareCache().setDic(circlePage(), "CircleClubViewCache_5");
}

double threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// Runs the events that are due, as the screen's first moments on show do.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Child: opens the screen and prints "CPU-nanoseconds open-kilobytes left-kilobytes".
int openScreen(const QString& home, const QString& screen, bool withoutPictures)
{
    HeapPolicy::keepFreedHeapForReuse();  // as the app runs
    NumberText::installCLocale();
    AppHome::setPath(home);
    Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
    // A server that takes the connection and does not answer while the screen opens.
    QTcpServer silent;
    if (!silent.listen(QHostAddress::LocalHost)) {
        std::fprintf(stderr, "the silent server could not listen: %s\n", qPrintable(silent.errorString()));
        return 1;
    }
    qputenv("QUENVAR_API_BASE", QStringLiteral("http://127.0.0.1:%1/api/").arg(silent.serverPort()).toUtf8());
    // What the launch does before any screen: the screens and measures the parts reach each
    // other through (the circle's games page, the posts' text measure and remarks), the theme,
    // the app's font, the bars' look, and the pictures of the tab bar, so that the PNG decoder's
    // first use is not the screen's.
    AppWiring::install();
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    ImageLibrary::imageNamed(QStringLiteral("tabbar_backGround.png"));
    Window window;
    auto* community = new QuenvarBaseViewController;
    community->setTitle(Localizable::text(QStringLiteral("AnalysisViewController_title")));
    auto* navigation = new QuenvarBaseUINavigationController(community);
    PaintWatch rootPainted(community);
    window.setRootViewController(navigation);
    window.show();
    if (!rootPainted.wait()) {
        std::fprintf(stderr, "the screen under it was not painted\n");
        return 1;
    }
    settle();
    if (withoutPictures)
        leaveOutBundledPictures();
    const qint64 before = residentKb();
    const qsizetype picturesBefore = PicturesLoaded::names().size();
    const long faultsBefore = minorFaultsSoFar();
    CALLGRIND_START_INSTRUMENTATION;
    const double started = threadCpuNanoseconds();
    QuenvarBaseViewController* opened = nullptr;
    if (screen == QLatin1String("history")) {
        auto* history = new HistoryViewController;
        history->setUserId("5");
        opened = history;
    } else {
        auto* circle = new ClubEssenceAndServeViewController;
        circle->setCircle(Circle(circleDictionary()));
        opened = circle;
    }
    PaintWatch painted(opened);
    navigation->pushViewController(opened, false);
    const bool shown = painted.wait();
    const double taken = threadCpuNanoseconds() - started;
    CALLGRIND_STOP_INSTRUMENTATION;
    reportTimedFaults(faultsBefore);
    if (!shown) {
        std::fprintf(stderr, "the screen was not painted\n");
        return 1;
    }
    std::fprintf(stderr, "pictures loaded in the timed part: %s\n",
                 qPrintable(PicturesLoaded::names().mid(picturesBefore).join(QLatin1Char(' '))));
    settle();
    const qint64 open = residentKb() - before;
    if (auto* history = qobject_cast<HistoryViewController*>(opened); history && history->listedDays().size() != kWeighings) {
        std::fprintf(stderr, "历史数据 listed %d days, not %d\n", int(history->listedDays().size()), kWeighings);
        return 1;
    }
    navigation->popViewController(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    const qint64 left = residentKb() - before;
    std::printf("%.0f %lld %lld\n", taken, static_cast<long long>(open), static_cast<long long>(left));
    // Ends as the app does. The circle's request is still waiting on its connection thread, and a
    // process torn down with that thread running can crash in its static destructors (the app's
    // quit ends these threads first, then leaves without a teardown); a child that crashed after
    // printing its numbers lost its round.
    NetworkThreads::endAll();
    return ProgramEnd::afterRunLoop(0);
}

struct Open {
    double cpuMs = -1;  // negative when the run failed
    double openKb = 0;
    double leftKb = 0;
    QString failure;  // why the run failed
};

Open openInNewProcess(const QString& role, const QString& home)
{
    const ChildRun run = runChild(role, home);
    Open open;
    if (!run.ok()) {
        open.failure = run.failure;
        return open;
    }
    const QList<QByteArray> numbers = run.printed.trimmed().split(' ');
    if (numbers.size() != 3) {
        open.failure = QStringLiteral("the %1 child printed \"%2\", not three numbers")
                           .arg(role, QString::fromLocal8Bit(run.printed.left(200)));
        return open;
    }
    open.cpuMs = numbers.at(0).toDouble() / 1e6;
    open.openKb = numbers.at(1).toDouble();
    open.leftKb = numbers.at(2).toDouble();
    return open;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Screen {
    const char* line;
    QString role;
    std::vector<Open> opens;
    std::vector<Open> floors;
};

// Each field's median over the opens.
Open medianOpen(const std::vector<Open>& opens)
{
    const auto of = [&](double Open::*field) {
        std::vector<double> values;
        for (const Open& open : opens)
            values.push_back(open.*field);
        return median(values);
    };
    return {of(&Open::cpuMs), of(&Open::openKb), of(&Open::leftKb), {}};
}

// Why a round could not be measured; empty when every round was.
QString measure(Screen& screen, const QString& home)
{
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Open> opens, floors;
        for (int k = 0; k < kOpensPerSide; ++k) {
            inRoundOrder(round + k, [&] { opens.push_back(openInNewProcess(screen.role, home)); },
                         [&] { floors.push_back(openInNewProcess(screen.role + QStringLiteral("-bare"), home)); });
            for (const Open* open : {&opens.back(), &floors.back()})
                if (open->cpuMs < 0)
                    return QStringLiteral("round %1 of %2: %3").arg(round + 1).arg(kRounds).arg(open->failure);
        }
        screen.opens.push_back(medianOpen(opens));
        screen.floors.push_back(medianOpen(floors));
    }
    return {};
}

void print(const Screen& screen)
{
    const auto of = [](const std::vector<Open>& opens, double Open::*field) {
        std::vector<double> values;
        for (const Open& open : opens)
            values.push_back(open.*field);
        return median(values);
    };
    std::printf("%s (medians of %d rounds of %d opens a side, the main thread's CPU; resident memory added):\n",
                screen.line, kRounds, kOpensPerSide);
    std::printf("  the screen          %7.1f ms   open %6.1f MB   after leaving %6.1f MB\n",
                of(screen.opens, &Open::cpuMs), of(screen.opens, &Open::openKb) / 1024,
                of(screen.opens, &Open::leftKb) / 1024);
    std::printf("  without pictures    %7.1f ms   open %6.1f MB   after leaving %6.1f MB\n",
                of(screen.floors, &Open::cpuMs), of(screen.floors, &Open::openKb) / 1024,
                of(screen.floors, &Open::leftKb) / 1024);
}

bool verdict(const Screen& screen)
{
    // Each round's CPU beyond its floor in 16 ms frames: at most one.
    RoundRatios rounds;
    rounds.clock = "frames of main-thread CPU beyond the floor";
    for (size_t r = 0; r < screen.opens.size(); ++r)
        rounds.ratios.push_back((screen.opens[r].cpuMs - screen.floors[r].cpuMs) / kFrameMs);
    return printRoundRatios(std::string(screen.line) + " / one frame beyond its floor", rounds, 1.0,
                            "the same screen opened without its pictures");
}

} // namespace

int main(int argc, char** argv)
{
    EventDispatcherChoice::useQtsOwn();
    if (argc == 4 && std::strcmp(argv[1], "--role") == 0) {
        FontConfiguration::useProgramsOwn(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
        QApplication app(argc, argv);
        const QString home = QString::fromLocal8Bit(argv[3]);
        const QString role = QString::fromLatin1(argv[2]);
        if (role == QLatin1String("prepare")) {
            prepareHome(home);
            return 0;
        }
        const bool bare = role.endsWith(QLatin1String("-bare"));
        return openScreen(home, bare ? role.chopped(5) : role, bare);
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (const ChildRun prepared = runChild(QStringLiteral("prepare"), home.path()); !prepared.ok()) {
        std::fprintf(stderr, "the home could not be prepared: %s\n", qPrintable(prepared.failure));
        return 1;
    }
    Screen screens[] = {{"opening a circle of 502 posts", QStringLiteral("circle"), {}, {}},
                        {"opening 历史数据", QStringLiteral("history"), {}, {}}};
    for (Screen& screen : screens) {
        if (const QString failure = measure(screen, home.path()); !failure.isEmpty()) {
            std::printf("%s: a run failed, %s\n", screen.line, qPrintable(failure));
            benchCouldNotRun(std::string(screen.line) + ": " + failure.toStdString());
            continue;
        }
        print(screen);
    }
    for (const Screen& screen : screens)
        if (!screen.opens.empty())
            verdict(screen);
    std::printf("\n");
    return benchExitCode();
}
