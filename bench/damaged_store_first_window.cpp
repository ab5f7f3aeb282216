// The first window of the real program on a signed-in home holding 1,000 weighings never uploaded,
// each journaled with the identifier its upload goes under, whose store has one page of an index
// damaged: the app sets the store aside and carries every weighing into a new one before its
// first window. Against the same home undamaged (the floor: the store opened as it is), launched
// in turns in fresh processes, each on a fresh copy of its home. Prints the medians, their ratio
// and the damaged launch against its goal: the first window within 2 s.
//
// Then the check every start makes of a log an earlier run left (a kill leaves its commits there,
// not yet taken into the file): the first window on a home killed with the same 1,000 weighings
// in its store's log, one commit each, every commit one SQLite reads, against the same home whose
// log was taken into its file first. Prints the ratio of the median round.
#include <benchmark/benchmark.h>

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Json.h"
#include "store/DBSaveSteps.h"
#include "store/QuenvarDBManager.h"
#include "store/SqliteDatabase.h"
#include "store/StoreSchema.h"
#include "support/BenchMain.h"
#include "support/RoundRatios.h"
#include "support/SignedInHome.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kUnsent = 1000;
const int kRounds = benchRounds(9);
// The check's share is small beside a launch's spread: more rounds for its median.
const int kLogRounds = benchRounds(21);
constexpr double kGoalSeconds = 2.0;
// A log SQLite reads whole costs its check no more than this share of the first window.
constexpr double kLogCheckGoal = 1.1;

