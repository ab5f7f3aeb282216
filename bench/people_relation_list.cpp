// The my page's relation download: a reply of 20 family members, 1,000 friends and 200 circles
// stored into the local tables (emptied, or holding the same rows) and the friend list drawn again,
// against the floor of that work: the same rows, as the app stores them, inserted with the SQLite C
// API into tables of the same schema in one transaction, and a list of the same size that paints
// only the rows in view drawn once. The two take turns in one loop, the order switched every round,
// so a busy machine weighs on both alike; the median round's ratio is printed, and also the ratio
// to the raw inserts alone.
#include "people/MyViewController.h"
#include "people/RelationListReply.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/EventDispatcherChoice.h"
#include "platform/foundation/HeapPolicy.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Reachability.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreSchema.h"

#include "support/FloorItemsView.h"
#include "support/BenchMain.h"
#include "support/RoundRatios.h"
#include "support/ScratchFolder.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kFamily = 20;
constexpr int kFriends = 1000;
constexpr int kCircles = 200;
constexpr double kGoal = 3;

QVariantMap person(int id, const QString& name)
{
    return {{"user_id", id}, {"account_name", name}, {"nick_name", name}, {"gender", id % 2}, {"height", 170},
            {"birthday", "1990-01-01"}, {"sign", "每天称一称"}, {"avatar", ""}, {"remark", ""},
            {"username_im", QStringLiteral("im%1").arg(id)}};
}

QVariantMap reply()
{
    QVariantList family{QVariantMap{{"group_name", "家人"}}};
    for (int i = 0; i < kFamily; ++i)
        family << person(100 + i, QStringLiteral("家人%1").arg(i));
    QVariantList friends{QVariantMap{{"group_name", "好友"}}};
    for (int i = 0; i < kFriends; ++i)
        friends << person(1000 + i, QStringLiteral("friend%1").arg(i));
    QVariantList circles{QVariantMap{{"group_name", "圈子"}}};
    for (int i = 0; i < kCircles; ++i)
        circles << QVariantMap{{"club_id", 5000 + i}, {"club_name", QStringLiteral("圈子%1").arg(i)}, {"club_type", i % 2},
                               {"member_count", 30}, {"avatar", ""}, {"username_im", QStringLiteral("club%1").arg(i)}};
    return {{"group_names", QVariantList{family, friends, QVariantList{QVariantMap()}, circles}}};
}

void emptyRelations()
{
    auto db = QuenvarDBManager::defaultDBManager()->dataBase();
    db->executeUpdate(QStringLiteral("DELETE FROM User WHERE id != 1"));
    db->executeUpdate(QStringLiteral("DELETE FROM Friend"));
    db->executeUpdate(QStringLiteral("DELETE FROM Circle"));
}

// One table's rows as the app stored them: its columns but "id", each value as text or NULL.
struct StoredRows {
    QString table;
    QStringList columns;
    std::vector<std::vector<std::optional<std::string>>> rows;
};

StoredRows storedRows(const QString& table, const QString& which)
{
    StoredRows stored{table, StoreSchema::table(table).columnNames(), {}};
    SqliteResultSet rs = QuenvarDBManager::defaultDBManager()->dataBase()->executeQuery(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY id").arg(stored.columns.join(u','), table, which));
    while (rs.next()) {
        std::vector<std::optional<std::string>> row;
        for (int c = 0; c < stored.columns.size(); ++c) {
            const QString value = rs.stringForColumnIndex(c);
            row.push_back(value.isNull() ? std::nullopt : std::optional<std::string>(value.toStdString()));
        }
        stored.rows.push_back(std::move(row));
    }
    return stored;
}

// The screen of a signed-in owner with the reply at hand; the friends' tab is the one drawn.
struct RelationPage {
    RelationPage() : home(ramScratchFolder())
    {
        AppHome::setPath(home->path());
        QuenvarDB().createDataBase();
        DBUser().saveUserInfo({{"serverID", "1"}, {"account_name", "owner"}, {"terminal_user_session_key", "k"}}, 0);
        QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(QStringLiteral("1")));
        Reachability::shared()->setForced(false);  // the page reads the tables only
        page.resize(320, 455);
        page.loadViewIfNeeded();
        page.show();
        page.clickTheSwitchButtonFunction(1);
        QCoreApplication::processEvents();
    }

    // The download's reply handled as the page handles it, and the page drawn on its window once,
    // as the screen draws it. Kept a call of its own so a profile shows its cost apart.
    [[gnu::noinline]] void download()
    {
        const auto lists = RelationListReply::read(data);
        RelationListReply::store(*lists);
        page.clickTheSwitchButtonFunction(1);
        page.repaint();
    }

    std::unique_ptr<QTemporaryDir> home;
    const QVariantMap data = reply();
    MyViewController page;
};

