#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UnreadableFile.h"
#include "platform/foundation/UserDefaults.h"
#include "store/PasscodeRecord.h"
#include "store/QuenvarUserDefault.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace U = QuenvarUserDefault;

namespace {

QByteArray fileBytes(const QString& name)
{
    QFile file(AppHome::documentFilePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PropertyListStoreTest, EmptyAndDeletedFiles)
{
    EXPECT_TRUE(U::saveArrayToLoc("NoticeList", QVariantList{}));
    EXPECT_TRUE(QFile::exists(AppHome::documentFilePath("NoticeList")));
    EXPECT_TRUE(U::getNoticeList().isEmpty());
    EXPECT_TRUE(U::saveDictionaryToLoc("ExperiencerUser", QVariantMap{}));
    EXPECT_FALSE(U::IsExperienceInfo());

    EXPECT_TRUE(U::saveDictionaryToLoc("neverWritten", std::nullopt));
    EXPECT_FALSE(QFile::exists(AppHome::documentFilePath("neverWritten")));

    // The other root type reads as nothing.
    U::saveArrayToLoc("currentUser", QVariantList{"x"});
    EXPECT_TRUE(U::GetCurrentUser().isEmpty());
}

// Files are parsed again only when they change; every change, by this store or from outside,
// shows at the next read.
TEST(PropertyListStoreTest, ReadsFollowEveryChangeOfTheFile)
{
    const QString path = AppHome::documentFilePath("currentUser");
    const auto user = [](const char* name) { return QVariantMap{{"user_name", QString::fromLatin1(name)}}; };
    U::SaveCurrentUser(user("alice"));
    EXPECT_EQ(U::GetCurrentUser(), user("alice"));
    QVariantMap changedCopy = U::GetCurrentUser();
    changedCopy.insert("user_name", "mallory");
    EXPECT_EQ(U::GetCurrentUser(), user("alice")) << "a caller's copy is its own";

    U::SaveCurrentUser(user("bobby"));
    EXPECT_EQ(U::GetCurrentUser(), user("bobby"));

    // Another writer replacing the file with a list of the same size.
    ASSERT_TRUE(PropertyList::write(path, user("carol")));
    EXPECT_EQ(U::GetCurrentUser(), user("carol"));

    // Another writer rewriting the file in place.
    const QByteArray dave = [&] {
        PropertyList::write(path, user("dave-the-second"));
        return fileBytes("currentUser");
    }();
    ASSERT_TRUE(PropertyList::write(path, user("erin")));
    EXPECT_EQ(U::GetCurrentUser(), user("erin"));
    {
        QFile inPlace(path);
        ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite | QIODevice::Truncate));
        inPlace.write(dave);
    }
    EXPECT_EQ(U::GetCurrentUser(), user("dave-the-second"));

    QFile::remove(path);
    EXPECT_TRUE(U::GetCurrentUser().isEmpty());
}

TEST(PropertyListStoreTest, ValueAPropertyListCannotHoldKeepsTheOldFile)
{
    U::SaveCurrentUser(QVariantMap{{"id", "1"}});
    EXPECT_FALSE(U::saveDictionaryToLoc("currentUser", QVariantMap{{"id", "2"}, {"gender", NullMarker::value()}}));
    EXPECT_EQ(U::GetCurrentUser().value("id"), QVariant("1"));
}

TEST(PropertyListStoreTest, CurrentUserTwinsAndItsState)
{
    U::SaveCurrentUserInfo(QVariantMap{{"id", "2"}, {"usertype", "1"}, {"birthday", "1990-01-01"},
                                       {"password", "typed at sign-in"}, {"terminal_user_session_key", "k"}});
    EXPECT_EQ(U::GetCurrentUser(), U::GetCurrentUserInfo());
    EXPECT_EQ(U::GetCurrentUser().value("password"), QVariant(""));
    EXPECT_FALSE(fileBytes("currentUser").contains("typed at sign-in"));
    EXPECT_EQ(U::getusertype(), "1");
    EXPECT_FALSE(U::NeedToGetUserInfo());
    // Holds a session key: private to the user.
    const QFile::Permissions p = QFileInfo(AppHome::documentFilePath("currentUser")).permissions();
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::ReadOther));

    U::SaveCurrentUser(std::nullopt);
    EXPECT_TRUE(U::getusertype().isNull());
}

// Read ahead of the start on another thread, a damaged account file is left where it is: the
// start finds it, sets it aside and tells of it (and takes the account back from the store).
TEST(PropertyListStoreTest, APeekLeavesADamagedAccountFileForTheStart)
{
    U::SaveCurrentUser(QVariantMap{{"id", "2"}, {"terminal_user_session_key", "k"}});
    EXPECT_EQ(U::PeekCurrentUser().value("id"), QVariant("2"));

    const QString path = AppHome::documentFilePath("currentUser");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write("<plist><dict><key>id</key>"), 26);
    file.close();
    EXPECT_TRUE(U::PeekCurrentUser().isEmpty());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(UnreadableFile::movedByThisProcess().contains(path));

    EXPECT_TRUE(U::GetCurrentUser().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(UnreadableFile::movedByThisProcess().contains(path));
}

