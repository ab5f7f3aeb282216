// The first window of the real program on a signed-in home holding 1,000 weighings never uploaded,
// each journaled with the identifier its upload goes under, whose store has one page of an index
// damaged: the app sets the store aside and carries every weighing into a new one before its
// first window. Against the same home undamaged (the floor: the store opened as it is), launched
// in turns in fresh processes, each on a fresh copy of its home. Prints the medians, their ratio
// and the damaged launch against its goal: the first window within 2 s.
#include <benchmark/benchmark.h>

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Json.h"
#include "store/DBSaveSteps.h"
#include "store/QuenvarDBManager.h"
#include "store/SqliteDatabase.h"
#include "store/StoreSchema.h"
#include "support/SignedInHome.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kUnsent = 1000;
constexpr int kRounds = 9;
constexpr double kGoalSeconds = 2.0;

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

bool copyHome(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target))
            return false;
    }
    return true;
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

} // namespace

BENCHMARK_MAIN();
