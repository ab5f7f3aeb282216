#include "platform/foundation/AppHome.h"
#include "platform/foundation/UserDefaults.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/PostsCache.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "store/SignOutWipe.h"
#include "support/QtPrinters.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <functional>
#include <vector>

using namespace StoreTestSupport;

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// The database's write-ahead log files come and go with the open database: they count as it.
QStringList documentEntries()
{
    QStringList names = QDir(AppHome::documentsPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("quenvar3.1.1.sqlite-wal"));
    names.removeAll(QStringLiteral("quenvar3.1.1.sqlite-shm"));
    names.sort();
    return names;
}

QStringList settingKeys()
{
    QStringList keys = UserDefaults::standard().allKeys();
    keys.sort();
    return keys;
}

class SignOutWipeTest : public ::testing::Test
{
protected:
    void SetUp() override { QuenvarDB().createDataBase(); }
};

TEST_F(SignOutWipeTest, FreshInstallKeepsOnlyThePushFlagAndTheVersion)
{
    QuenvarUserDefault::ClearAll();
    EXPECT_EQ(settingKeys(), (QStringList{"CFBundleShortVersionString", "DoReceivePush"}));
    EXPECT_FALSE(UserDefaults::standard().boolForKey("DoReceivePush"));
    EXPECT_EQ(UserDefaults::standard().stringForKey("CFBundleShortVersionString"), QuenvarDB::runningAppVersion());
    EXPECT_TRUE(QuenvarUserDefault::NeedToLoad());
}

TEST_F(SignOutWipeTest, EightDocumentEntriesSurvive)
{
    const QStringList kept{"Default_HolidayDic", "MeasurementUploadIdentifiers", "holiday.png", "identifyingCode",
                           "isFirstLoginIn", "moodDiaryDirectory", "quenvar3.1.1.sqlite",
                           "saveThirdPartyLoginInformation"};
    for (const QString& name : kept) {
        if (name == "moodDiaryDirectory")
            touch(AppHome::documentFilePath(name + "/7/entry-2015-06-01"));
        else if (name != "quenvar3.1.1.sqlite")
            touch(AppHome::documentFilePath(name));
    }
    QuenvarUserDefault::SaveMACAdress(QVariantList{QVariantMap{{"mac", "AA:BB"}}});
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "1234"}});
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}});
    PostsCache::shareCache().setDic({{"page", 1}}, "BbsCache_3");
    touch(AppHome::documentFilePath("1/WeightDataDownloadWeek"));
    touch(AppHome::documentFilePath(".hidden"));

    QuenvarUserDefault::ClearAll();

    EXPECT_EQ(documentEntries(), kept);
    EXPECT_TRUE(QFile::exists(AppHome::documentFilePath("moodDiaryDirectory/7/entry-2015-06-01")));
    EXPECT_TRUE(PostsCache::shareCache().dicWithKey("BbsCache_3").isEmpty());
    EXPECT_TRUE(QuenvarUserDefault::GetMACAdress().isEmpty());
    EXPECT_FALSE(QuenvarUserDefault::passcodeExistsInKeychain());
}

// The sign-in screen wipes on every launch; when the last wipe left nothing, nothing is written:
// no commit to the database and no new preferences file.
TEST_F(SignOutWipeTest, WipeWithNothingLeftWritesNothing)
{
    DBUser().saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
    DBData().saveUserData({{"userid", "1"}, {"date", "2015-06-01 08:00:00"}, {"serverID", "0"}}, "1");
    UserDefaults::standard().setObject("blue", "globalThemeColor");
    UserDefaults::standard().setObject("x", "allowedDevice");
    UserDefaults::standard().synchronize();
    QuenvarUserDefault::ClearAll();

    auto fileState = [](const QString& path) {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return QString();
        return QStringLiteral("%1/%2/%3").arg(info.st_ino).arg(info.st_size).arg(info.st_mtim.tv_nsec);
    };
    AppHome::setPath(AppHome::path());  // the next launch
    EXPECT_EQ(rowCount("Data"), 1);
    const QString log = AppHome::documentFilePath("quenvar3.1.1.sqlite-wal");
    const QString preferences = AppHome::filePath("preferences.ini");
    const QString logBefore = fileState(log);
    const QString preferencesBefore = fileState(preferences);
    ASSERT_FALSE(logBefore.isEmpty());
    ASSERT_FALSE(preferencesBefore.isEmpty());

    QuenvarUserDefault::ClearAll();

    EXPECT_EQ(fileState(log), logBefore);
    EXPECT_EQ(fileState(preferences), preferencesBefore);
    EXPECT_EQ(column("Data", "userid"), QStringList{"0"});
    EXPECT_EQ(UserDefaults::standard().stringForKey("globalThemeColor"), "blue");

    // Anything left is still wiped.
    db().executeUpdate("INSERT INTO Friend(user_id) VALUES ('1')");
    QuenvarUserDefault::ClearAll();
    EXPECT_EQ(rowCount("Friend"), 0);
    EXPECT_NE(fileState(log), logBefore);
}