TEST(PropertyListStoreTest, WhoIsSignedIn)
{
    struct Case {
        std::optional<QVariantMap> currentUser;
        bool needToLoad;
        bool needToGetUserInfo;
    };
    const std::vector<Case> cases{
        {std::nullopt, true, true},
        {QVariantMap{{"id", "0"}, {"birthday", "1990-01-01"}}, true, false},
        {QVariantMap{{"nick_name", "a"}}, true, true},
        {QVariantMap{{"id", "1"}, {"birthday", "0"}}, false, true},
        {QVariantMap{{"id", "1"}, {"birthday", ""}}, false, true},
        {QVariantMap{{"id", "1"}, {"birthday", "1990-01-01"}}, false, false},
    };
    for (const Case& c : cases) {
        U::SaveCurrentUser(c.currentUser);
        EXPECT_EQ(U::NeedToLoad(), c.needToLoad);
        EXPECT_EQ(U::NeedToGetUserInfo(), c.needToGetUserInfo);
    }
}

TEST(PropertyListStoreTest, VisitorEndsWithItsData)
{
    U::SaveVistorUser(QVariantMap{{"nick_name", "guest"}});
    U::SaveVistorData(QVariantMap{{"weight", "60.0"}});
    EXPECT_TRUE(U::IsVistorInfo());
    U::SaveVistorUser(std::nullopt);
    EXPECT_FALSE(U::IsVistorInfo());
    EXPECT_TRUE(U::GetVistorData().isEmpty());
    EXPECT_FALSE(QFile::exists(AppHome::documentFilePath("VistorUserData")));
}

TEST(PropertyListStoreTest, PasscodeIsKeptAsASaltedHash)
{
    EXPECT_TRUE(U::GetServerInfo().isEmpty());
    EXPECT_FALSE(U::passcodeExistsInKeychain());
    EXPECT_FALSE(PasscodeRecord::matchesStoredPasscode("1234"));

    U::SaveServerInfo(QVariantMap{{"password", ""}});
    EXPECT_FALSE(U::passcodeExistsInKeychain());

    U::SaveServerInfo(QVariantMap{{"password", "1234"}});
    EXPECT_TRUE(U::passcodeExistsInKeychain());
    EXPECT_FALSE(fileBytes("serverInfo").contains("1234"));
    EXPECT_TRUE(PasscodeRecord::matchesStoredPasscode("1234"));
    EXPECT_FALSE(PasscodeRecord::matchesStoredPasscode("4321"));
    EXPECT_FALSE(PasscodeRecord::matchesStoredPasscode(""));

    // A record read back and saved again still opens with the same passcode.
    Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(9, 0)));
    const QVariantMap stamped = U::SetServerInfo_UploadData();
    EXPECT_EQ(stamped.value("UploadDataTime"), QVariant("2015-06-01"));
    U::SaveServerInfo(stamped);
    EXPECT_TRUE(PasscodeRecord::matchesStoredPasscode("1234"));

    // The salt differs every time.
    EXPECT_NE(PasscodeRecord::hash("1234"), PasscodeRecord::hash("1234"));
    EXPECT_FALSE(PasscodeRecord::matches("1234", "1234"));

    U::SaveServerInfo(std::nullopt);
    EXPECT_FALSE(U::passcodeExistsInKeychain());
    EXPECT_TRUE(U::SetServerInfo_ClearData().isEmpty());
}

TEST(PropertyListStoreTest, RecordsComeBackAsStored)
{
    const QVariantList scales{QVariantMap{{"mac", "AA:BB:CC:DD:EE:FF"}, {"created_at", "2015-06-01 08:00:00"},
                                          {"scale_type", "3"}, {"actual_scale_type", "3"}, {"demo", ""}}};
    U::SaveMACAdress(scales);
    EXPECT_EQ(U::GetMACAdress(), scales);
    U::SaveLocalHistoryDataPlace(QVariantMap{{"place", "here"}});
    EXPECT_EQ(U::GetLocalHistoryDataPlace(), (QVariantMap{{"place", "here"}}));
    U::SaveBUser(QVariantList{QVariantMap{{"serverID", "5"}, {"password", "x"}}});
    EXPECT_FALSE(U::NeedToGetB());
    EXPECT_EQ(U::GetBUser().first().toMap().value("password"), QVariant(""));
    U::ClearBUser();
    EXPECT_TRUE(U::NeedToGetB());
    EXPECT_TRUE(U::IsFirstChart());
}

TEST(PropertyListStoreTest, Utilities)
{
    const std::vector<std::pair<QString, bool>> numbers{
        {"13800000000", true}, {"1abcdefghij", true}, {"03800000000", false}, {"138000000000", false}, {"", false}};
    for (const auto& [text, mobile] : numbers)
        EXPECT_EQ(U::isMobileNumber(text), mobile) << text.toStdString();

    EXPECT_EQ(U::hexStringFromString("A张"), "41e5bca0");

    Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(9, 30, 5)));
    EXPECT_EQ(U::GetCurrentTime(), "2015-06-01 09:30:05");
    EXPECT_EQ(U::GetCurrentDate(), "2015-06-01");
    U::saveFlashFlag();
    EXPECT_EQ(UserDefaults::standard().stringForKey("currentDayHasUploadedMeasurementDate"), "2015-06-01");

    U::SaveBLEState(true);
    EXPECT_TRUE(U::GetBLEState());

    QFile jpeg(AppHome::documentFilePath("head.jpg"));
    ASSERT_TRUE(jpeg.open(QIODevice::WriteOnly));
    jpeg.write(QByteArray("\xFF\xD8\xFF\xE0", 4));
    jpeg.close();
    EXPECT_TRUE(U::isNeedRotate("head.jpg"));
    EXPECT_TRUE(U::isNeedRotate("http://example.com/a.jpg"));
    EXPECT_FALSE(U::isNeedRotate("missing.jpg"));
    EXPECT_FALSE(U::isNeedRotate("head.png"));
    EXPECT_FALSE(U::isNeedRotate("../Documents/head.jpg"));
}

} // namespace
