// The my page's relation download: a reply of 20 family members, 1,000 friends and 200 circles
// stored into the local tables (empty, or holding the same rows) and the friend list redrawn, against inserting the same rows in one
// transaction with raw SQLite, measured in the same run; the ratio is printed at the end.
#include "people/MyViewController.h"
#include "people/RelationListReply.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Reachability.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreSchema.h"

#include "support/RatioReport.h"
#include "support/ScratchFolder.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFamily = 20;
constexpr int kFriends = 1000;
constexpr int kCircles = 200;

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

// Arg 0: into emptied tables; arg 1: over the rows the same download stored before, the usual
// case of a later visit, where every row is found by its server id and changed in place.
void BM_ApplyRelationReplyAndRedraw(benchmark::State& state)
{
    const bool overStoredRows = state.range(0) != 0;
    const auto home = ramScratchFolder();
    AppHome::setPath(home->path());
    QuenvarDB().createDataBase();
    DBUser().saveUserInfo({{"serverID", "1"}, {"account_name", "owner"}, {"terminal_user_session_key", "k"}}, 0);
    QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid(QStringLiteral("1")));
    Reachability::shared()->setForced(false);  // the page reads the tables only
    const QVariantMap data = reply();

    MyViewController page;
    page.resize(320, 455);
    page.loadViewIfNeeded();
    page.show();
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    if (overStoredRows)
        RelationListReply::store(*RelationListReply::read(data));
    for (auto _ : state) {
        state.PauseTiming();
        if (!overStoredRows)
            emptyRelations();
        state.ResumeTiming();
        const auto lists = RelationListReply::read(data);
        RelationListReply::store(*lists);
        page.clickTheSwitchButtonFunction(1);
        QPainter painter(&frame);
        page.render(&painter);
    }
    state.counters["friends_listed"] = page.tableView()->numberOfRows(0);
}
BENCHMARK(BM_ApplyRelationReplyAndRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// The baseline: the same rows inserted into the store's tables in one transaction.
void BM_RawInsertRelationRows(benchmark::State& state)
{
    const auto dir = ramScratchFolder();
    sqlite3* db = nullptr;
    sqlite3_open(QDir(dir->path()).filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    for (const StoreSchema::Table& table : StoreSchema::tables())
        sqlite3_exec(db, StoreSchema::createStatement(table).toUtf8().constData(), nullptr, nullptr, nullptr);
    auto prepare = [db](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        return statement;
    };
    std::vector<std::string> names;
    for (int i = 0; i < kFriends; ++i)
        names.push_back("friend" + std::to_string(i));
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM User; DELETE FROM Friend; DELETE FROM Circle", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* user = prepare("INSERT INTO User(serverID, nick_name, account_name, usertype) VALUES (?, ?, ?, '1')");
        for (int i = 0; i < kFamily; ++i) {
            const std::string name = "family" + std::to_string(i);
            sqlite3_bind_int(user, 1, 100 + i);
            sqlite3_bind_text(user, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(user, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(user);
            sqlite3_reset(user);
        }
        sqlite3_finalize(user);
        sqlite3_stmt* person = prepare("INSERT INTO Friend(user_id, account_name, sign, username_im) VALUES (?, ?, ?, ?)");
        for (int i = 0; i < kFriends; ++i) {
            sqlite3_bind_int(person, 1, 1000 + i);
            sqlite3_bind_text(person, 2, names[i].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(person, 3, "sign", -1, SQLITE_STATIC);
            sqlite3_bind_text(person, 4, names[i].c_str(), -1, SQLITE_STATIC);
            sqlite3_step(person);
            sqlite3_reset(person);
        }
        sqlite3_finalize(person);
        sqlite3_stmt* circle = prepare("INSERT INTO Circle(club_id, club_name) VALUES (?, ?)");
        for (int i = 0; i < kCircles; ++i) {
            sqlite3_bind_int(circle, 1, 5000 + i);
            sqlite3_bind_text(circle, 2, names[i].c_str(), -1, SQLITE_STATIC);
            sqlite3_step(circle);
            sqlite3_reset(circle);
        }
        sqlite3_finalize(circle);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawInsertRelationRows)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    NumberText::installCLocale();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReport report({{"BM_ApplyRelationReplyAndRedraw/0/iterations:10", "BM_RawInsertRelationRows/iterations:10", 3},
                        {"BM_ApplyRelationReplyAndRedraw/1/iterations:10", "BM_RawInsertRelationRows/iterations:10", 3}});
    benchmark::RunSpecifiedBenchmarks(&report);
    report.printRatios();
    benchmark::Shutdown();
    return 0;
}
