// One weighing on the measuring screen: the scale's final reply frame goes through the link and
// the screen's intake into a stored measurement, and the refreshed screen is drawn. The baseline
// is the same row inserted with the SQLite C API alone plus a bare window of the same size drawn.
// The databases live in a RAM-backed folder when there is one, so no disk wait is counted. A third
// case times only what such a weighing cannot leave out, to show how much of its ratio that is. A
// fourth times the whole weighing, deferred work included (the owner's health samples written as
// the program writes them, the upload sent to the dev server program and its answer applied),
// taking turns with the baseline in one loop, over a short and a long history, in memory and on
// the build folder's disk, and counts the waits for the disk of each side on every thread and on
// the main thread, the health store's apart, and the keeping of the files the weighings' steps
// wrote, as the program keeps them when it leaves the screen or ends. Its goal is against its
// floor: the baseline with the upload's request sent through Qt Network to the dev server and
// its answer read. The first three print their ratios for comparison only.
#include "app/AppDelegate.h"
#include "app/AppWiring.h"
#include "DevServerProcess.h"
#include "measure/ChartCacheCheck.h"
#include "measure/DetectionViewController.h"
#include "measure/MeasurementSaveSteps.h"
#include "measure/MeasurementSaving.h"
#include "measure/MeasurementUpload.h"
#include "measure/ResultCircleView.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedScaleFrames.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BackgroundClose.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/EventDispatcherChoice.h"
#include "platform/foundation/NumberText.h"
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
#include "store/DBSaveSteps.h"
#include "store/SqliteDatabase.h"
#include "store/StoreSchema.h"
#include "support/BenchMain.h"
#include "support/ScratchFolder.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QTimer>
#include <QVBoxLayout>

#include <pthread.h>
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
#include <memory>
#include <string>
#include <vector>

namespace {

// The longest a weighing may take to be saved, or answered, before its case gives up.
constexpr int kLongestWaitMs = 30000;

// A form posted and its answer read, on this thread.
QByteArray post(QNetworkAccessManager& network, const QUrl& url, const QByteArray& form)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(30000);
    QNetworkReply* reply = network.post(request, form);
    // A loop of its own: on Qt's own event dispatcher, the main thread's processEvents() waiting
    // for more events never saw Qt Network's reply finish, and the sign-up waited for ever.
    QEventLoop answered;
    QObject::connect(reply, &QNetworkReply::finished, &answered, &QEventLoop::quit);
    if (!reply->isFinished())
        answered.exec();
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

QByteArray formOf(const QList<QPair<QString, QString>>& fields)
{
    QByteArray form;
    for (const auto& [name, value] : fields)
        form += (form.isEmpty() ? "" : "&") + name.toUtf8() + '=' + QUrl::toPercentEncoding(value);
    return form;
}

// An account on the dev server: its session key and user id.
struct BenchAccount {
    QString sessionKey;
    QString userId = QStringLiteral("0");
};

// The dev server program on a folder of its own, as the program meets it (its waits for the disk
// are its own process's, not the weighing's). One for every case of the run.
struct BenchServer {
    BenchServer()
    {
        // A run signs up an account for every rig, more than the server lets one address make in
        // an hour: a refused sign-up left the rig without a session, and its uploads unanswered.
        process.setOptions({QStringLiteral("--sign-ups-per-hour"), QStringLiteral("100000")});
        started = process.start();
    }

    // A new account, signed up as the app signs up.
    BenchAccount signUp()
    {
        static int accounts = 0;
        QNetworkAccessManager network;
        const QJsonObject user =
            QJsonDocument::fromJson(
                post(network, QUrl(process.apiBase() + QStringLiteral("v5/users/sign_up.json")),
                     formOf({{"login", QStringLiteral("138001%1").arg(++accounts, 5, 10, QLatin1Char('0'))},
                             {"password", "bench-pass"}, {"account_name", "王小明"}, {"height", "175"},
                             {"gender", "1"}, {"birthday", "1990-05-01"}})))
                .object().value(QStringLiteral("data")).toObject().value(QStringLiteral("user")).toObject();
        return {user.value(QStringLiteral("terminal_user_session_key")).toString(),
                QString::number(qint64(user.value(QStringLiteral("id")).toDouble()))};
    }

