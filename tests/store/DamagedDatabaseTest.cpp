// The main database found damaged when the app opens it (the file, or the log of commits not yet
// written back into it): set aside with what it held, a new one in its place, and the
// measurements never uploaded that can still be read carried over.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/UnreadableFile.h"
#include "store/DBData.h"
#include "store/DBSaveSteps.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarUserDefault.h"
#include "store/SignOutWipe.h"
#include "store/StoreSchema.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <functional>

using namespace StoreTestSupport;

namespace {

QString databasePath()
{
    return AppHome::documentFilePath(StoreSchema::databaseFileName);
}

// What a new process of the app finds: the database opened again.
void reopenDatabase() { AppHome::setPath(AppHome::path()); }

// An owner with two measurements never uploaded and one uploaded, and a large table written
// after them, so that the file's second half holds none of the measurements.
void fillDatabase()
{
    QuenvarDB().createDataBase();
    DBUser().saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
    for (const auto& [date, serverId] : {std::pair{"2026-12-01 07:30:00", "0"}, std::pair{"2026-12-02 07:30:00", "41"},
                                         std::pair{"2026-12-03 07:30:00", "0"}})
        DBData().saveUserData({{"userid", "1"}, {"user_serverID", "100"}, {"date", date}, {"weight", "61.5"},
                               {"serverID", serverId}},
                              "1");
    db().executeUpdate(QStringLiteral("CREATE TABLE notes (body BLOB)"));
    for (int i = 0; i < 40; ++i)
        db().executeUpdate(QStringLiteral("INSERT INTO notes VALUES (zeroblob(4000))"));
}

struct Damage {
    const char* name;
    std::function<void(QByteArray&)> apply;
    QStringList carriedOver;  // the dates of the rows in the new database
};

void saveWeighing(const char* date, const char* serverId)
{
    DBData().saveUserData({{"userid", "1"}, {"user_serverID", "100"}, {"date", date}, {"weight", "61.5"}, {"serverID", serverId}},
                          "1");
}

// The files as the app killed after its last save leaves them: an owner and a weighing never
// uploaded written back into the file, then what `commits` writes in the log.
std::pair<QByteArray, QByteArray> killedAfter(const std::function<void()>& commits)
{
    QFile::remove(databasePath());
    QFile::remove(databasePath() + QStringLiteral("-wal"));
    reopenDatabase();
    QuenvarDB().createDataBase();
    DBUser().saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
    saveWeighing("2026-12-01 07:30:00", "0");
    EXPECT_TRUE(QuenvarDBManager::checkpointLogNow());
    commits();
    const std::pair<QByteArray, QByteArray> files{TestFiles::bytes(databasePath()), TestFiles::bytes(databasePath() + QStringLiteral("-wal"))};
    reopenDatabase();
    EXPECT_TRUE(TestFiles::write(databasePath(), files.first));
    return files;
}

// Two more never uploaded and one uploaded in the log.
std::pair<QByteArray, QByteArray> killedWithCommitsInTheLog()
{
    return killedAfter([] {
        saveWeighing("2026-12-02 07:30:00", "0");
        saveWeighing("2026-12-03 07:30:00", "41");
        saveWeighing("2026-12-04 07:30:00", "0");
    });
}

} // namespace

