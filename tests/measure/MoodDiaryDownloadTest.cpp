// The one-time mood-diary download of the measuring screen: flags per user, the files it writes
// and whose they are when the current user changes while the reply is on its way.
#include "HouseholdFixture.h"

#include "api/ReplyEnvelope.h"
#include "diary/rules/MoodDiaryManager.h"
#include "diary/rules/MoodDiarySyncFlags.h"
#include "measure/MoodDiaryDownload.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/UserDefaults.h"
#include "store/PropertyListFolder.h"

#include <QSettings>

namespace {
const QString listPath = QStringLiteral("/api/v5/diaries/list.json");

QVariantMap entry(const QString& createdAt, int id)
{
    return {{"diary_id", id}, {"mood_type", "3"}, {"weather_type", "2"}, {"content", "好"}, {"local_created_at", createdAt}};
}

QStringList createdAt(const QVariantList& sections)
{
    QStringList out;
    for (const QVariant& section : sections) {
        QStringList day;
        for (const QVariant& e : section.toList())
            day << e.toMap().value("local_created_at").toString().mid(5, 11);
        out << day.join(QLatin1Char(','));
    }
    return out;
}
} // namespace

class MoodDiaryDownloadTest : public HouseholdTest
{
protected:
    bool done(const QString& uid)
    {
        return waitFor([&] {
            return !UserDefaults::standard().boolForKey(MoodDiarySyncFlags::downloadingKey(uid))
                   && !UserDefaults::standard().boolForKey(MoodDiarySyncFlags::savingKey(uid));
        });
    }
};

TEST_F(MoodDiaryDownloadTest, SavedForTheUserItWasAskedForEvenAfterTheCurrentUserChanged)
{
    server->on("PUT", listPath,
               ScriptedReply::envelope(20000, QVariantMap{{"diaries", QVariantList{entry("2015-05-03 21:10:00", 7),
                                                                                   entry("2015-05-03 08:00:00", 6),
                                                                                   entry("2015-05-01 09:00:00", 5)}}})
                   .after(200));
    MoodDiaryDownload::start("42", {});
    EXPECT_TRUE(UserDefaults::standard().boolForKey(MoodDiarySyncFlags::downloadingKey("42")));
    EXPECT_FALSE(MoodDiaryDownload::needed("42"));
    makeCurrent("2");  // the family member, server id 43, while the reply is on its way
    ASSERT_TRUE(server->waitForRequests(1));
    EXPECT_EQ(server->lastRequest().field("user_id"), QStringLiteral("42"));
    ASSERT_TRUE(done("42"));

    EXPECT_TRUE(UserDefaults::standard().boolForKey(MoodDiarySyncFlags::hasSavedKey("42")));
    EXPECT_FALSE(UserDefaults::standard().boolForKey(MoodDiarySyncFlags::hasSavedKey("43")));
    EXPECT_EQ(createdAt(MoodDiaryManager("42").getCurrentAllDiaries()),
              (QStringList{"05-03 21:10,05-03 08:00", "05-01 09:00"}));
    EXPECT_TRUE(MoodDiaryManager("43").getCurrentAllDiaries().isEmpty());
    EXPECT_TRUE(MoodDiaryDownload::needed("43"));
    EXPECT_FALSE(MoodDiaryDownload::needed("42"));
}

TEST_F(MoodDiaryDownloadTest, EntriesNotUploadedYetAreMergedNewestFirst)
{
    const MoodDiaryManager diaries("42");
    PropertyListFolder(diaries.createUserMoodDiaryDirectory())
        .save("unUploadedFilePath", QVariant(QVariantList{QVariant(QVariantList{entry("2015-05-02 10:00:00", 0)})}));
    ASSERT_TRUE(diaries.saveAllMoodDiaries({entry("2015-05-03 08:00:00", 6), entry("2015-05-01 09:00:00", 5)}));
    EXPECT_EQ(createdAt(diaries.getHasUploadedDiaries()), (QStringList{"05-03 08:00", "05-01 09:00"}));
    EXPECT_EQ(createdAt(diaries.getCurrentAllDiaries()), (QStringList{"05-03 08:00", "05-02 10:00", "05-01 09:00"}));
}