TEST_F(SignOutWipeTest, MoodDiaryLosesOnlyItsIndexFiles)
{
    const QString diary = AppHome::documentFilePath("moodDiaryDirectory");
    for (const char* file : {"3/currentUserAllDiries", "3/uploadedFilePath", "3/unUploadedFilePath", "3/.parsed",
                             "3/2015-06-01", "4/deeper/uploadedFilePath", "4/deeper/note"})
        touch(diary + "/" + file);

    QuenvarUserDefault::ClearAll();

    EXPECT_FALSE(QFile::exists(diary + "/3/currentUserAllDiries"));
    EXPECT_FALSE(QFile::exists(diary + "/3/uploadedFilePath"));
    EXPECT_FALSE(QFile::exists(diary + "/3/.parsed")) << "it holds the merged list's entries too";
    EXPECT_FALSE(QFile::exists(diary + "/4/deeper/uploadedFilePath"));
    EXPECT_TRUE(QFile::exists(diary + "/3/unUploadedFilePath"));
    EXPECT_TRUE(QFile::exists(diary + "/3/2015-06-01"));
    EXPECT_TRUE(QFile::exists(diary + "/4/deeper/note"));
}

TEST_F(SignOutWipeTest, TenSettingsSurvive)
{
    UserDefaults& d = UserDefaults::standard();
    const QVariantMap kept{{"DefaultShowEmail", "me@example.com"}, {"DefaultSession", "abc"},
                           {"globalThemeColor", "blue"}, {"weightingVoiceNormalTypeWeightIncrease", "up"},
                           {"weightingVoiceNormalTypeWeightDecrease", "down"},
                           {"weightingVoiceNormalTypeWeightUnchange", "same"}, {"weightingVoiceBabyType", "baby"}};
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
        d.setObject(it.value(), it.key());
    d.setObject(2, "heatQuantityUnit");  // a number is kept as its text
    d.setBool(true, "DoReceivePush");
    d.setInteger(3, "startViewControllerIndex");
    for (const char* gone : {"allowedDevice", "HaveGetTheLastMeasurement", "chartDataProcessDone5", "appLoadMore"})
        d.setObject("x", gone);
    d.synchronize();

    QuenvarUserDefault::ClearAll();

    QStringList expected = kept.keys();
    expected << "heatQuantityUnit" << "DoReceivePush" << "startViewControllerIndex" << "CFBundleShortVersionString";
    expected.sort();
    EXPECT_EQ(settingKeys(), expected);
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
        EXPECT_EQ(d.stringForKey(it.key()), it.value().toString());
    EXPECT_EQ(d.stringForKey("heatQuantityUnit"), "2");
    EXPECT_TRUE(d.boolForKey("DoReceivePush"));
    EXPECT_EQ(d.integerForKey("startViewControllerIndex"), 3);
}

TEST_F(SignOutWipeTest, TablesEmptyAndIdsStartAgain)
{
    DBUser().saveUserInfo({{"nick_name", "a"}, {"serverID", "5"}}, 1);
    DBUser().saveUserInfo({{"nick_name", "b"}, {"serverID", "6"}}, 1);
    db().executeUpdate("INSERT INTO Friend(user_id) VALUES ('1')");
    db().executeUpdate("INSERT INTO Circle(club_id) VALUES ('1')");
    db().executeUpdate("INSERT INTO HealthExpert(user_id) VALUES ('1')");
    DBData().saveUserData({{"userid", "2"}, {"date", "2015-06-01 08:00:00"}, {"serverID", "31"}}, "2");

    QuenvarUserDefault::ClearAll();

    for (const char* table : {"User", "Data", "Friend", "Circle", "HealthExpert", "sqlite_sequence"})
        EXPECT_EQ(rowCount(table), 0) << table;
    DBUser().saveUserInfo({{"nick_name", "owner"}, {"serverID", "9"}, {"account_name", "owner"}}, 0);
    EXPECT_EQ(column("User", "id"), QStringList{"1"});
    for (const char* table : {"Friend", "Circle", "HealthExpert", "Data"}) {
        db().executeUpdate(QString("INSERT INTO %1 DEFAULT VALUES").arg(table));
        EXPECT_EQ(db().lastInsertRowId(), 1) << table;
    }
}