TEST(DamagedDatabase, IsSetAsideWholeAndWhatWasNeverUploadedIsCarriedOver)
{
    const QStringList bothRows{"2026-12-01 07:30:00", "2026-12-03 07:30:00"};
    const Damage damages[] = {
        {"cut in half", [](QByteArray& bytes) { bytes.truncate(bytes.size() / 2); }, bothRows},
        {"its last pages overwritten", [](QByteArray& bytes) { bytes.replace(bytes.size() - 9000, 9000, QByteArray(9000, '\x5a')); }, bothRows},
        {"garbage bytes", [](QByteArray& bytes) { bytes = QByteArray(bytes.size(), '\xa7'); }, {}},
        {"its header overwritten", [](QByteArray& bytes) { bytes.replace(0, 100, QByteArray(100, '\x01')); }, {}},
        {"emptied", [](QByteArray& bytes) { bytes.clear(); }, {}},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        QFile::remove(databasePath());
        reopenDatabase();
        fillDatabase();
        reopenDatabase();  // closed: everything is in the file itself
        QByteArray bytes = TestFiles::bytes(databasePath());
        ASSERT_GT(bytes.size(), 100000);
        damage.apply(bytes);
        {
            QFile file(databasePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        const QString aside = databasePath() + QStringLiteral(".unreadable");
        QFile::remove(aside);

        QuenvarDB().createDataBase();

        EXPECT_EQ(TestFiles::bytes(aside), bytes) << "the damaged file is kept as it was";
        EXPECT_TRUE(UnreadableFile::movedByThisProcess().contains(databasePath()));
        EXPECT_EQ(column("Data", "date"), damage.carriedOver);
        EXPECT_EQ(column("Data", "serverID"), QStringList(damage.carriedOver.size(), QStringLiteral("0")));
        EXPECT_EQ(column("Data", "userid"), QStringList(damage.carriedOver.size(), QStringLiteral("0")))
            << "nobody's until their person is saved again";
        EXPECT_EQ(rowCount("User"), 0);
        // The new database works, and the sign-out wipe keeps the damaged one.
        DBUser().saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
        EXPECT_EQ(DBData().findTheLastData("1", 1).value("date"),
                  damage.carriedOver.isEmpty() ? QVariant() : QVariant(damage.carriedOver.last()));
        QuenvarUserDefault::ClearAll();
        EXPECT_EQ(TestFiles::bytes(aside), bytes);
        QFile::remove(aside);
    }
}

TEST(DamagedDatabase, AHealthyDatabaseIsOpenedAsItIs)
{
    fillDatabase();
    reopenDatabase();
    QuenvarDB().createDataBase();
    EXPECT_FALSE(QFileInfo::exists(databasePath() + QStringLiteral(".unreadable")));
    EXPECT_EQ(rowCount("Data"), 3);
    EXPECT_EQ(rowCount("notes"), 40);
}

TEST(DamagedDatabase, ADamagedLogIsSetAsideWithTheStoreAndTheWeighingsItStillHoldsAreCarriedOver)
{
    const QStringList fromTheFile{"2026-12-01 07:30:00"};
    const QStringList fromTheLog{"2026-12-01 07:30:00", "2026-12-02 07:30:00", "2026-12-04 07:30:00"};
    const Damage damages[] = {
        {"its header garbled", [](QByteArray& log) { log.replace(0, 32, QByteArray(32, '\x5c')); }, fromTheLog},
        {"a bit of its first commit flipped", [](QByteArray& log) { log[32 + 24 + 1000] = char(log.at(32 + 24 + 1000) ^ 0x04); },
         fromTheLog},
        {"garbage all through", [](QByteArray& log) { log.fill('\xa7'); }, fromTheFile},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const auto [database, intactLog] = killedWithCommitsInTheLog();
        ASSERT_GT(intactLog.size(), 32 + 3 * (24 + 4096)) << "the later weighings are in the log";
        QByteArray log = intactLog;
        damage.apply(log);
        ASSERT_TRUE(TestFiles::write(databasePath() + QStringLiteral("-wal"), log));
        const QString aside = databasePath() + QStringLiteral(".unreadable");
        for (const QString& part : {aside, aside + QStringLiteral("-wal")})
            QFile::remove(part);

        QuenvarDB().createDataBase();

        EXPECT_EQ(TestFiles::bytes(aside), database) << "the store is kept as it was";
        EXPECT_EQ(TestFiles::bytes(aside + QStringLiteral("-wal")), log) << "and its log with it, not overwritten";
        EXPECT_TRUE(UnreadableFile::movedByThisProcess().contains(databasePath()));
        EXPECT_EQ(rowCount("User"), 0);
        EXPECT_EQ(column("Data", "date"), damage.carriedOver);
        EXPECT_EQ(column("Data", "serverID"), QStringList(damage.carriedOver.size(), QStringLiteral("0")));
    }
}

// A weighing whose upload left before the app was killed: the server may hold it under the
// identifier its row's journal keeps. Carried over from a damaged store, it keeps that
// identifier, so that its next upload names the same measurement and the server keeps one copy.
TEST(DamagedDatabase, AWeighingCarriedOverKeepsTheIdentifierItsUploadGoesUnder)
{
    const QVariantMap journaled{{"user_serverID", "100"}, {"date", "2026-12-02 07:30:00"}, {"identifier", "uuid-sent-once"}};
    QByteArray log = killedAfter([&journaled] {
        EXPECT_NE(DBSaveSteps().saveRowOwing({{"userid", "1"}, {"user_serverID", "100"}, {"date", "2026-12-02 07:30:00"},
                                              {"weight", "61.5"}, {"serverID", "0"}},
                                             "1", {{0, DBSaveSteps::uploadStep(), journaled}}),
                  0);
    }).second;
    log.replace(0, 32, QByteArray(32, '\x5c'));
    ASSERT_TRUE(TestFiles::write(databasePath() + QStringLiteral("-wal"), log));
    for (const char* part : {"", "-wal"})
        QFile::remove(databasePath() + QStringLiteral(".unreadable") + QLatin1String(part));

    QuenvarDB().createDataBase();

    ASSERT_TRUE(UnreadableFile::movedByThisProcess().contains(databasePath()));
    ASSERT_EQ(column("Data", "date"), (QStringList{"2026-12-01 07:30:00", "2026-12-02 07:30:00"}));
    const qint64 carried = column("Data", "id").last().toLongLong();
    const QList<DBSaveSteps::Step> steps = DBSaveSteps().owed();
    ASSERT_EQ(steps.size(), 1) << "the weighing that never had one draws it at its first upload";
    EXPECT_EQ(steps.first().dataId, carried);
    EXPECT_EQ(steps.first().name, DBSaveSteps::uploadStep());
    EXPECT_EQ(steps.first().detail, journaled);
}

TEST(DamagedDatabase, TheLogAKilledAppLeftIsReadAsItIs)
{
    const auto [database, log] = killedWithCommitsInTheLog();
    ASSERT_TRUE(TestFiles::write(databasePath() + QStringLiteral("-wal"), log));
    QuenvarDB().createDataBase();
    EXPECT_FALSE(QFileInfo::exists(databasePath() + QStringLiteral(".unreadable")));
    EXPECT_EQ(rowCount("User"), 1);
    EXPECT_EQ(column("Data", "date"),
              (QStringList{"2026-12-01 07:30:00", "2026-12-02 07:30:00", "2026-12-03 07:30:00", "2026-12-04 07:30:00"}));
}

TEST(DamagedDatabase, AFolderInTheStoresPlaceIsSetAsideAndANewStoreMade)
{
    QFile::remove(databasePath());
    reopenDatabase();
    ASSERT_TRUE(QDir().mkpath(databasePath() + QStringLiteral("/inside")));
    QuenvarDB().createDataBase();
    EXPECT_TRUE(QFileInfo(databasePath()).isFile());
    EXPECT_TRUE(QFileInfo(databasePath() + QStringLiteral(".unreadable/inside")).isDir()) << "kept as it was";
    EXPECT_TRUE(UnreadableFile::movedByThisProcess().contains(databasePath()));
    DBUser().saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
    EXPECT_EQ(rowCount("User"), 1);
}