TEST_F(MoodDiaryDownloadTest, NothingToSaveOrAFailureLeavesTheUserToTryAgain)
{
    struct Case { const char* name; ScriptedReply reply; };
    const Case cases[] = {
        {"no entries", ScriptedReply::envelope(20000, QVariantMap{{"diaries", QVariantList{}}})},
        {"server refusal", ScriptedReply::envelope(50000, QVariant(), QStringLiteral("出错了"))},
        {"broken reply", ScriptedReply::raw(500, "text/html", "<html>")},
    };
    int requests = 0;
    for (const Case& c : cases) {
        server->on("PUT", listPath, c.reply);
        MoodDiaryDownload::start("42", {});
        ASSERT_TRUE(server->waitForRequests(++requests)) << c.name;
        ASSERT_TRUE(done("42")) << c.name;
        EXPECT_TRUE(MoodDiaryDownload::needed("42")) << c.name;
    }
}

TEST_F(MoodDiaryDownloadTest, TakenOverSessionSignsOutAndOfflineAsksNothing)
{
    int kicked = 0;
    server->on("PUT", listPath, ScriptedReply::envelope(40001, QVariant(), SessionKickedMessage));
    MoodDiaryDownload::start("42", [&] { ++kicked; });
    ASSERT_TRUE(server->waitForRequests(1));
    ASSERT_TRUE(waitFor([&] { return kicked == 1; }));

    setOffline();
    MoodDiaryDownload::start("42", [&] { ++kicked; });
    settle();
    EXPECT_EQ(server->requests().size(), 1);
    EXPECT_TRUE(MoodDiaryDownload::needed("42"));
}

// A quit while the diaries are being written waits for the write and records its outcome, with
// no run loop left to do it later: otherwise the "saving" flag stays set and the diaries are
// never asked for again.
TEST_F(MoodDiaryDownloadTest, AQuitDuringTheSaveStillRecordsItsOutcome)
{
    QVariantList many;
    for (int i = 0; i < 400; ++i)
        many.append(entry(QDateTime(QDate(2015, 5, 1), QTime(8, 0)).addSecs(3600 * i).toString("yyyy-MM-dd HH:mm:ss"), i + 1));
    server->on("PUT", listPath, ScriptedReply::envelope(20000, QVariantMap{{"diaries", many}}));
    MoodDiaryDownload::start("42", {});
    ASSERT_TRUE(waitFor([] { return UserDefaults::standard().boolForKey(MoodDiarySyncFlags::savingKey("42")); }));

    MoodDiaryDownload::finishSaving();  // from here on no event is handled, as after the run loop ended
    EXPECT_FALSE(UserDefaults::standard().boolForKey(MoodDiarySyncFlags::savingKey("42")));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(MoodDiarySyncFlags::hasSavedKey("42")));
    EXPECT_FALSE(MoodDiaryManager("42").getHasUploadedDiaries().isEmpty());
}

// A run that quit while the reply was on its way, or was killed while saving, leaves its flags in
// the preferences. The next launch drops them, so those users' diaries are asked for again, and
// its quit writes the file without them; a user whose diaries were saved stays saved, and other
// settings stay.
TEST_F(MoodDiaryDownloadTest, TheLaunchForgetsDownloadsAndSavesAnEarlierRunLeftUnfinished)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setBool(true, MoodDiarySyncFlags::downloadingKey("42"));
    defaults.setBool(true, MoodDiarySyncFlags::savingKey("43"));
    defaults.setBool(true, MoodDiarySyncFlags::hasSavedKey("44"));
    defaults.setObject(QStringLiteral("kcal"), QStringLiteral("heatQuantityUnit"));
    defaults.synchronize();
    ASSERT_FALSE(MoodDiaryDownload::needed("42"));
    ASSERT_FALSE(MoodDiaryDownload::needed("43"));

    MoodDiaryDownload::forgetUnfinished();

    EXPECT_TRUE(MoodDiaryDownload::needed("42"));
    EXPECT_TRUE(MoodDiaryDownload::needed("43"));
    EXPECT_FALSE(MoodDiaryDownload::needed("44"));
    // What the quit does.
    ASSERT_TRUE(defaults.keepNow());
    const QSettings onDisk(AppHome::filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat);
    EXPECT_FALSE(onDisk.contains(MoodDiarySyncFlags::downloadingKey("42")));
    EXPECT_FALSE(onDisk.contains(MoodDiarySyncFlags::savingKey("43")));
    EXPECT_TRUE(onDisk.value(MoodDiarySyncFlags::hasSavedKey("44")).toBool());
    EXPECT_EQ(onDisk.value(QStringLiteral("heatQuantityUnit")).toString(), QStringLiteral("kcal"));
}