// The rows the app stored, inserted with the SQLite C API into a store of the program's tables
// and indexes, with the app's journal and synchronous setting, in one transaction.
class RawRelationInsert
{
public:
    explicit RawRelationInsert(std::vector<StoredRows> tables) : m_dir(ramScratchFolder()), m_tables(std::move(tables))
    {
        sqlite3_open(QDir(m_dir->path()).filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &m_db);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        for (const StoreSchema::Table& table : StoreSchema::tables())
            sqlite3_exec(m_db, StoreSchema::createStatement(table).toUtf8().constData(), nullptr, nullptr, nullptr);
        for (const StoreSchema::Index& index : StoreSchema::indexes())
            sqlite3_exec(m_db, StoreSchema::createStatement(index).toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    ~RawRelationInsert() { sqlite3_close(m_db); }

    void empty()
    {
        for (const StoredRows& table : m_tables)
            sqlite3_exec(m_db, ("DELETE FROM " + table.table.toStdString()).c_str(), nullptr, nullptr, nullptr);
    }

    [[gnu::noinline]] void insert()
    {
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        for (const StoredRows& table : m_tables) {
            const std::string sql = QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                                        .arg(table.table, table.columns.join(u','),
                                             QStringLiteral("?,").repeated(table.columns.size() - 1) + u'?')
                                        .toStdString();
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr);
            for (const auto& row : table.rows) {
                for (size_t c = 0; c < row.size(); ++c) {
                    if (row[c])
                        sqlite3_bind_text(statement, int(c) + 1, row[c]->data(), int(row[c]->size()), SQLITE_STATIC);
                    else
                        sqlite3_bind_null(statement, int(c) + 1);
                }
                sqlite3_step(statement);
                sqlite3_reset(statement);
            }
            sqlite3_finalize(statement);
        }
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }

    qint64 count(const char* table) const
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, (std::string("SELECT count(*) FROM ") + table).c_str(), -1, &statement, nullptr);
        const qint64 rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        return rows;
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    sqlite3* m_db = nullptr;
    std::vector<StoredRows> m_tables;
};

// The download, the inserts and both lists' drawing all run on this thread.
struct Timed {
    double real = 0;
    double cpu = 0;
};

template <typename Work>
Timed timed(const Work& work)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadSeconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), threadSeconds() - cpuStart};
}

// The rounds of each case, printed after the table.
struct CaseRounds {
    std::string name;
    RoundRatios rounds;
    double goal;
    const char* floor;
};

std::vector<CaseRounds>& roundsOfCases()
{
    static std::vector<CaseRounds> rounds;
    return rounds;
}

// The download against its floor, in turns, the order switched every round. Arg 0: into emptied
// tables; arg 1: over the rows the same download stored before, the usual case of a later visit,
// where every row is found by its server id and changed in place. The floor list is made anew each
// round: the names it draws came with the download, so none of their layouts can be kept from
// before. Reported time: the download; counters: both sides' means by real time.
void BM_RelationDownloadTakingTurnsWithRawInserts(benchmark::State& state)
{
    const bool overStoredRows = state.range(0) != 0;
    RelationPage app;
    app.download();
    const StoredRows friends = storedRows(QStringLiteral("Friend"), QStringLiteral("1"));
    std::vector<QString> names;
    for (const auto& row : friends.rows)
        names.push_back(QString::fromStdString(row[size_t(friends.columns.indexOf(QStringLiteral("remark")))].value_or("")));
    RawRelationInsert raw({storedRows(QStringLiteral("User"), QStringLiteral("id != 1")), friends,
                           storedRows(QStringLiteral("Circle"), QStringLiteral("1"))});
    const QSize list = app.page.size();
    QImage floorFrame(list, QImage::Format_ARGB32_Premultiplied);

    RoundRatios toFloor, toInserts;
    toFloor.clock = toInserts.clock = "the thread's CPU";
    toFloor.otherClock = toInserts.otherClock = "real time";
    double appSeconds = 0, floorSeconds = 0;
    int round = 0;
    for (auto _ : state) {
        if (!overStoredRows)
            emptyRelations();
        raw.empty();
        Timed download, inserts, floorList;
        inRoundOrder(
            round++,
            [&] {
                download = timed([&app] {
                    app.download();
                    QCoreApplication::processEvents();
                });
            },
            [&] {
                inserts = timed([&raw] { raw.insert(); });
                floorList = timed([&] {
                    FloorItemsView floor(int(names.size()), {QSize(list.width(), 50)},
                                         [&names](int row) { return names[size_t(row)]; });
                    floor.resize(list);
                    QPainter painter(&floorFrame);
                    floor.render(&painter);
                    QCoreApplication::processEvents();
                });
            });
        toFloor.add(download.cpu, inserts.cpu + floorList.cpu, download.real, inserts.real + floorList.real);
        toInserts.add(download.cpu, inserts.cpu, download.real, inserts.real);
        appSeconds += download.real;
        floorSeconds += inserts.real + floorList.real;
        state.SetIterationTime(download.real);
    }
    if (app.page.tableView()->numberOfRows(0) != kFriends || raw.count("Friend") != kFriends)
        state.SkipWithError("the page or the raw store does not hold every friend");
    const double rounds = double(state.iterations());
    state.counters["app_ms"] = appSeconds / rounds * 1e3;
    state.counters["floor_ms"] = floorSeconds / rounds * 1e3;
    const std::string which = overStoredRows ? "over the stored rows" : "into emptied tables";
    roundsOfCases().push_back({"relation download " + which, toFloor, kGoal,
                               "the same rows inserted raw in one transaction, and a list painting the rows in view"});
    roundsOfCases().push_back({"relation download " + which + ", to the raw inserts alone", toInserts, 0,
                               "the same rows inserted raw in one transaction"});
}
BENCHMARK(BM_RelationDownloadTakingTurnsWithRawInserts)
    ->ArgName("over_stored")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchRounds(21));

} // namespace

int main(int argc, char** argv)
{
    BenchRun bench;
    bench.beforeApplication = [] { HeapPolicy::keepFreedHeapForReuse(); };  // as the app runs
    bench.before = [] { NumberText::installCLocale(); };
    bench.report = [] {
        for (const CaseRounds& c : roundsOfCases())
            printRoundRatios(c.name, c.rounds, c.goal, c.floor);
    };
    return runWidgetBenchmarks(argc, argv, bench);
}
