// Fetching the current user's newest measurement: the stored row, the rank, the later uploaded
// rows that go, the marks, and the failures.
#include "HouseholdFixture.h"

#include "api/ReplyEnvelope.h"
#include "body/CommonHelpBody.h"
#include "measure/LatestMeasurementDownload.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/NumberText.h"
#include "measure/WeighingState.h"
#include "platform/foundation/UserDefaults.h"
#include "store/StoreSchema.h"
#include "store/ChartSeriesCache.h"
#include "support/DiskWaitLog.h"

#include <algorithm>

namespace {

const QString downloadPath = QStringLiteral("/api/v5/measurements.json");

QVariantMap newest(const QVariant& weight = "60.00")
{
    return {{"weight", weight}, {"bodyfat", "20.04"}, {"bmi", "21.96"}, {"water", "55.0"}, {"weight_unit", "kg"},
            {"subfat", "15.0"}, {"visfat", "7"}, {"bmr", "140.0"}, {"bodyage", "30"}, {"muscle", "40.0"},
            {"bone", "25.0"}, {"local_updated_at", "2015-03-02 08:15:00"}, {"data_id", "9001"},
            {"user_id", "42"}, {"score", "1.0"}, {"height", "175"}, {"gender", "1"}, {"birthday", "1985-02-03"},
            {"category_type", "0"}, {"scale_type", "4"}, {"waistline", "80"}, {"hip", "92"},
            {"resistance", "502.6"}, {"second_resistance", "455"}, {"sinew", "46.0"}, {"protein", "18.0"},
            {"body_shape", "5"}, {"fat_free_weight", "48.0"}};
}

ScriptedReply replyWith(const QVariant& m, const QVariant& left = 45, const QVariant& total = 60)
{
    return ScriptedReply::envelope(20000, QVariantMap{{"measurements", m}, {"left_nums", left}, {"total_nums", total}});
}

QVariantMap localRow(const QString& date, const QString& serverId)
{
    return {{"userid", "1"}, {"weight", "61.0"}, {"date", date}, {"serverID", serverId}, {"user_serverID", "42"}};
}

} // namespace

class LatestMeasurementDownloadTest : public HouseholdTest
{
protected:
    void SetUp() override
    {
        HouseholdTest::SetUp();
        // The week series needs a folder of the current user with a series in it.
        QuenvarUserDefault::SaveMeasurementForDownload_week(
            QVariantList{QVariantMap{{"weight", "61"}, {"bmi", "22"}, {"bodyfat", "20"}, {"date", "2015-02-27"}}}, 1);
        WeighingState::lastFetchedServerID() = QStringLiteral("0");
        screen.showRanking = [this](const RankingText& text) { shown.append(text); };
        screen.redrawFromStored = [this](const QString& id) { redrawn.append(id); };
        screen.setScaleType = [this](const QString& type) { scaleType = type; };
        screen.sessionKicked = [this] { ++kicked; };
    }

    void fetch(int requests)
    {
        LatestMeasurementDownload::TheLastDataFromServer(screen);
        EXPECT_TRUE(UserDefaults::standard().boolForKey(LatestMeasurementDownload::gettingKey()));
        ASSERT_TRUE(server->waitForRequests(requests));
        ASSERT_TRUE(waitFor([] { return !UserDefaults::standard().boolForKey(LatestMeasurementDownload::gettingKey()); }));
    }

    QString mark() { return UserDefaults::standard().stringForKey(LatestMeasurementDownload::doneKey()); }

    LatestMeasurementDownload::Screen screen;
    QList<RankingText> shown;
    QStringList redrawn;
    QString scaleType;
    int kicked = 0;
};

