#include "platform/foundation/AppHome.h"
#include "store/DBData.h"
#include "store/DBFriend.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/StoreSchema.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace StoreTestSupport;

namespace {

const QStringList kIndexes{"Circle_club_id ON Circle(club_id)", "Data_userid_date ON Data(userid, date)",
                           "Friend_user_id ON Friend(user_id)", "HealthExpert_user_id ON HealthExpert(user_id)",
                           "User_serverID ON User(serverID)"};

// name and declared type of every column after id, as PRAGMA table_info reports them
QStringList declaredColumns(const QString& table)
{
    QStringList columns;
    SqliteResultSet rs = db().executeQuery(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (rs.next())
        columns.append(rs.stringForColumn(QStringLiteral("name")) + u' ' + rs.stringForColumn(QStringLiteral("type")));
    return columns;
}

// Every index as "name ON table(columns)".
QStringList indexes()
{
    QStringList found;
    SqliteResultSet rs = db().executeQuery(
        QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' ORDER BY name"));
    while (rs.next()) {
        const QString name = rs.stringForColumnIndex(0);
        QStringList columns;
        SqliteResultSet info = db().executeQuery(QStringLiteral("PRAGMA index_info(%1)").arg(name));
        while (info.next())
            columns.append(info.stringForColumn(QStringLiteral("name")));
        found.append(QStringLiteral("%1 ON %2(%3)").arg(name, rs.stringForColumnIndex(1), columns.join(QStringLiteral(", "))));
    }
    return found;
}

QString createSql(const QString& table)
{
    SqliteResultSet rs = db().executeQuery(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table});
    return rs.next() ? rs.stringForColumnIndex(0) : QString();
}

// Reopens the store as a second start of the app does.
void restartApp()
{
    AppHome::setPath(TestEnvironment::homePath());
}

TEST(QuenvarDBSchemaTest, FreshStartCreatesExactlyTheSixTables)
{
    const QString previous = AppHome::documentFilePath(QStringLiteral("quenvar.sqlite"));
    QFile old(previous);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();

    QuenvarDB().createDataBase();

    EXPECT_TRUE(QFile::exists(AppHome::documentFilePath(QStringLiteral("quenvar3.1.1.sqlite"))));
    EXPECT_FALSE(QFile::exists(previous));
    EXPECT_EQ(tableNames(), (QStringList{"Circle", "Data", "Friend", "HealthExpert", "SaveStep", "User"}));
    EXPECT_EQ(declaredColumns(QStringLiteral("SaveStep")),
              (QStringList{"id INTEGER", "data_id INTEGER", "step TEXT", "detail TEXT"}));

    const QString v50 = QStringLiteral(" VARCHAR(50)");
    QStringList data{QStringLiteral("id INTEGER")};
    for (const char* name : {"userid", "weight", "valid", "user_serverID", "date", "bodyfat", "subfat", "visfat",
                             "water", "bmr", "bodyage", "muscle", "bmi", "bone", "serverID", "score", "height",
                             "gender", "birthday", "usertype", "scale_type", "waistline", "hip", "resistance",
                             "second_resistance", "sinew", "protein", "body_shape", "fat_free_weight"})
        data.append(QLatin1String(name) + v50);
    EXPECT_EQ(declaredColumns(QStringLiteral("Data")), data);

    EXPECT_EQ(declaredColumns(QStringLiteral("User")),
              (QStringList{"id INTEGER", "user_name VARCHAR(50)", "password VARCHAR(50)", "usertype VARCHAR(50)",
                           "terminal_user_session_key ", "serverID VARCHAR(200)", "height VARCHAR(50)",
                           "rank VARCHAR(50)", "gender VARCHAR(50)", "birthday VARCHAR(50)",
                           "nick_name VARCHAR(50)", "avatar VARCHAR(100)", "email VARCHAR(50)", "phone VARCHAR(50)",
                           "weight_goal VARCHAR(50)", "weight_goal_date VARCHAR(50)", "infoServerid VARCHAR(50)",
                           "account_name VARCHAR(50)", "current_goal_weight VARCHAR(50)", "waistline VARCHAR(50)",
                           "hip VARCHAR(50)", "qq_openid VARCHAR(50)", "sign VARCHAR(50)", "remark VARCHAR(50)",
                           "role_type VARCHAR(50)", "username_im VARCHAR(50)"}));
    EXPECT_EQ(declaredColumns(QStringLiteral("Friend")),
              (QStringList{"id INTEGER", "user_id VARCHAR(50)", "user_name VARCHAR(50)", "account_name VARCHAR(50)",
                           "avatar VARCHAR(100)", "category_ico VARCHAR(100)", "birthday VARCHAR(50)",
                           "height VARCHAR(50)", "email VARCHAR(50)", "phone VARCHAR(50)", "gender VARCHAR(50)",
                           "sign VARCHAR(200)", "remark VARCHAR(50)", "role_type VARCHAR(50)",
                           "waistline VARCHAR(50)", "hip VARCHAR(50)", "username_im VARCHAR(50)"}));
    EXPECT_EQ(declaredColumns(QStringLiteral("HealthExpert")),
              (QStringList{"id INTEGER", "user_id VARCHAR(50)", "account_name VARCHAR(50)", "avatar VARCHAR(100)",
                           "role_type VARCHAR(50)", "category_ico VARCHAR(100)", "star_rating VARCHAR(50)",
                           "username_im VARCHAR(50)"}));
    EXPECT_EQ(declaredColumns(QStringLiteral("Circle")),
              (QStringList{"id INTEGER", "club_id VARCHAR(50)", "club_name VARCHAR(50)", "avatar VARCHAR(100)",
                           "role_type VARCHAR(50)", "club_type VARCHAR(50)", "category_ico VARCHAR(100)",
                           "club_member_count VARCHAR(50)", "club_code VARCHAR(50)", "username_im VARCHAR(50)"}));

    EXPECT_TRUE(createSql(QStringLiteral("User"))
                    .startsWith(QStringLiteral("CREATE TABLE User (id INTEGER PRIMARY KEY AUTOINCREMENT  NOT NULL, ")));
    // No unique constraint or default anywhere; an index for looking a person's times up, and one
    // on each relation table's server id.
    EXPECT_EQ(indexes(), kIndexes);
}

TEST(QuenvarDBSchemaTest, DatabaseStoredBeforeTheIndexAndTheSaveStepsOpensAndGainsThem)
{
    // The file as an older version left it: the five tables, a measurement, no index.
    {
        SqliteDatabase old(AppHome::documentFilePath(QStringLiteral("quenvar3.1.1.sqlite")));
        ASSERT_TRUE(old.open());
        for (const StoreSchema::Table& table : StoreSchema::tables()) {
            if (table.name != QLatin1String("SaveStep"))
                ASSERT_TRUE(old.executeUpdate(StoreSchema::createStatement(table)));
        }
        ASSERT_TRUE(old.executeUpdate(
            QStringLiteral("INSERT INTO Data(userid, date, weight, serverID) VALUES ('1', '2015-06-01 08:00:00', '60.0', '0')")));
        ASSERT_TRUE(old.executeUpdate(QStringLiteral("INSERT INTO Friend(user_id, user_name) VALUES ('7', 'before')")));
    }
    restartApp();
    const QString dataSql = createSql(QStringLiteral("Data"));
    QuenvarDB().createDataBase();

    EXPECT_EQ(indexes(), kIndexes);
    EXPECT_TRUE(tableNames().contains(QStringLiteral("SaveStep")));
    EXPECT_EQ(createSql(QStringLiteral("Data")), dataSql);
    EXPECT_EQ(column(QStringLiteral("Data"), QStringLiteral("weight")), QStringList{"60.0"});
    // The stored measurement is found through it, and so is the stored friend.
    EXPECT_EQ(DBData().saveUserData({{"userid", "1"}, {"date", "2015-06-01 08:00:00"}}, "1"), 0);
    EXPECT_EQ(rowCount(QStringLiteral("Data")), 1);
    DBFriend().saveFriendInfo({{"user_id", qint64(7)}, {"user_name", "renamed"}});
    EXPECT_EQ(column(QStringLiteral("Friend"), QStringLiteral("user_name")), QStringList{"renamed"});
}

TEST(QuenvarDBSchemaTest, SecondStartLeavesTablesAndRowsAsTheyAre)
{
    QuenvarDB().createDataBase();
    db().executeUpdate(QStringLiteral("INSERT INTO User(nick_name) VALUES ('anna')"));
    const QString userSql = createSql(QStringLiteral("User"));

    restartApp();
    EXPECT_EQ(QuenvarDBManager::defaultDBManager()->initializeDBWithName(QStringLiteral("quenvar3.1.1.sqlite")), 1);
    QuenvarDB().createDataBase();

    EXPECT_EQ(createSql(QStringLiteral("User")), userSql);
    EXPECT_EQ(column(QStringLiteral("User"), QStringLiteral("nick_name")), QStringList{"anna"});
}

TEST(QuenvarDBSchemaTest, OnlyTheMissingTableIsCreated)
{
    QuenvarDB().createDataBase();
    db().executeUpdate(QStringLiteral("DROP TABLE Circle"));
    // A present table keeps whatever shape it has.
    db().executeUpdate(QStringLiteral("DROP TABLE Friend"));
    db().executeUpdate(QStringLiteral("CREATE TABLE Friend (id INTEGER PRIMARY KEY, odd TEXT)"));
    db().executeUpdate(QStringLiteral("INSERT INTO Data(weight) VALUES ('60.0')"));

    restartApp();
    QuenvarDB().createDataBase();

    EXPECT_EQ(tableNames(), (QStringList{"Circle", "Data", "Friend", "HealthExpert", "SaveStep", "User"}));
    EXPECT_EQ(declaredColumns(QStringLiteral("Friend")), (QStringList{"id INTEGER", "odd TEXT"}));
    EXPECT_EQ(declaredColumns(QStringLiteral("Circle")).size(), 10);
    EXPECT_EQ(rowCount(QStringLiteral("Data")), 1);
}

TEST(QuenvarDBSchemaTest, EachHomeGetsItsOwnDatabase)
{
    QuenvarDB().createDataBase();
    db().executeUpdate(QStringLiteral("INSERT INTO User(nick_name) VALUES ('anna')"));
    const QString firstFile = QuenvarDBManager::defaultDBManager()->name();

    QTemporaryDir other;
    AppHome::setPath(other.path());
    QuenvarDB().createDataBase();
    EXPECT_NE(QuenvarDBManager::defaultDBManager()->name(), firstFile);
    EXPECT_EQ(rowCount(QStringLiteral("User")), 0);
    AppHome::setPath(TestEnvironment::homePath());
}

TEST(QuenvarDBSchemaTest, InitializeWithoutNameOpensNothing)
{
    QuenvarDBManager manager;
    const QString opened = manager.name();
    EXPECT_EQ(manager.initializeDBWithName(QString()), -1);
    EXPECT_EQ(manager.name(), opened);
}

TEST(QuenvarDBSchemaTest, DatabaseFileIsPrivateToTheUser)
{
    QuenvarDB().createDataBase();
    const QFile::Permissions permissions = QFileInfo(QuenvarDBManager::defaultDBManager()->name()).permissions();
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
}

} // namespace
