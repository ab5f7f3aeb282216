// One weighing on the measuring screen: the scale's final reply frame goes through the link and
// the screen's intake into a stored measurement, and the refreshed screen is drawn. The baseline
// is the same row inserted with the SQLite C API alone plus a bare window of the same size drawn.
// The databases live in a RAM-backed folder when there is one, so no disk wait is counted. A third
// case times only what such a weighing cannot leave out, to show how much of its ratio that is. A
// fourth times the whole weighing, deferred work included (the owner's health samples written as
// the program writes them), taking turns with the baseline in one loop, over a short and a long
// history, in memory and on the build folder's disk, and counts the waits for the disk of each
// side on every thread, the health store's apart. Its goal is against its floor: the baseline
// with the upload's request sent through Qt Network and its failure read. The first three print
// their ratios for comparison only.
#include "app/AppDelegate.h"
#include "app/AppWiring.h"
#include "measure/ChartCacheCheck.h"
#include "measure/DetectionViewController.h"
#include "measure/MeasurementUpload.h"
#include "measure/ResultCircleView.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedScaleFrames.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BackgroundClose.h"
#include "platform/foundation/Clock.h"
#include "platform/health/HealthStore.h"
#include "platform/kit/Transition.h"
#include "platform/kit/Window.h"
#include "probes/DiskWaitCount.h"
#include "scale/rules/BLEAPI.h"
#include "scale/rules/ScaleLinkServices.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarUserDefault.h"
#include "store/SqliteDatabase.h"
#include "store/StoreSchema.h"
#include "support/RatioReport.h"
#include "support/ScratchFolder.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <sys/stat.h>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A signed-in owner on a fresh store; returns the owner's stored record.
QVariantMap freshOwner()
{
    QuenvarDB().createDataBase();
    DBUser users;
    users.saveUserInfo({{"serverID", "1024"}, {"nick_name", "王小明"}, {"account_name", "王小明"},
                        {"terminal_user_session_key", "s3ss10n"}, {"birthday", "1990-05-01"}, {"height", "175"},
                        {"gender", "1"}, {"waistline", "80"}, {"hip", "95"}},
                       0);
    const QVariantMap owner = users.findWithServerId(QStringLiteral("1024"));
    QuenvarUserDefault::SaveCurrentUser(owner);
    return owner;
}

// The measuring screen of a signed-in owner on a simulated scale link, weighing once a day.
// A folder on the build folder's disk, where a sync waits for the disk as on a phone.
std::unique_ptr<QTemporaryDir> diskScratchFolder()
{
    return std::make_unique<QTemporaryDir>(QCoreApplication::applicationDirPath() + QStringLiteral("/quenvar-bench-XXXXXX"));
}

std::unique_ptr<QTemporaryDir> scratchFolder(bool onDisk)
{
    return onDisk ? diskScratchFolder() : ramScratchFolder();
}

struct WeighingRig {
    explicit WeighingRig(bool onDisk = false) : home(scratchFolder(onDisk))
    {
        AppHome::setPath(home->path());
        // Nothing listens there: the upload after each save fails at once instead of waiting.
        AppSettings::set(QStringLiteral("api"), QStringLiteral("http://127.0.0.1:9/"));
        AppSettings::set(QStringLiteral("cloud-upload"), QStringLiteral("http://127.0.0.1:9/"));
        ownerId = freshOwner().value(QStringLiteral("id")).toString();
        // The screen reaches the health store through what the program installs, and writes the
        // owner's samples into it as the program does.
        AppWiring::install();
        AppDelegate::sharedAppDelegate()->setUpHealthStoreForTabBarControllers();
        services.setCentralFactory([](QObject* parent) -> BleCentral* { return new SimulatedBleCentral(parent); });
        window.setRootViewController(new QuenvarBaseUINavigationController(new DetectionViewController(&link)));
        window.show();
        QCoreApplication::processEvents();
    }
    ~WeighingRig()
    {
        Clock::reset();
        window.close();
        QCoreApplication::processEvents();
        // Its file goes with the home.
        HealthStore::closeFile();
    }