QString storeOf(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("Documents/") + StoreSchema::databaseFileName);
}

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The weighings as the app saves them, in one commit; the store then closed, everything in its
// file. Returns the first page of the index on the weighings' people and times.
qint64 addUnsentWeighings(const QString& home, const QString& unused)
{
    AppHome::setPath(home);
    SqliteDatabase& db = *QuenvarDBManager::defaultDBManager()->dataBase();
    db.beginTransaction();
    const QDateTime first(QDate(2024, 1, 1), QTime(7, 0));
    for (int i = 0; i < kUnsent; ++i) {
        const QString date = first.addSecs(qint64(i) * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        db.executeUpdate(QStringLiteral("INSERT INTO Data (userid, user_serverID, date, weight, serverID) VALUES "
                                        "('1', '1024', ?, '61.5', '0')"),
                         {date});
        const QVariantMap journal{{"user_serverID", "1024"}, {"date", date}, {"identifier", "uuid-" + date}};
        db.executeUpdate(QStringLiteral("INSERT INTO SaveStep (data_id, step, detail) VALUES (?, ?, ?)"),
                         {db.lastInsertRowId(), DBSaveSteps::uploadStep(), QString::fromUtf8(Json::serialize(journal))});
    }
    db.commit();
    SqliteResultSet root =
        db.executeQuery(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Data_userid_date'"));
    const qint64 page = root.next() ? root.longLongForColumnIndex(0) : 0;
    root.close();
    AppHome::setPath(unused);
    return page;
}

bool garblePage(const QString& store, qint64 page)
{
    QFile file(store);
    const qint64 pageSize = 4096;
    if (page <= 0 || !file.open(QIODevice::ReadWrite) || file.size() < page * pageSize || !file.seek((page - 1) * pageSize))
        return false;
    return file.write(QByteArray(pageSize, '\xa7')) == pageSize;
}

// The weighings as the app saves them, one commit each, left in the store's log as a kill leaves
// it: the log and its index beside the file, nothing of them taken into the file yet.
bool leaveUnsentInLog(const QString& store)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* weighing = nullptr;
    sqlite3_stmt* step = nullptr;
    const auto run = [&db](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    bool written =
        sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        // Closed, the connection would take the log into the file: a kill does not.
        && sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK
        && run("PRAGMA journal_mode=WAL") && run("PRAGMA synchronous=NORMAL") && run("PRAGMA wal_autocheckpoint=0")
        && sqlite3_prepare_v2(db, "INSERT INTO Data (userid, user_serverID, date, weight, serverID) "
                                  "VALUES ('1', '1024', ?, '61.5', '0')", -1, &weighing, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "INSERT INTO SaveStep (data_id, step, detail) VALUES (last_insert_rowid(), ?, ?)",
                              -1, &step, nullptr) == SQLITE_OK;
    const QDateTime first(QDate(2024, 1, 1), QTime(7, 0));
    const QByteArray uploadStep = DBSaveSteps::uploadStep().toUtf8();
    for (int i = 0; written && i < kUnsent; ++i) {
        const QString date = first.addSecs(qint64(i) * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QByteArray dateText = date.toUtf8();
        const QByteArray journal =
            Json::serialize(QVariantMap{{"user_serverID", "1024"}, {"date", date}, {"identifier", "uuid-" + date}});
        sqlite3_bind_text(weighing, 1, dateText.constData(), int(dateText.size()), SQLITE_STATIC);
        sqlite3_bind_text(step, 1, uploadStep.constData(), int(uploadStep.size()), SQLITE_STATIC);
        sqlite3_bind_text(step, 2, journal.constData(), int(journal.size()), SQLITE_STATIC);
        written = run("BEGIN") && sqlite3_step(weighing) == SQLITE_DONE && sqlite3_step(step) == SQLITE_DONE
                  && run("COMMIT");
        sqlite3_reset(weighing);
        sqlite3_reset(step);
    }
    sqlite3_finalize(weighing);
    sqlite3_finalize(step);
    sqlite3_close(db);
    return written && QFileInfo(store + QStringLiteral("-wal")).size() > 0;
}

// Takes the log's commits into the file, as a run's close does; the log is gone then.
bool takeLogIn(const QString& store)
{
    sqlite3* db = nullptr;
    const bool done = sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                      && sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done && !QFileInfo::exists(store + QStringLiteral("-wal"));
}

// Whether the home's store holds every weighing never uploaded once, each with its upload's
// identifier, and the damaged store was set aside (or not).
bool holdsEveryWeighing(const QString& home, bool setAside)
{
    if (QFile::exists(storeOf(home) + QStringLiteral(".unreadable")) != setAside)
        return false;
    SqliteDatabase store(storeOf(home));
    if (!store.open())
        return false;
    SqliteResultSet rs = store.executeQuery(
        QStringLiteral("SELECT count(*), count(DISTINCT d.date), count(DISTINCT s.detail) FROM Data d "
                       "JOIN SaveStep s ON s.data_id = d.id AND s.step = ? WHERE d.serverID = '0'"),
        {DBSaveSteps::uploadStep()});
    return rs.next() && rs.intForColumnIndex(0) == kUnsent && rs.intForColumnIndex(1) == kUnsent
           && rs.intForColumnIndex(2) == kUnsent;
}

// Seconds from the start of the program to its first painted window, on a fresh copy of the
// home; negative when it did not get there, or the store then lacks a weighing.
double firstWindow(const QString& templateHome, bool damaged)
{
    QTemporaryDir home;
    if (!home.isValid() || !copyHome(templateHome, home.path()))
        return -1;
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENVAR_QUIT_AT_FIRST_WINDOW"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QUENVAR_HOME"), home.path());
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(environment);
    app.setStandardErrorFile(QProcess::nullDevice());
    const qint64 start = monotonicNanoseconds();
    app.start(QStringLiteral(QUENVAR_PROGRAM), {});
    if (!app.waitForFinished(120000) || app.exitCode() != 0)
        return -1;
    for (const QByteArray& line : app.readAllStandardOutput().split('\n')) {
        if (line.startsWith("first-window ") && holdsEveryWeighing(home.path(), damaged))
            return double(line.mid(13).trimmed().toLongLong() - start) / 1e9;
    }
    return -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_DamagedStoreFirstWindow(benchmark::State& state)
{
    QTemporaryDir sound, damaged, unused;
    writeSignedInHome(sound.path(), unused.path());
    const qint64 indexPage = addUnsentWeighings(sound.path(), unused.path());
    if (!copyHome(sound.path(), damaged.path()) || !garblePage(storeOf(damaged.path()), indexPage)) {
        state.SkipWithError("the homes could not be made");
        return;
    }
    std::vector<double> soundSeconds, damagedSeconds;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            // Turns: each side goes first every other round.
            for (int k = 0; k < 2; ++k) {
                const bool damagedNow = (round + k) % 2 == 0;
                const double seconds = firstWindow(damagedNow ? damaged.path() : sound.path(), damagedNow);
                if (seconds < 0) {
                    state.SkipWithError("the program did not reach its first window with every weighing once");
                    return;
                }
                (damagedNow ? damagedSeconds : soundSeconds).push_back(seconds);
            }
        }
    }
    const double floor = median(soundSeconds);
    const double measured = median(damagedSeconds);
    std::printf("\nmedians of %d launches in turns (start to first painted window), %d weighings never uploaded:\n",
                kRounds, kUnsent);
    std::printf("  %-44s %8.1f ms\n", "the store sound (floor)", floor * 1e3);
    std::printf("  %-44s %8.1f ms   %5.2fx the floor\n", "an index page damaged, every weighing carried", measured * 1e3,
                measured / floor);
    std::printf("  goal: the first window within %.0f ms: %5.2fx the goal, %s\n\n", kGoalSeconds * 1e3,
                measured / kGoalSeconds, measured <= kGoalSeconds ? "met" : "missed");
    std::fflush(stdout);
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["damaged_ms"] = measured * 1e3;
    state.counters["ratio_to_floor"] = measured / floor;
    state.counters["ratio_to_goal"] = measured / kGoalSeconds;
}
BENCHMARK(BM_DamagedStoreFirstWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KilledWithLogFirstWindow(benchmark::State& state)
{
    QTemporaryDir killed, takenIn, unused;
    writeSignedInHome(killed.path(), unused.path());
    if (!leaveUnsentInLog(storeOf(killed.path())) || !copyHome(killed.path(), takenIn.path())
        || !takeLogIn(storeOf(takenIn.path()))) {
        state.SkipWithError("the homes could not be made");
        return;
    }
    RoundRatios rounds;
    std::vector<double> withLogSeconds, floorSeconds;
    std::string error;
    for (auto _ : state) {
        for (int round = 0; round < kLogRounds && error.empty(); ++round) {
            double withLog = -1;
            double floor = -1;
            inRoundOrder(
                round, [&] { withLog = firstWindow(killed.path(), false); },
                [&] { floor = firstWindow(takenIn.path(), false); });
            if (withLog < 0 || floor < 0) {
                error = "the program did not reach its first window with every weighing once";
            } else {
                rounds.add(withLog, floor);
                withLogSeconds.push_back(withLog);
                floorSeconds.push_back(floor);
            }
        }
    }
    printRoundRatios("first window, killed with 1,000 weighings in the log", rounds, kLogCheckGoal,
                     "the log taken into the file first", error);
    std::printf("  medians: %.1f ms killed, %.1f ms with the log taken in; the log %lld kB\n\n",
                median(withLogSeconds) * 1e3, median(floorSeconds) * 1e3,
                QFileInfo(storeOf(killed.path()) + QStringLiteral("-wal")).size() / 1024);
    std::fflush(stdout);
    if (!rounds.ratios.empty())
        state.counters["ratio_to_floor"] = medianOfRounds(rounds.ratios);
}
BENCHMARK(BM_KilledWithLogFirstWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