TEST_F(LatestMeasurementDownloadTest, NewestMeasurementBecomesOneUploadedRow)
{
    DBData().saveUserData(localRow("2015-03-03 09:00:00", "77"), "1");  // uploaded, later: goes
    DBData().saveUserData(localRow("2015-03-04 09:00:00", "0"), "1");   // unsent: stays
    server->on("GET", downloadPath, replyWith(newest()));
    fetch(1);

    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.field("last"), "1");
    EXPECT_EQ(request.field("user_id"), "42");
    EXPECT_EQ(request.field("terminal_user_session_key"), "session-42");

    const QVariantList rows = dataRows("1");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toMap().value("serverID").toString(), "0");
    const QVariantMap stored = rows.at(1).toMap();
    EXPECT_EQ(stored.value("date").toString(), "2015-03-02 08:15:00");
    EXPECT_EQ(stored.value("serverID").toString(), "9001");
    EXPECT_EQ(stored.value("weight").toString(), "60.0");
    EXPECT_EQ(stored.value("bodyfat").toString(), "20.0");
    EXPECT_EQ(stored.value("resistance").toString(), "502");
    EXPECT_EQ(stored.value("score").toString(), NumberText::oneDecimal(CommonHelp::getScore(60, 175, 1, 20.04f)))
        << "the measurement's own score, not the server's";

    EXPECT_EQ(user("1").value("rank").toString(), "75.0");
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("rank").toString(), "75.0");
    EXPECT_TRUE(waitFor([this] { return mark() == "42"; })) << "once the row is on the disk";
    EXPECT_EQ(WeighingState::lastFetchedServerID(), "42");
    EXPECT_EQ(scaleType, "4");
    EXPECT_EQ(redrawn, QStringList{"1"});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), (RankingText{75.0, 30, 20.04, RankingText::Ranking}));
    const QVariantList week = QuenvarUserDefault::GetWeightDataDownloaded_week();
    EXPECT_TRUE(std::any_of(week.begin(), week.end(),
                            [](const QVariant& p) { return p.toMap().value("date") == "2015-03-02"; }));
}

TEST_F(LatestMeasurementDownloadTest, WeightTextAndTwoFetchesOfOneMeasurement)
{
    server->on("GET", downloadPath, replyWith(newest("60.25")));
    fetch(1);
    WeighingState::lastFetchedServerID() = QStringLiteral("0");
    fetch(2);
    const QVariantList rows = dataRows("1");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().toMap().value("weight").toString(), "60.25");
}

TEST_F(LatestMeasurementDownloadTest, BabysMeasurementKeepsTheBabysUsertype)
{
    makeCurrent("3");
    QVariantMap baby = newest();
    baby.insert("category_type", "1");
    baby.insert("user_id", "44");
    server->on("GET", downloadPath, replyWith(baby));
    fetch(1);
    EXPECT_EQ(dataRows("3").value(0).toMap().value("usertype").toString(), "3");
}

TEST_F(LatestMeasurementDownloadTest, NoMeasurementOrFailureSetsNoMark)
{
    server->on("GET", downloadPath, replyWith(QVariant::fromValue(nullptr)));
    fetch(1);
    EXPECT_TRUE(mark().isEmpty());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), (RankingText{0, 100, 100, RankingText::Ranking}));

    WeighingState::lastFetchedServerID() = QStringLiteral("42");
    shown.clear();
    server->on("GET", downloadPath, ScriptedReply::raw(500, "text/html", "down"));
    fetch(2);
    EXPECT_TRUE(mark().isEmpty());
    EXPECT_EQ(WeighingState::lastFetchedServerID(), "0");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), (RankingText{0, 30, 0, RankingText::NetworkFailure}));

    server->on("GET", downloadPath, ScriptedReply::envelope(40001, QVariant(), SessionKickedMessage));
    fetch(3);
    EXPECT_EQ(kicked, 1);
    EXPECT_TRUE(dataRows("1").isEmpty());
}

TEST_F(LatestMeasurementDownloadTest, ANewestDatedCenturiesAgoIsTakenForNoneAndDropsNothing)
{
    DBData().saveUserData(localRow("2015-03-03 09:00:00", "77"), "1");
    QVariantMap forged = newest();
    forged.insert("local_updated_at", "1013-05-20 08:00:00");
    server->on("GET", downloadPath, replyWith(forged));
    fetch(1);

    // Stored, it would have taken every uploaded row after it along.
    const QVariantList rows = dataRows("1");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().toMap().value("serverID").toString(), "77");
    EXPECT_EQ(user("1").value("rank").toString(), "12.5");
    const QVariantList week = QuenvarUserDefault::GetWeightDataDownloaded_week();
    EXPECT_EQ(week.size(), QDate(2015, 2, 27).daysTo(Clock::today()) + 1) << "as stored in the set-up, filled to today";
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), (RankingText{0, 100, 100, RankingText::Ranking})) << "as without a measurement";
}