    QTemporaryDir data;
    DevServerProcess process{data.path()};
    bool started = false;
};

BenchServer& benchServer()
{
    static BenchServer server;
    return server;
}

// A signed-in owner on a fresh store, with a new account of the server; returns the owner's
// stored record.
QVariantMap freshOwner(const BenchAccount& account)
{
    QuenvarDB().createDataBase();
    DBUser users;
    users.saveUserInfo({{"serverID", account.userId}, {"nick_name", "王小明"}, {"account_name", "王小明"},
                        {"terminal_user_session_key", account.sessionKey}, {"birthday", "1990-05-01"},
                        {"height", "175"}, {"gender", "1"}, {"waistline", "80"}, {"hip", "95"}},
                       0);
    const QVariantMap owner = users.findWithServerId(account.userId);
    QuenvarUserDefault::SaveCurrentUser(owner);
    return owner;
}

// The waits for the disk the main thread made: the screen stops meanwhile.
std::atomic<long long>& mainThreadWaits()
{
    static std::atomic<long long> count{0};
    return count;
}

pthread_t& mainThread()
{
    static pthread_t thread = pthread_self();
    return thread;
}

void countMainThreadWait(const char*)
{
    if (pthread_equal(pthread_self(), mainThread()))
        mainThreadWaits().fetch_add(1, std::memory_order_relaxed);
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
        // The upload after each save goes to the dev server and its answer comes back, as in the
        // program.
        AppSettings::set(QStringLiteral("api"), benchServer().process.apiBase());
        AppSettings::set(QStringLiteral("cloud-upload"), benchServer().process.uploadUrl());
        account = benchServer().signUp();
        ownerId = freshOwner(account).value(QStringLiteral("id")).toString();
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
    // What the weighing left for after its frame, done: its row kept on the flush thread and its
    // steps done after it, the chart check it started (it waits for its turn on another thread
    // and then runs here), and the reply to its upload from the dev server, applied; without this
    // wait they would run in whatever comes next.
    void finishDeferredWork(quint64 checksEndedBefore)
    {
        // The program's event loop sleeps until the next of these comes as an event: so does this
        // wait, as the floor's wait for its answer does. Turning the loop meanwhile would count its
        // idle turns as the weighing's work (near half its instructions under callgrind, where the
        // other threads and the server are slow) and take a processor from them on a busy machine.
        const auto pending = [&] {
            return MeasurementSaving::savesUnderWay() != 0 || ChartCacheCheck::checksEnded() == checksEndedBefore
                   || MeasurementUpload::unanswered() != 0;
        };
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(5000);
        QCoreApplication::processEvents();
        while (pending() && limit.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
    }

    // The files the weighings' steps wrote, kept as the program keeps them when it leaves the
    // screen or ends; the waits it took.
    long long keepWhatTheStepsWrote()
    {
        const long long before = diskWaits();
        MeasurementSaveSteps::keepWritten();
        DiskFlush::finish();
        QCoreApplication::sendPostedEvents();
        return diskWaits() - before;
    }

    // Saved, and with `answered` its server's answer applied.
    bool lastWeighingSaved(bool answered = false) const
    {
        const QVariantMap last = DBData().findTheLastData(ownerId, 1);
        return last.value(QStringLiteral("weight")).toString() == QLatin1String("65.3")
               && (!answered || NumberText::intValue(last.value(QStringLiteral("serverID"))) > 0);
    }
    // The row kept and what follows it done: the screen's refresh comes after the row is on the
    // disk. Gives up after a bound, which the saved row's check then reports.
    static void untilTheRowIsKept()
    {
        QDeadlineTimer bound(kLongestWaitMs);
        QTimer wake;  // so that the bound is looked at with no other event
        wake.start(100);
        while (MeasurementSaving::savesUnderWay() != 0 && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    std::unique_ptr<QTemporaryDir> home;
    BenchAccount account;
    QString ownerId;
    ScaleLinkServices services;
    BLEAPI link{services};
    Window window;
    const QByteArray finalBytes = SimulatedScaleFrames::impedance(0x10, 0x12, 653, 1, 512, 486);
    QDateTime weighedAt{QDate(2020, 1, 1), QTime(7, 30)};
    int logCopies = 0;
    long long logCopyWaits = 0;
    // The copy runs on the main thread once the app is idle, after the weighing's work.
    long long logCopyMainThreadWaits = 0;
};

// The waits for the disk made for the health store's file (its log included), on any thread.
std::atomic<long long>& healthStoreWaits()
{
    static std::atomic<long long> count{0};
    return count;
}


void countHealthStoreWait(int fd)
{
    if (pathOfDescriptor(fd).find("/healthStore.sqlite") != std::string::npos)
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
// Weighings uploaded, each with its answer stored.
constexpr int kUploads = 40;

void BM_FinalFrameToSavedRowAndScreen(benchmark::State& state)
{
    WeighingRig rig;
    for (auto _ : state) {
        state.PauseTiming();
        rig.stepOn();
        state.ResumeTiming();
        rig.finalFrame();
        WeighingRig::untilTheRowIsKept();
        benchmark::DoNotOptimize(rig.window.grab());
    }
    if (!rig.lastWeighingSaved())
        state.SkipWithError("the weighing was not saved for the owner");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FinalFrameToSavedRowAndScreen)->Unit(benchmark::kMicrosecond)->Iterations(benchRounds(kWeighings));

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
// replaced, replaced again with the same bytes without a wait as the weighing does (they are kept
// later, for many weighings at once), and the measuring screen drawn again (its texts unchanged,
// so cheaper than after a weighing). No goal: it shows how much of the weighing's ratio this
// floor takes.
void BM_KeptFilesAndScreenOfAWeighing(benchmark::State& state)
{
    WeighingRig rig;
    QHash<QString, quint64> before;
    for (int day = 0; day < kWeighings; ++day) {
        rig.stepOn();
        if (day == kWeighings - 1)
            before = inodes(rig.home->path());
        rig.finalFrame();
        WeighingRig::untilTheRowIsKept();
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
        {
            const AtomicFile::NoDiskWait noWait;
            for (const KeptFile& file : replaced)
                AtomicFile::write(file.path, file.bytes.constData(), file.bytes.size());
        }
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
// it: a measurement of an account of its own posted to the dev server as the phone posts it, a
// day after the last, and the server's answer read.
class RawUpload
{
public:
    RawUpload() : m_account(benchServer().signUp()) {}

    // False when the server did not take it.
    bool sendAndReadItsAnswer()
    {
        m_day = m_day.addDays(1);
        const QJsonObject entry{{"id", "1"}, {"user_id", m_account.userId}, {"weight", "65.3"}, {"bodyfat", "21.3"},
                                {"subfat", "18.2"}, {"visfat", "6"}, {"bmr", "140.0"}, {"bodyage", "30"},
                                {"muscle", "45.1"}, {"bone", "28.0"}, {"bmi", "21.3"}, {"water", "55.0"},
                                {"score", "88.0"}, {"resistance", "512"}, {"second_resistance", "486"},
                                {"local_updated_at", m_day.toString(QStringLiteral("yyyy-MM-dd 07:30:00"))},
                                {"uuid", QStringLiteral("FLOOR%1DAY%2").arg(m_account.userId).arg(m_day.toJulianDay())},
                                {"new_revision", "iphone"}};
        const QByteArray json = QJsonDocument(QJsonObject{{"measurements", QJsonArray{entry}}}).toJson();
        const QByteArray answer =
            post(m_manager, m_url,
                 formOf({{"terminal_user_session_key", m_account.sessionKey}, {"json", QString::fromUtf8(json)}}));
        return answer.contains("\"code\":20000");
    }

private:
    BenchAccount m_account;
    QNetworkAccessManager m_manager;
    const QUrl m_url{benchServer().process.apiBase() + QStringLiteral("v5/measurements/synchronize.json")};
    QDate m_day{2020, 1, 1};
};

// From the scale's final frame to the server's answer stored with the row: what the user waits
// for before the ranking shows. The upload leaves once the row is kept; the weighing's other
// steps go on meanwhile. Weighings of a day each on one home, so the history grows as a user's.
void BM_FinalFrameToTheServersAnswerStored(benchmark::State& state)
{
    if (!benchServer().started) {
        state.SkipWithError("the dev server did not start");
        return;
    }
    WeighingRig rig;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const quint64 checksBefore = ChartCacheCheck::checksEnded();
        rig.stepOn();
        const auto start = Clock::now();
        rig.finalFrame();
        QDeadlineTimer bound(kLongestWaitMs);
        QTimer wake;  // so that the bound is looked at with no other event
        wake.start(100);
        while ((MeasurementSaving::savesUnderWay() != 0 || MeasurementUpload::unanswered() != 0) && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (bound.hasExpired()) {
            state.SkipWithError("the weighing was not saved and answered in time");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        rig.finishDeferredWork(checksBefore);
    }
    if (!rig.lastWeighingSaved(true))
        state.SkipWithError("the weighing was not saved for the owner, or the server's answer not applied");
}
BENCHMARK(BM_FinalFrameToTheServersAnswerStored)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(benchRounds(kUploads));

// Its floor: the row inserted by itself, the bare window drawn, and the upload's request through
// Qt Network to the dev server with its answer read.
void BM_RawInsertBareWindowAndUploadAnswered(benchmark::State& state)
{
    if (!benchServer().started) {
        state.SkipWithError("the dev server did not start");
        return;
    }
    RawRowInsert raw;
    BareWindow bare;
    RawUpload upload;
    bool uploaded = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bare.showNextWeight();
        raw.insert();
        QCoreApplication::processEvents();
        uploaded = upload.sendAndReadItsAnswer() && uploaded;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (!uploaded)
        state.SkipWithError("the dev server did not take the floor's upload");
}
BENCHMARK(BM_RawInsertBareWindowAndUploadAnswered)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(benchRounds(kUploads));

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

[[gnu::noinline]] bool floorTurn(RawRowInsert& raw, BareWindow& bare, RawUpload& upload)
{
    baselineTurn(raw, bare);
    return upload.sendAndReadItsAnswer();
}

// The whole weighing, from the first frame on the scale to the screen drawn and the work it
// deferred done, against the baseline, the two taking turns in one loop so a busy machine weighs
// on both alike. Arg 0: weighings already in the history; arg 1: 1 keeps the files on the build
// folder's disk, 0 in RAM. The baseline's raw store lives beside them with the app's synchronous
// setting. Neither side grabs its window: each is drawn as a user sees it, through its backing
// store, the app's window as often as the weighing asks and the bare window once. Reported time:
// the weighing; counters: both sides' means, their ratio and how many times each window was drawn.
// A third side takes its turn too, the floor: the baseline plus the upload's request through Qt
// Network to the dev server and its answer, which every weighing sends and no code of the app's
// could make cheaper. The weighings are one use of the app: the files their steps wrote are kept
// once, after the last, as the app keeps them when it leaves the screen or ends.
// At most this many times its floor, in memory and on the disk; at most this many waits for the
// disk a weighing, on every thread, and none on the main thread.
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
    if (!benchServer().started) {
        state.SkipWithError("the dev server did not start");
        return;
    }
    WeighingRig rig(onDisk);
    for (int day = 0; day < history; ++day) {
        const quint64 checksBefore = ChartCacheCheck::checksEnded();
        rig.stepOn();
        rig.finalFrame();
        rig.finishDeferredWork(checksBefore);
    }
    // The history's weighings were an earlier use of the app, which kept their files.
    rig.keepWhatTheStepsWrote();
    const int historyLogCopies = rig.logCopies;
    const long long historyLogCopyWaits = rig.logCopyWaits;
    const long long historyLogCopyMainThreadWaits = rig.logCopyMainThreadWaits;
    RawRowInsert raw(onDisk);
    BareWindow bare;
    RawUpload upload;
    if (!upload.sendAndReadItsAnswer()) {
        state.SkipWithError("the dev server did not take the floor's upload");
        return;
    }
    mainThread() = pthread_self();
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
    long long weighingMainThreadWaits = 0;
    bool floorUploaded = true;
    diskWaitFileListener() = &countHealthStoreWait;
    diskWaitListener() = &countMainThreadWait;
    // Under "valgrind --tool=callgrind --instr-atstart=no" only the turns are counted, each side
    // inside its own function (wholeWeighing, baselineTurn) for callgrind_annotate --inclusive=yes.
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        const long long waitsBefore = diskWaits();
        const long long waitNsBefore = diskWaitNanoseconds();
        const long long healthWaitsBefore = healthStoreWaits();
        const long long mainThreadWaitsBefore = mainThreadWaits();
        const auto start = Clock::now();
        wholeWeighing(rig);
        const auto weighed = Clock::now();
        const long long waitsWeighed = diskWaits();
        const long long waitNsWeighed = diskWaitNanoseconds();
        weighingHealthWaits += healthStoreWaits() - healthWaitsBefore;
        weighingMainThreadWaits += mainThreadWaits() - mainThreadWaitsBefore;
        baselineTurn(raw, bare);
        const auto done = Clock::now();
        const long long floorWaitsBefore = diskWaits();
        const long long floorWaitNsBefore = diskWaitNanoseconds();
        floorUploaded = floorTurn(raw, bare, upload) && floorUploaded;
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
    diskWaitListener() = nullptr;
    // The app leaves the screen: what the weighings' steps wrote is kept, once for all of them.
    const long long keepingWaits = rig.keepWhatTheStepsWrote();
    if (!rig.lastWeighingSaved(true))
        state.SkipWithError("the weighing was not saved for the owner, or the server's answer not applied");
    if (!floorUploaded)
        state.SkipWithError("the dev server did not take the floor's upload");
    if (!DBSaveSteps().owed().isEmpty())
        state.SkipWithError("a weighing's step was still owed once kept");
    if (HealthStore().samplesOfType(HealthQuantityType::BodyMass).size() != history + int(state.iterations()))
        state.SkipWithError("the health store did not get a sample of every weighing");
    const double rounds = double(state.iterations());
    state.counters["weighing_us"] = weighingSeconds / rounds * 1e6;
    state.counters["baseline_us"] = baselineSeconds / rounds * 1e6;
    state.counters["ratio"] = baselineSeconds > 0 ? weighingSeconds / baselineSeconds : 0;
    state.counters["floor_us"] = floorSeconds / rounds * 1e6;
    state.counters["floor_ratio"] = floorSeconds > 0 ? weighingSeconds / floorSeconds : 0;
    state.counters["disk_waits"] = double(weighingWaits) / rounds;
    state.counters["main_thread_disk_waits"] =
        double(weighingMainThreadWaits - (rig.logCopyMainThreadWaits - historyLogCopyMainThreadWaits)) / rounds;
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
    const double keepingOverTheRun = double(keepingWaits) / rounds;
    const double waitsAWeighing = ownWaits + copyWaitsOverTheRun + keepingOverTheRun;
    const long long copyMainThreadWaitsHere = rig.logCopyMainThreadWaits - historyLogCopyMainThreadWaits;
    const double mainThreadWaitsAWeighing = double(weighingMainThreadWaits - copyMainThreadWaitsHere) / rounds;
    const double floorRatio = floorSeconds > 0 ? weighingSeconds / floorSeconds : 0.0;
    const char* where = onDisk ? "on the build folder's disk" : "in memory";
    std::printf("whole weighing over %d weighings of history, %s: %.0f us; its floor (a raw row insert, a bare "
                "window drawn and the upload's request through Qt Network) %.0f us: %.2fx, goal at most %.1fx: %s\n",
                history, where, weighingSeconds / rounds * 1e6, floorSeconds / rounds * 1e6, floorRatio,
                kWholeWeighingGoal, floorRatio <= kWholeWeighingGoal ? "met" : "MISSED");
    std::printf("  disk waits (fdatasync, fsync, syncfs, sync_file_range; every thread) a weighing %.2f: its own "
                "%.2f (the health store's %.2f), the store log's copy %.3f over the run (%d in these weighings, %d "
                "in all %.0f), the keeping of the files its steps wrote %.3f over the run (%lld waits once for the "
                "%.0f weighings; a use of the app with one weighing: %.2f); its floor (the raw row insert's commit) "
                "%.2f; goal at most %d: %s\n",
                waitsAWeighing, ownWaits, healthWaits, copyWaitsOverTheRun, copies - historyLogCopies, copies,
                everyWeighing, keepingOverTheRun, keepingWaits, rounds, ownWaits + double(keepingWaits),
                double(floorWaits) / rounds, kDiskWaitsGoal, waitsAWeighing <= kDiskWaitsGoal ? "met" : "MISSED");
    std::printf("  the main thread's disk waits a weighing %.2f (the screen stops meanwhile), besides the store log's "
                "copy once the app is idle (%lld in these weighings); goal none: %s\n",
                mainThreadWaitsAWeighing, copyMainThreadWaitsHere,
                weighingMainThreadWaits == copyMainThreadWaitsHere ? "met" : "MISSED");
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
    ->Iterations(benchRounds(40));

} // namespace

int main(int argc, char** argv)
{
    const std::string weighings = "/iterations:" + std::to_string(benchRounds(kWeighings));
    const std::string uploads = "/iterations:" + std::to_string(benchRounds(kUploads)) + "/manual_time";
    // The whole weighing's goal is printed with it; the first two are for comparison. The upload's
    // answer is what a user waits for: at most five times its floor.
    return runWidgetBenchmarks(
        argc, argv,
        {{"BM_FinalFrameToSavedRowAndScreen" + weighings, "BM_RawInsertOfTheRowAndBareWindow", 0,
          "a raw row insert and a bare window with one label grabbed"},
         {"BM_KeptFilesAndScreenOfAWeighing", "BM_RawInsertOfTheRowAndBareWindow", 0,
          "a raw row insert and a bare window with one label grabbed"},
         {"BM_FinalFrameToTheServersAnswerStored" + uploads, "BM_RawInsertBareWindowAndUploadAnswered" + uploads, 5,
          "a raw row insert, a bare window drawn and the upload's request through Qt Network answered"}});
}