TEST_F(SignOutWipeTest, MeasurementsNeverUploadedWaitForTheirPerson)
{
    DBUser().saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
    DBUser().saveUserInfo({{"nick_name", "kid"}, {"serverID", "200"}}, 1);
    auto measure = [](const QString& userId, const QString& serverUser, const QString& date, const QString& serverId) {
        DBData().saveUserData({{"userid", userId}, {"user_serverID", serverUser}, {"date", date},
                               {"weight", "60.0"}, {"serverID", serverId}},
                              userId);
    };
    measure("1", "100", "2015-06-01 08:00:00", "0");
    measure("1", "100", "2015-06-02 08:00:00", "55");
    measure("2", "200", "2015-06-03 08:00:00", "0");

    QuenvarUserDefault::ClearAll();

    // Kept, but nobody's until their person is back: another account uploads none of them.
    EXPECT_EQ(rowCount("Data"), 2);
    EXPECT_EQ(column("Data", "userid"), (QStringList{"0", "0"}));
    EXPECT_TRUE(DBData().WantToUpdateData().empty());
    DBUser().saveUserInfo({{"account_name", "stranger"}, {"serverID", "300"}}, 0);
    EXPECT_TRUE(DBData().findTheLastData("1", 1).isEmpty());
    EXPECT_TRUE(DBData().WantToUpdateData().empty());

    // The same account signs in again: the family member comes back with a new local id.
    QuenvarUserDefault::ClearAll();
    DBUser().saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
    DBUser().saveUserInfo({{"nick_name", "kid"}, {"serverID", "200"}}, 1);
    EXPECT_EQ(DBData().findTheLastData("1", 1).value("date"), QVariant("2015-06-01 08:00:00"));
    EXPECT_EQ(DBData().findTheLastData("2", 1).value("date"), QVariant("2015-06-03 08:00:00"));
    EXPECT_EQ(DBData().WantToUpdateData().size(), 2u);
}

// One saver of a whole family finds no measurement kept when it saves the first member, then one
// is kept (by the measurement store or by any other statement) before the next member comes back:
// that member takes it.
TEST_F(SignOutWipeTest, AMeasurementKeptWhileAFamilyIsSavedFindsItsPerson)
{
    struct Case {
        const char* what;
        std::function<void()> keep;
    };
    const std::vector<Case> cases{
        {"kept through the measurement store",
         [] {
             DBData().saveUserData({{"userid", "0"}, {"user_serverID", "200"}, {"date", "2015-06-03 08:00:00"},
                                    {"weight", "60.0"}, {"serverID", "0"}},
                                   "0");
         }},
        {"kept by another statement",
         [] {
             ASSERT_TRUE(db().executeUpdate("INSERT INTO Data(userid, user_serverID, date, weight, serverID) "
                                            "VALUES ('0', '200', '2015-06-03 08:00:00', '60.0', '0')"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuenvarUserDefault::ClearAll();
        ASSERT_TRUE(db().executeUpdate("DELETE FROM Data"));
        DBUser family;
        family.saveUserInfo({{"account_name", "owner"}, {"serverID", "100"}}, 0);
        family.saveUserInfo({{"nick_name", "mum"}, {"serverID", "150"}}, 1);
        c.keep();
        ASSERT_EQ(column("Data", "userid"), QStringList{"0"});
        family.saveUserInfo({{"nick_name", "kid"}, {"serverID", "200"}}, 1);
        EXPECT_EQ(column("Data", "userid"), QStringList{"3"});
        EXPECT_EQ(DBData().findTheLastData("3", 1).value("date"), QVariant("2015-06-03 08:00:00"));
    }
}

} // namespace