TEST_F(LatestMeasurementDownloadTest, ZeroTotalStoresNoRank)
{
    server->on("GET", downloadPath, replyWith(newest(), 0, 0));
    fetch(1);
    EXPECT_EQ(user("1").value("rank").toString(), "12.5");
    EXPECT_EQ(dataRows("1").size(), 1);
}

TEST_F(LatestMeasurementDownloadTest, ClassOperationAsksOncePerUser)
{
    server->on("GET", downloadPath, replyWith(newest()));
    LatestMeasurementDownload::getCurrentUserLastMeasurementData({});
    ASSERT_TRUE(server->waitForRequests(1));
    ASSERT_TRUE(waitFor([] { return !UserDefaults::standard().boolForKey(LatestMeasurementDownload::gettingKey()); }));
    EXPECT_TRUE(waitFor([this] { return mark() == "42"; })) << "once the row is on the disk";
    EXPECT_EQ(user("1").value("rank").toString(), "75.0");
    EXPECT_EQ(dataRows("1").size(), 1);

    LatestMeasurementDownload::getCurrentUserLastMeasurementData({});  // marked: no request
    QuenvarUserDefault::SaveVistorUser(QVariantMap{{"nick_name", "guest"}});
    UserDefaults::standard().removeObjectForKey(LatestMeasurementDownload::doneKey());
    LatestMeasurementDownload::getCurrentUserLastMeasurementData({});  // a visitor: no request
    settle();
    EXPECT_EQ(server->requests().size(), 1);
}

// The flag of a download under way lives only while the app runs: set and cleared, it is written
// to the preferences but never waited for on the disk. A failed answer changes nothing else, so
// neither way of asking makes the flush thread wait for anything, the start's asking included.
TEST_F(LatestMeasurementDownloadTest, AFailedAnswerWaitsForNoDisk)
{
    const struct {
        const char* way;
        std::function<void(LatestMeasurementDownload::Screen)> ask;
    } ways[] = {
        {"the measuring screen's", [](LatestMeasurementDownload::Screen shown) {
             LatestMeasurementDownload::TheLastDataFromServer(std::move(shown));
         }},
        {"the class operation's", [](LatestMeasurementDownload::Screen) {
             LatestMeasurementDownload::getCurrentUserLastMeasurementData({});
         }},
    };
    server->on("GET", downloadPath, ScriptedReply::raw(500, "text/html", "down"));
    int requests = 0;
    for (const auto& way : ways) {
        UserDefaults::standard().keepNow();
        DiskFlush::finish();
        settle();
        const DiskWaitLog log;
        way.ask(screen);
        EXPECT_TRUE(UserDefaults::standard().boolForKey(LatestMeasurementDownload::gettingKey())) << way.way;
        ASSERT_TRUE(server->waitForRequests(++requests)) << way.way;
        ASSERT_TRUE(waitFor([] { return !UserDefaults::standard().boolForKey(LatestMeasurementDownload::gettingKey()); }))
            << way.way;
        DiskFlush::finish();
        settle();
        EXPECT_EQ(DiskWaitLog::pathsOf(DiskWaitLog::take()), QStringList()) << way.way;
        EXPECT_TRUE(mark().isEmpty()) << way.way;
    }
}