    // A new weighing starts: the scale's first frame, and the work it leaves pending. A weighing a
    // day, as people weigh: two in one second would be one measurement, and the second would be
    // refused instead of saved.
    void stepOn()
    {
        weighedAt = weighedAt.addDays(1);
        Clock::setFixed(weighedAt);
        link.didReceiveBytes(SimulatedScaleFrames::impedance(0x10, 0x12, 0, 0, 0, 0));
        QCoreApplication::processEvents();
    }
    void finalFrame() { link.didReceiveBytes(finalBytes); }
    // What the weighing left for after its frame, done: the chart check it started waits for its
    // turn on another thread and then runs here, and the reply to its upload (a failure: nothing
    // listens) comes back from the network's thread; without this wait they would run in
    // whatever comes next.
    void finishDeferredWork(quint64 checksEndedBefore)
    {
        QDeadlineTimer limit(5000);
        do
            QCoreApplication::processEvents();
        while ((ChartCacheCheck::checksEnded() == checksEndedBefore || MeasurementUpload::unanswered() != 0)
               && !limit.hasExpired());
        // The health store's write, on the store's own thread, and its step marked done.
        HealthStore::finishQueuedWork();
        // The repaint of the window it asked for, else drawn in the baseline's turn, and the
        // objects it let go of: outside a running event loop nothing else deletes them, and each
        // turn of the event queue would walk past them all.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The files its replacements let go of, closed: the blocks they give back are part of
        // the weighing's work on the disk.
        BackgroundClose::waitUntilClosed();
        // The store's log, when the weighing took it past its length, goes back into the file
        // once the app is idle: done now, its waits for the disk counted with the weighing's.
        if (QuenvarDBManager::logCheckpointPending()) {
            const long long before = diskWaits();
            QuenvarDBManager::checkpointLogNow();
            ++logCopies;
            logCopyWaits += diskWaits() - before;
        }
    }

    bool lastWeighingSaved() const
    {
        const QVariantMap last = DBData().findTheLastData(ownerId, 1);
        return last.value(QStringLiteral("weight")).toString() == QLatin1String("65.3")
               && last.value(QStringLiteral("date")).toString() == QuenvarDB::GetDate();
    }

    std::unique_ptr<QTemporaryDir> home;
    QString ownerId;
    ScaleLinkServices services;
    BLEAPI link{services};
    Window window;
    const QByteArray finalBytes = SimulatedScaleFrames::impedance(0x10, 0x12, 653, 1, 512, 486);
    QDateTime weighedAt{QDate(2020, 1, 1), QTime(7, 30)};
    int logCopies = 0;
    long long logCopyWaits = 0;
};

// The waits for the disk made for the health store's file (its log included), on any thread.
std::atomic<long long>& healthStoreWaits()
{
    static std::atomic<long long> count{0};
    return count;
}

void countHealthStoreWait(int fd)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return;
    target[length] = 0;
    if (std::strstr(target, "/healthStore.sqlite"))
        healthStoreWaits().fetch_add(1, std::memory_order_relaxed);
}

// Counts the times a window is drawn to its backing store, the way a user sees it: each drawing
// answers one update request to the window.
class WindowDraws : public QObject
{
public:
    explicit WindowDraws(QWidget* window) { window->installEventFilter(this); }
    long long count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++m_count;
        return false;
    }

private:
    long long m_count = 0;
};

// Each round adds a day to the owner's history, which the caches carry: a fixed count of rounds
// keeps the history the same from run to run (a little over half a year).
constexpr int kWeighings = 200;

void BM_FinalFrameToSavedRowAndScreen(benchmark::State& state)
{
    WeighingRig rig;
    for (auto _ : state) {
        state.PauseTiming();
        rig.stepOn();
        state.ResumeTiming();
        rig.finalFrame();
        benchmark::DoNotOptimize(rig.window.grab());
    }
    if (!rig.lastWeighingSaved())
        state.SkipWithError("the weighing was not saved for the owner");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FinalFrameToSavedRowAndScreen)->Unit(benchmark::kMicrosecond)->Iterations(kWeighings);

// A weighing's row inserted with the SQLite C API alone, each insert committed by itself, into a
// store of the program's tables in a RAM folder, waiting for the disk as the app's commit of a
// measurement does.
class RawRowInsert
{
public:
    explicit RawRowInsert(bool onDisk = false) : m_dir(scratchFolder(onDisk))
    {
        sqlite3_open(QDir(m_dir->path()).filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &m_db);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, SqliteDatabase::toTheDiskSetting(), nullptr, nullptr, nullptr);
        for (const StoreSchema::Table& table : StoreSchema::tables())
            sqlite3_exec(m_db, StoreSchema::createStatement(table).toUtf8().constData(), nullptr, nullptr, nullptr);
        for (const StoreSchema::Index& index : StoreSchema::indexes())
            sqlite3_exec(m_db, StoreSchema::createStatement(index).toUtf8().constData(), nullptr, nullptr, nullptr);

        const QVariantMap row{{"userid", "1"}, {"weight", "65.3"}, {"valid", "1"}, {"user_serverID", "1024"},
                              {"date", "2026-01-01 07:30:00"}, {"bodyfat", "20.5"}, {"bmi", "21.3"}, {"serverID", "0"},
                              {"score", "85"}, {"height", "175"}, {"gender", "1"}, {"birthday", "1990-05-01"},
                              {"usertype", "0"}, {"scale_type", "4"}, {"resistance", "512"}};
        for (const QString& column : DBData::columns())
            m_values.push_back(row.value(column).toString().toStdString());
        const std::string sql = QStringLiteral("INSERT INTO Data(%1) VALUES (%2)")
                                    .arg(DBData::columns().join(u','),
                                         QStringLiteral("?,").repeated(DBData::columns().size() - 1) + u'?')
                                    .toStdString();
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_insert, nullptr);
    }
    ~RawRowInsert()
    {
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }

    void insert()
    {
        for (size_t c = 0; c < m_values.size(); ++c)
            sqlite3_bind_text(m_insert, int(c) + 1, m_values[c].data(), int(m_values[c].size()), SQLITE_STATIC);
        sqlite3_step(m_insert);
        sqlite3_reset(m_insert);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    std::vector<std::string> m_values;
};

struct KeptFile {
    QString path;
    QByteArray bytes;
};

// Every file under `folder` by its inode: a file replaced whole gets a new one.
QHash<QString, quint64> inodes(const QString& folder)
{
    QHash<QString, quint64> found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0)
            found.insert(path, quint64(info.st_ino));
    }
    return found;
}

// What no faster code could leave out of a weighing while the stored files stay as they are: the
// baseline's raw insert (the save commits twice), the files the last of the same weighings
// replaced, replaced again with the same bytes and flushed together as the weighing does, and the
// measuring screen drawn again (its texts unchanged, so cheaper than after a weighing). No goal:
// it shows how much of the weighing's ratio this floor takes.
void BM_KeptFilesAndScreenOfAWeighing(benchmark::State& state)
{
    WeighingRig rig;
    QHash<QString, quint64> before;
    for (int day = 0; day < kWeighings; ++day) {
        rig.stepOn();
        if (day == kWeighings - 1)
            before = inodes(rig.home->path());
        rig.finalFrame();
    }
    QCoreApplication::processEvents();
    if (!rig.lastWeighingSaved()) {
        state.SkipWithError("the weighing was not saved for the owner");
        return;
    }
    std::vector<KeptFile> replaced;
    const QHash<QString, quint64> after = inodes(rig.home->path());
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) == it.value() || it.key().endsWith(QLatin1String(".sqlite"))
            || it.key().contains(QLatin1String(".sqlite-")))
            continue;
        QFile file(it.key());
        if (file.open(QIODevice::ReadOnly))
            replaced.push_back({it.key(), file.readAll()});
    }
    if (replaced.empty()) {
        state.SkipWithError("the weighing replaced no file");
        return;
    }
    RawRowInsert raw;
    for (auto _ : state) {
        raw.insert();
        AtomicFile::DurableLater later;
        for (const KeptFile& file : replaced)
            AtomicFile::write(file.path, file.bytes.constData(), file.bytes.size());
        later.makeDurable();
        BackgroundClose::waitUntilClosed();
        benchmark::DoNotOptimize(rig.window.grab());
    }
    state.counters["files"] = double(replaced.size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeptFilesAndScreenOfAWeighing)->Unit(benchmark::kMicrosecond);