// An answer whose newest measurement has a value in no form the phone keeps is a failed answer:
// the phone's rows stay as they were (its newest uploaded one above all), nothing is marked done,
// and the screen says the network failed. Stored, such a measurement stood as the newest with a
// weight of 0.0, a server id "1x" or no date, and an empty date dropped the later uploaded rows.
TEST_F(LatestMeasurementDownloadTest, AMeasurementWithAValueOutOfFormIsAFailedAnswer)
{
    struct Case {
        const char* what;
        const char* key;
        QVariant value;  // invalid: the key left out
    };
    const std::vector<Case> cases{
        {"weight 0", "weight", "0"},
        {"weight in letters", "weight", "abc"},
        {"no weight", "weight", QVariant()},
        {"a weight no scale shows", "weight", "100000"},
        {"server id with letters", "data_id", "1x"},
        {"negative server id", "data_id", "-5"},
        {"no server id", "data_id", QVariant()},
        {"no date", "local_updated_at", QVariant()},
        {"empty date", "local_updated_at", ""},
        {"a day without its time", "local_updated_at", "2015-03-02"},
        {"a hundred kilobyte date", "local_updated_at", QString(100 * 1024, u'2')},
        {"a person named in letters", "user_id", "abc"},
        {"a hundred kilobyte body fat", "bodyfat", QString(100 * 1024, u'1')},
        {"a hundred kilobyte birthday", "birthday", QString(100 * 1024, u'1')},
        {"a body value of two lines", "muscle", "40.0\n41.0"},
    };
    DBData().saveUserData(localRow("2015-03-03 09:00:00", "77"), "1");
    const QVariantList before = dataRows("1");
    int requests = 0;
    for (const Case& c : cases) {
        QVariantMap broken = newest();
        if (c.value.isValid())
            broken.insert(c.key, c.value);
        else
            broken.remove(c.key);
        server->on("GET", downloadPath, replyWith(broken));
        shown.clear();
        WeighingState::lastFetchedServerID() = QStringLiteral("42");
        fetch(++requests);

        EXPECT_EQ(dataRows("1"), before) << c.what;
        EXPECT_EQ(user("1").value("rank").toString(), "12.5") << c.what;
        EXPECT_TRUE(mark().isEmpty()) << c.what;
        EXPECT_EQ(WeighingState::lastFetchedServerID(), "0") << c.what;
        ASSERT_EQ(shown.size(), 1) << c.what;
        EXPECT_EQ(shown.first(), (RankingText{0, 30, 0, RankingText::NetworkFailure})) << c.what;
        EXPECT_TRUE(redrawn.isEmpty()) << c.what;

        // The road without a screen stores nothing of it either.
        LatestMeasurementDownload::getCurrentUserLastMeasurementData({});
        ASSERT_TRUE(server->waitForRequests(++requests)) << c.what;
        ASSERT_TRUE(waitFor([] { return !UserDefaults::standard().boolForKey(LatestMeasurementDownload::gettingKey()); }));
        EXPECT_EQ(dataRows("1"), before) << c.what;
        EXPECT_TRUE(mark().isEmpty()) << c.what;
    }
}

// The mark that the user's newest measurement is stored follows its row onto the disk: while the
// store's log cannot be kept (a power cut could take the row back) the user stays unmarked, so
// the next ask fetches it again, stored once; then the mark is waited for only after the log.
TEST_F(LatestMeasurementDownloadTest, TheMarkReachesTheDiskOnlyAfterTheRow)
{
    const QString log = StoreSchema::databaseFileName + QStringLiteral("-wal");
    server->on("GET", downloadPath, replyWith(newest()));
    auto ask = [this](int requests) {
        LatestMeasurementDownload::getCurrentUserLastMeasurementData({});
        ASSERT_TRUE(server->waitForRequests(requests));
        ASSERT_TRUE(waitFor([] { return !UserDefaults::standard().boolForKey(LatestMeasurementDownload::gettingKey()); }));
        DiskFlush::finish();
        settle();
    };
    {
        const FailingDisk disk = FailingDisk::waitsFor(qPrintable(log), EIO);
        ask(1);
        EXPECT_EQ(dataRows("1").size(), 1);
        EXPECT_TRUE(mark().isEmpty()) << "the row may be lost in a power cut";
    }

    const DiskWaitLog waits;
    ask(2);
    ASSERT_TRUE(waitFor([this] { return mark() == "42"; }));
    // The mark is kept with the preferences' next gathered flush, a second or so after it was set.
    std::vector<DiskWait> seen;
    const auto preferencesKept = [&seen] {
        return std::any_of(seen.begin(), seen.end(),
                           [](const DiskWait& wait) { return wait.path.endsWith(QStringLiteral("preferences.ini")); });
    };
    EXPECT_TRUE(waitFor([&] {
        DiskFlush::finish();
        const std::vector<DiskWait> more = DiskWaitLog::take();
        seen.insert(seen.end(), more.begin(), more.end());
        return preferencesKept();
    })) << "the mark was never kept on the disk";
    qsizetype logKept = -1;
    qsizetype markKept = -1;
    for (qsizetype i = 0; i < qsizetype(seen.size()); ++i) {
        if (seen[size_t(i)].path.endsWith(log) && logKept < 0)
            logKept = i;
        if (seen[size_t(i)].path.endsWith(QStringLiteral("preferences.ini")))
            markKept = i;
    }
    ASSERT_GE(logKept, 0);
    EXPECT_GT(markKept, logKept) << DiskWaitLog::pathsOf(seen).join(u' ').toStdString();
    EXPECT_EQ(dataRows("1").size(), 1) << "fetched twice, stored once";
}