// Baseline: the same row, one insert committed by itself, and a bare window drawn.
void BM_RawInsertOfTheRowAndBareWindow(benchmark::State& state)
{
    RawRowInsert raw;
    QWidget window;
    window.resize(320, 568);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("65.3")));
    window.show();
    QCoreApplication::processEvents();

    for (auto _ : state) {
        raw.insert();
        benchmark::DoNotOptimize(window.grab());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawInsertOfTheRowAndBareWindow)->Unit(benchmark::kMicrosecond);

// The bare window the baseline draws: the weight in a label, the screen's size. Each turn shows
// another weight and draws the whole window once, through the backing store as the app's window
// is drawn for the user.
struct BareWindow {
    QWidget window;
    QLabel* weight = nullptr;
    bool odd = false;
    BareWindow()
    {
        window.resize(320, 568);
        auto* layout = new QVBoxLayout(&window);
        weight = new QLabel(QStringLiteral("65.3"));
        layout->addWidget(weight);
        window.show();
        QCoreApplication::processEvents();
    }
    void showNextWeight()
    {
        odd = !odd;
        weight->setText(odd ? QStringLiteral("65.4") : QStringLiteral("65.3"));
        window.update();
        QCoreApplication::sendPostedEvents();
    }
};

// The upload a weighing cannot leave out, as Qt Network sends it with nothing of the app around
// it: a form of the same length posted to the same closed port, its failure read.
class RawUpload
{
public:
    void sendAndReadItsAnswer()
    {
        QNetworkRequest request(m_url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        QNetworkReply* reply = m_manager.post(request, m_body);
        while (!reply->isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(reply->error());
        delete reply;
    }

private:
    QNetworkAccessManager m_manager;
    const QUrl m_url{QStringLiteral("http://127.0.0.1:9/v5/measurements/synchronize.json")};
    const QByteArray m_body = QByteArray("records=").append(QByteArray(420, 'x'));
};

// One weighing with what it defers, one turn of the baseline and one of the floor: apart, so a
// profile tells them apart.
[[gnu::noinline]] void wholeWeighing(WeighingRig& rig)
{
    const quint64 checksBefore = ChartCacheCheck::checksEnded();
    rig.stepOn();
    rig.finalFrame();
    rig.finishDeferredWork(checksBefore);
}

[[gnu::noinline]] void baselineTurn(RawRowInsert& raw, BareWindow& bare)
{
    raw.insert();
    bare.showNextWeight();
    QCoreApplication::processEvents();
}

[[gnu::noinline]] void floorTurn(RawRowInsert& raw, BareWindow& bare, RawUpload& upload)
{
    baselineTurn(raw, bare);
    upload.sendAndReadItsAnswer();
}

// The whole weighing, from the first frame on the scale to the screen drawn and the work it
// deferred done, against the baseline, the two taking turns in one loop so a busy machine weighs
// on both alike. Arg 0: weighings already in the history; arg 1: 1 keeps the files on the build
// folder's disk, 0 in RAM. The baseline's raw store lives beside them with the app's synchronous
// setting. Neither side grabs its window: each is drawn as a user sees it, through its backing
// store, the app's window as often as the weighing asks and the bare window once. Reported time:
// the weighing; counters: both sides' means, their ratio and how many times each window was drawn.
// A third side takes its turn too, the floor: the baseline plus the upload's request through Qt
// Network, which every weighing sends and no code of the app's could make cheaper.
// At most this many times its floor, in memory and on the disk; at most this many waits for the
// disk a weighing, on every thread.
constexpr double kWholeWeighingGoal = 5.0;
constexpr int kDiskWaitsGoal = 3;

void BM_WholeWeighingTakingTurnsWithTheBaseline(benchmark::State& state)
{
    const int history = int(state.range(0));
    const bool onDisk = state.range(1) != 0;
    // Animations off, as the tests run the screens: a weighing is then drawn as the states a user
    // sees (the weighing under way, the saved result, the upload's answer), and no frame of the
    // last weighing's growing rings lands in a later turn by chance.
    struct AnimationsOff {
        AnimationsOff()
        {
            Transition::setAnimationsEnabled(false);
            ResultCircleView::setRingAnimationMilliseconds(0);
        }
        ~AnimationsOff()
        {
            Transition::setAnimationsEnabled(true);
            ResultCircleView::setRingAnimationMilliseconds(2000);
        }
    } animationsOff;
    WeighingRig rig(onDisk);
    for (int day = 0; day < history; ++day) {
        const quint64 checksBefore = ChartCacheCheck::checksEnded();
        rig.stepOn();
        rig.finalFrame();
        rig.finishDeferredWork(checksBefore);
    }
    const int historyLogCopies = rig.logCopies;
    const long long historyLogCopyWaits = rig.logCopyWaits;
    RawRowInsert raw(onDisk);
    BareWindow bare;
    RawUpload upload;
    upload.sendAndReadItsAnswer();
    const WindowDraws weighingDraws(&rig.window);
    const WindowDraws baselineDraws(&bare.window);
    using Clock = std::chrono::steady_clock;
    double weighingSeconds = 0;
    double baselineSeconds = 0;
    double floorSeconds = 0;
    long long weighingWaits = 0;
    long long floorWaits = 0;
    long long weighingWaitNs = 0;
    long long floorWaitNs = 0;
    long long weighingHealthWaits = 0;
    diskWaitFileListener() = &countHealthStoreWait;
    // Under "valgrind --tool=callgrind --instr-atstart=no" only the turns are counted, each side
    // inside its own function (wholeWeighing, baselineTurn) for callgrind_annotate --inclusive=yes.
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        const long long waitsBefore = diskWaits();
        const long long waitNsBefore = diskWaitNanoseconds();
        const long long healthWaitsBefore = healthStoreWaits();
        const auto start = Clock::now();
        wholeWeighing(rig);
        const auto weighed = Clock::now();
        const long long waitsWeighed = diskWaits();
        const long long waitNsWeighed = diskWaitNanoseconds();
        weighingHealthWaits += healthStoreWaits() - healthWaitsBefore;
        baselineTurn(raw, bare);
        const auto done = Clock::now();
        const long long floorWaitsBefore = diskWaits();
        const long long floorWaitNsBefore = diskWaitNanoseconds();
        floorTurn(raw, bare, upload);
        floorSeconds += std::chrono::duration<double>(Clock::now() - done).count();
        weighingWaits += waitsWeighed - waitsBefore;
        floorWaits += diskWaits() - floorWaitsBefore;
        weighingWaitNs += waitNsWeighed - waitNsBefore;
        floorWaitNs += diskWaitNanoseconds() - floorWaitNsBefore;
        const double weighing = std::chrono::duration<double>(weighed - start).count();
        weighingSeconds += weighing;
        baselineSeconds += std::chrono::duration<double>(done - weighed).count();
        state.SetIterationTime(weighing);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    diskWaitFileListener() = nullptr;
    if (!rig.lastWeighingSaved())
        state.SkipWithError("the weighing was not saved for the owner");
    if (HealthStore().samplesOfType(HealthQuantityType::BodyMass).size() != history + int(state.iterations()))
        state.SkipWithError("the health store did not get a sample of every weighing");
    const double rounds = double(state.iterations());
    state.counters["weighing_us"] = weighingSeconds / rounds * 1e6;
    state.counters["baseline_us"] = baselineSeconds / rounds * 1e6;
    state.counters["ratio"] = baselineSeconds > 0 ? weighingSeconds / baselineSeconds : 0;
    state.counters["floor_us"] = floorSeconds / rounds * 1e6;
    state.counters["floor_ratio"] = floorSeconds > 0 ? weighingSeconds / floorSeconds : 0;
    state.counters["disk_waits"] = double(weighingWaits) / rounds;
    state.counters["floor_disk_waits"] = double(floorWaits) / rounds;
    state.counters["window_draws"] = double(weighingDraws.count()) / rounds;
    state.counters["baseline_window_draws"] = double(baselineDraws.count()) / rounds;
    // The log's copy comes once in so many weighings that a run of them may hold one or none:
    // what it costs a weighing on average is counted over every weighing of the run.
    const int copies = rig.logCopies;
    const double everyWeighing = double(history) + rounds;
    const long long copyWaitsHere = rig.logCopyWaits - historyLogCopyWaits;
    const double ownWaits = double(weighingWaits - copyWaitsHere) / rounds;
    const double healthWaits = double(weighingHealthWaits) / rounds;
    const double copyWaitsOverTheRun = double(rig.logCopyWaits) / everyWeighing;
    const double waitsAWeighing = ownWaits + copyWaitsOverTheRun;
    const double floorRatio = floorSeconds > 0 ? weighingSeconds / floorSeconds : 0.0;
    const char* where = onDisk ? "on the build folder's disk" : "in memory";
    std::printf("whole weighing over %d weighings of history, %s: %.0f us; its floor (a raw row insert, a bare "
                "window drawn and the upload's request through Qt Network) %.0f us: %.2fx, goal at most %.1fx: %s\n",
                history, where, weighingSeconds / rounds * 1e6, floorSeconds / rounds * 1e6, floorRatio,
                kWholeWeighingGoal, floorRatio <= kWholeWeighingGoal ? "met" : "MISSED");
    std::printf("  disk waits (fdatasync, fsync, syncfs; every thread) a weighing %.2f: its own %.2f (the health "
                "store's %.2f), the store log's copy %.3f over the run (%d in these weighings, %d in all %.0f); its "
                "floor (the raw row insert's commit) %.2f; goal at most %d: %s\n",
                waitsAWeighing, ownWaits, healthWaits, copyWaitsOverTheRun, copies - historyLogCopies, copies,
                everyWeighing, double(floorWaits) / rounds, kDiskWaitsGoal,
                waitsAWeighing <= kDiskWaitsGoal ? "met" : "MISSED");
    std::printf("  for comparison, no goal: the floor without the upload (row insert and bare window) %.0f us, %.2fx; "
                "waiting for the disk %.0f us a weighing, %.0f us the floor's\n",
                baselineSeconds / rounds * 1e6, baselineSeconds > 0 ? weighingSeconds / baselineSeconds : 0.0,
                double(weighingWaitNs) / rounds / 1e3, double(floorWaitNs) / rounds / 1e3);
}
BENCHMARK(BM_WholeWeighingTakingTurnsWithTheBaseline)
    ->ArgNames({"history", "disk"})
    ->Args({200, 0})
    ->Args({1500, 0})
    ->Args({200, 1})
    ->Args({1500, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The weighing's goal is the whole weighing's, against its floor: these are for comparison.
    RatioReport reporter(
        {{"BM_FinalFrameToSavedRowAndScreen/iterations:200", "BM_RawInsertOfTheRowAndBareWindow", 0,
          "a raw row insert and a bare window with one label grabbed"},
         {"BM_KeptFilesAndScreenOfAWeighing", "BM_RawInsertOfTheRowAndBareWindow", 0,
          "a raw row insert and a bare window with one label grabbed"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatios();
    return 0;
}
