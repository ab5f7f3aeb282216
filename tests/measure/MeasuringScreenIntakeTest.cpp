// What the measuring screen starts when it appears, when the network comes back and when a
// reading of the current user is saved, down to the requests the server sees.
#include "HouseholdFixture.h"

#include "api/HttpSession.h"
#include "measure/ChartCacheCheck.h"
#include "measure/ChartCheckGuard.h"
#include "measure/LatestMeasurementDownload.h"
#include "measure/MeasurementSaveSteps.h"
#include "measure/MeasurementUpload.h"
#include "measure/MeasuringScreenIntake.h"
#include "measure/UploadRetry.h"
#include "measure/WeighingState.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "probes/DiskWaitCounter.h"
#include "support/DiskWaitLog.h"
#include "store/ChartPeriodRebuild.h"
#include "store/ChartSeriesCache.h"
#include "store/ChartSeriesFiles.h"
#include "store/DBSaveSteps.h"
#include "store/HistoryCacheFiles.h"

#include <QFile>
#include <QThread>

#include <sys/stat.h>

#include <algorithm>

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString intakeUploadPath = QStringLiteral("/api/v5/measurements/synchronize.json");
const QString downloadPath = QStringLiteral("/api/v5/measurements.json");

ScriptedReply uploadReply(const QString& dataId, const QString& time)
{
    return ScriptedReply::envelope(
        20000, QVariantMap{{"measurements", QVariantList{QVariantMap{
                                                {"measurement", QVariantMap{{"data_id", dataId},
                                                                            {"local_updated_at", time},
                                                                            {"user_id", "42"},
                                                                            {"left_nums", 300},
                                                                            {"total_nums", 1200}}}}}}});
}

QStringList paths(const QList<RecordedRequest>& requests)
{
    QStringList out;
    for (const RecordedRequest& r : requests)
        out.append(r.verb + " " + r.path + (r.hasField("last") ? " last" : "")
                   + (r.hasField("local_updated_at") ? " since " + r.field("local_updated_at") : ""));
    out.sort();
    return out;
}

} // namespace

class MeasuringScreenIntakeTest : public HouseholdTest
{
protected:
    void SetUp() override
    {
        HouseholdTest::SetUp();
        WeighingState::lastFetchedServerID() = QStringLiteral("0");
        MeasuringScreenIntake::Screen screen;
        screen.alert = [this](const QString& message) { alerts.append(message); };
        screen.showRings = [this](const RingRefresh& r, bool voice) {
            rings.append(r);
            voices.append(voice);
        };
        screen.showRanking = [this](const RankingText& text) { rankings.append(text); };
        screen.sessionKicked = [this] { ++kicked; };
        intake = std::make_unique<MeasuringScreenIntake>(state, &store, screen);
        intake->requestHealthAuthorization();
        drain(store);
        server->on("GET", downloadPath, ScriptedReply::envelope(20000, QVariantMap{{"measurements", QVariant()}}));
        server->on("POST", intakeUploadPath, uploadReply("901", "2015-06-01 08:30:12"));
    }

    HealthStore store;
    WeighingState state;
    std::unique_ptr<MeasuringScreenIntake> intake;
    QStringList alerts;
    QList<RingRefresh> rings;
    QList<bool> voices;
    QList<RankingText> rankings;
    int kicked = 0;
};

TEST_F(MeasuringScreenIntakeTest, AppearanceFetchesTheNewestResendsAndChecksTheCharts)
{
    DBData().saveUserData({{"userid", "2"}, {"user_serverID", "43"}, {"date", "2015-05-31 07:00:00"},
                           {"weight", "55.0"}, {"serverID", "0"}, {"usertype", "1"}},
                          "2");
    QuenvarUserDefault::SaveMeasurementForDownload_week(
        QVariantList{QVariantMap{{"weight", "61"}, {"bmi", "22"}, {"bodyfat", "20"}, {"date", "2015-05-29"}}}, 1);
    // The week series now reaches today; the check asks nothing more.
    intake->viewWillAppear();
    ASSERT_TRUE(server->waitForRequests(2));
    ASSERT_TRUE(waitFor([] { return DBData().WantToUpdateData().empty(); })) << "the resend's reply applied";
    settle();
    EXPECT_EQ(paths(server->requests()),
              (QStringList{"GET /api/v5/measurements.json last", "POST /api/v5/measurements/synchronize.json"}));

    // Fetched for this user already: the next appearance only resends (nothing left) and checks.
    WeighingState::lastFetchedServerID() = QStringLiteral("42");
    intake->viewWillAppear();
    settle();
    EXPECT_EQ(server->requests().size(), 2);
}

TEST_F(MeasuringScreenIntakeTest, OnlyAVisitorStartsNothing)
{
    QuenvarUserDefault::SaveVistorUser(QVariantMap{{"nick_name", "guest"}, {"height", "180"}});
    intake->viewWillAppear();
    settle();
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(MeasuringScreenIntakeTest, ManualEntryMadeMeanwhileIsSavedOnce)
{
    WeighingState::lastFetchedServerID() = QStringLiteral("42");
    setOffline();
    UserDefaults::standard().setObject(QStringList{"-1", "-1", "64.0", "20.0", "15.0", "7.0", "55.0", "0", "0", "40.0", "25.0"},
                                       MeasuringScreenIntake::pendingManualEntryKey());
    intake->viewWillAppear();
    intake->viewWillAppear();
    drain(store);

    const QVariantList rows = dataRows("1");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().toMap().value("scale_type").toString(), "-1");
    EXPECT_FALSE(UserDefaults::standard().contains(MeasuringScreenIntake::pendingManualEntryKey()));
    ASSERT_EQ(rings.size(), 1);
    EXPECT_FLOAT_EQ(rings.first().weight, 64.0f);
    EXPECT_TRUE(voices.first());
    EXPECT_EQ(rankings.last().type, RankingText::NetworkFailure) << "offline: nothing uploaded";
}

TEST_F(MeasuringScreenIntakeTest, LiveReadingIsShownUploadedAndRankedAndResentWhenTheNetworkIsBack)
{
    setOffline();
    ASSERT_TRUE(intake->savaMeasuremrnt({"500", "1", "65.0", "20.0", "15.0", "7.0", "55.0", "0", "0", "40.0", "25.0"},
                                        std::nullopt, user("1"), true));
    drain(store);
    EXPECT_TRUE(server->requests().isEmpty());
    ASSERT_EQ(rings.size(), 1);
    EXPECT_FLOAT_EQ(rings.first().weight, 65.0f);

    rankings.clear();
    Reachability::shared()->setForced(true);
    emit Reachability::shared()->reachabilityChanged(true);
    ASSERT_TRUE(server->waitForRequests(1));
    ASSERT_TRUE(waitFor([&] { return !rankings.isEmpty(); }));
    EXPECT_EQ(rankings.last(), (RankingText{25.0, 30, 20.0, RankingText::Ranking}));
    EXPECT_EQ(DBData().findTheLastData("1", 1).value("serverID").toString(), "901");
}

// An upload that timed out while the system still reported a network is not left for the next
// start: the weighing goes again as soon as the server answers another request.
TEST_F(MeasuringScreenIntakeTest, AWeighingWhoseUploadTimedOutGoesAgainWhenTheServerAnswers)
{
    HttpSession::setTimeoutMilliseconds(300);
    server->on("POST", intakeUploadPath, uploadReply("901", "2015-06-01 08:30:12").after(1500));
    ASSERT_TRUE(intake->savaMeasuremrnt({"500", "1", "65.0", "20.0", "15.0", "7.0", "55.0", "0", "0", "40.0", "25.0"},
                                        std::nullopt, user("1"), true));
    drain(store);
    ASSERT_TRUE(server->waitForRequests(1));
    ASSERT_TRUE(waitFor([&] { return !rankings.isEmpty() && rankings.last().type == RankingText::NetworkFailure; }));
    EXPECT_EQ(DBData().findTheLastData("1", 1).value("serverID").toString(), "0");

    server->on("POST", intakeUploadPath, uploadReply("901", "2015-06-01 08:30:12"));
    intake->TheLastDataFromServer();
    ASSERT_TRUE(waitFor([&] { return DBData().findTheLastData("1", 1).value("serverID").toString() == "901"; }));
    QStringList uploads;
    for (const RecordedRequest& request : server->requests())
        if (request.path == intakeUploadPath)
            uploads << request.path;
    EXPECT_EQ(uploads.size(), 2) << "once more, and only once";
}

// A server that answers the upload with no end, twice, then as it should: with no tap and no
// other request, the weighing goes again after each loss, waiting longer each time but never
// long, and is stored once the server answers.
TEST_F(MeasuringScreenIntakeTest, AnUploadLostOnTheWayGoesAgainByItselfUntilTheServerAnswers)
{
    HttpSession::setBounds(64 * 1024, 10000);
    int uploads = 0;
    server->on("POST", intakeUploadPath, [&uploads](const RecordedRequest&) {
        if (++uploads <= 2)
            return ScriptedReply::raw(200, "application/json", QByteArray(16 * 1024, ' ')).announcing(-2).dripping(16 * 1024, 1, true);
        return uploadReply("901", "2015-06-01 08:30:12");
    });
    ASSERT_TRUE(intake->savaMeasuremrnt({"500", "1", "65.0", "20.0", "15.0", "7.0", "55.0", "0", "0", "40.0", "25.0"},
                                        std::nullopt, user("1"), true));
    drain(store);
    ASSERT_TRUE(waitFor([&] { return !rankings.isEmpty() && rankings.last().type == RankingText::NetworkFailure; }))
        << "the first answer ended past its bound";
    EXPECT_EQ(DBData().findTheLastData("1", 1).value("serverID").toString(), "0");

    // One second, then two: the third upload is answered.
    ASSERT_TRUE(waitFor([] { return DBData().findTheLastData("1", 1).value("serverID").toString() == "901"; }, 10000));
    EXPECT_EQ(uploads, 3);
    EXPECT_EQ(rankings.last(), (RankingText{25.0, 30, 20.0, RankingText::Ranking}));
    EXPECT_FALSE(UploadRetry::shared().isDue());
}

// A weighing, its upload answered, makes the screen wait for no disk of its own: the row with its
// steps and its upload identifier is kept by SQLite's checkpoint of the store on the flush thread,
// the health samples by their store's log on its thread. Only what it wrote is flushed, nothing of
// the home or the file system besides. The files its steps wrote are kept later, together, each
// once with its folder, and then nothing is owed.
TEST_F(MeasuringScreenIntakeTest, AWeighingWaitsForTheDiskOffTheScreenAndForWhatItWroteAlone)
{
    const QStringList reading{"500", "1", "65.0", "20.0", "15.0", "7.0", "55.0", "0", "0", "40.0", "25.0"};
    auto weigh = [&](const QTime& at) {
        Clock::setFixed(QDateTime(QDate(2015, 6, 1), at));
        rankings.clear();
        ASSERT_TRUE(intake->savaMeasuremrnt(reading, std::nullopt, user("1"), true));
        ASSERT_TRUE(waitFor([&] { return !rankings.isEmpty() && MeasurementUpload::unanswered() == 0; }));
        drain(store);
        MeasurementSaveSteps::keepWritten();
        DiskFlush::finish();
        settle();
    };
    // The run's first weighing keeps the store's new log with its folder's entry.
    weigh(QTime(8, 30, 12));
    const qsizetype requestsBefore = server->requests().size();

    server->on("POST", intakeUploadPath, uploadReply("902", "2015-06-01 09:00:00"));
    std::optional<DiskWaitLog> log(std::in_place);
    Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(9, 0)));
    ASSERT_TRUE(intake->savaMeasuremrnt(reading, std::nullopt, user("1"), true));
    rankings.clear();
    ASSERT_TRUE(waitFor([&] { return !rankings.isEmpty() && MeasurementUpload::unanswered() == 0; }));
    drain(store);
    const std::vector<DiskWait> weighing = DiskWaitLog::take();
    EXPECT_EQ(server->requests().size(), requestsBefore + 1);
    EXPECT_EQ(DBData().findTheLastData("1", 1).value("serverID").toString(), "902");
    const QString home = AppHome::path();
    // The store's file and log (SQLite's checkpoint keeps the row), the health store's log, and
    // nothing else: the store log's folder entry was kept with the run's first weighing. The
    // screen's thread waits for nothing but SQLite's start of its log again over frames all
    // copied back, which flushes the log's new header in the commit that writes into it.
    const QString storeLog = AppHome::documentFilePath("quenvar3.1.1.sqlite-wal");
    QStringList paths = DiskWaitLog::pathsOf(weighing);
    paths.removeDuplicates();
    paths.sort();
    EXPECT_EQ(paths, (QStringList{AppHome::documentFilePath("quenvar3.1.1.sqlite"), storeLog, home + "/healthStore.sqlite-wal"}));
    for (const DiskWait& wait : weighing) {
        if (wait.onTheMainThread)
            EXPECT_EQ(wait.path, storeLog);
    }

    MeasurementSaveSteps::keepWritten();
    DiskFlush::finish();
    settle();
    const std::vector<DiskWait> kept = DiskWaitLog::take();
    log.reset();
    const QString history = HistoryCacheFiles::folderPath() + "/Default_HaveHistoryMeasurement42";
    const QString series = AppHome::documentFilePath("1");
    QStringList expected{history, history + "/2015-06", series, series + "/BMIDataDownloadWeek",
                         series + "/FatDataDownloadWeek", series + "/WeightDataDownloadWeek"};
    expected.sort();
    EXPECT_EQ(DiskWaitLog::pathsOf(kept), expected);
    for (const DiskWait& wait : kept)
        EXPECT_FALSE(wait.onTheMainThread) << wait.path.toStdString();
    EXPECT_TRUE(DBSaveSteps().owed().isEmpty());
}

// The weighing's upload leaves as soon as its row is kept, before the files its steps write; the
// history's month file waits for the answer and is written once, with the row the server
// confirmed, and not again when the written files are kept. An upload that fails lets the month
// have its provisional row at once.
TEST_F(MeasuringScreenIntakeTest, TheUploadLeavesFirstAndTheMonthIsWrittenOnceWithTheConfirmedRow)
{
    const int holdBefore = std::exchange(MeasurementSaveSteps::historyHoldMilliseconds(), 600000);
    const QStringList reading{"500", "1", "65.0", "20.0", "15.0", "7.0", "55.0", "0", "0", "40.0", "25.0"};
    const QString month = HistoryCacheFiles::folderPath() + "/Default_HaveHistoryMeasurement42/2015-06";
    auto rowsOfTheDay = [] {
        QList<QStringList> rows;
        for (const QVariant& row : HistoryCacheFiles::days("Default_HaveHistoryMeasurement42").value("2015-06-01").toList())
            rows.append(row.toStringList().mid(0, 2));
        return rows;
    };
    auto inode = [](const QString& path) {
        struct stat info{};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };

    server->hold("POST", intakeUploadPath);
    ASSERT_TRUE(intake->savaMeasuremrnt(reading, std::nullopt, user("1"), true));
    ASSERT_TRUE(server->waitForRequests(1)) << "the upload left";
    drain(store);
    EXPECT_TRUE(QFile::exists(AppHome::documentFilePath("1") + "/WeightDataDownloadWeek")) << "the other steps went on";
    EXPECT_FALSE(QFile::exists(month)) << "no provisional month file before the answer";
    server->release();
    ASSERT_TRUE(waitFor([] { return DBData().findTheLastData("1", 1).value("serverID").toString() == "901"; }));
    const ino_t written = inode(month);
    ASSERT_NE(written, ino_t(0));
    EXPECT_EQ(rowsOfTheDay(), (QList<QStringList>{{"901", "2015-06-01 08:30:12"}}));
    MeasurementSaveSteps::keepWritten();
    DiskFlush::finish();
    settle();
    EXPECT_EQ(inode(month), written) << "the month is not written again";
    EXPECT_TRUE(DBSaveSteps().owed().isEmpty());

    // No answer comes: the provisional row is written once the upload has failed.
    HttpSession::setTimeoutMilliseconds(300);
    server->on("POST", intakeUploadPath, ScriptedReply::envelope(20000).after(5000));
    Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(9, 0)));
    ASSERT_TRUE(intake->savaMeasuremrnt(reading, std::nullopt, user("1"), true));
    ASSERT_TRUE(waitFor([&] { return rowsOfTheDay().size() == 2; }));
    EXPECT_EQ(rowsOfTheDay().first(), (QStringList{"0", "2015-06-01 09:00:00"}));
    MeasurementSaveSteps::historyHoldMilliseconds() = holdBefore;
}

// The identifier a weighing is uploaded under is kept with its row from the start: a reply that
// never came, or a sign-out and the owner's sign-in again meanwhile, send the row again under the
// same one, so the server keeps one record of it.
TEST_F(MeasuringScreenIntakeTest, AWeighingGoesAgainUnderItsIdentifierAfterALostReplyAndASignOut)
{
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
    };
    const std::vector<Case> cases{
        {"the reply was lost", [] {}},
        {"the owner signed out and in again",
         [] {
             QuenvarDB().clearAllDataFromDB({});
             DBUser().saveUserInfo(person("42", "owner", "0", "1985-02-03", "175", "1"), 0);
             makeCurrent(QStringLiteral("1"));
         }},
    };
    auto uuidsOf = [](const RecordedRequest& request) {
        QStringList uuids;
        for (const QVariant& entry :
             Json::parse(request.field("json").toUtf8()).toMap().value("measurements").toList())
            uuids.append(entry.toMap().value("uuid").toString());
        return uuids;
    };
    int minute = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->on("POST", intakeUploadPath, ScriptedReply::raw(502, "text/plain", "bad gateway"));
        Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(10, ++minute)));
        const qsizetype before = server->requests().size();
        ASSERT_TRUE(intake->savaMeasuremrnt({"500", "1", "65.0", "20.0", "15.0", "7.0", "55.0", "0", "0", "40.0", "25.0"},
                                            std::nullopt, user("1"), true));
        ASSERT_TRUE(waitFor([&] { return server->requests().size() == before + 1 && MeasurementUpload::unanswered() == 0; }));
        drain(store);
        const QStringList first = uuidsOf(server->lastRequest());
        ASSERT_EQ(first.size(), 1);

        c.meanwhile();
        server->on("POST", intakeUploadPath, uploadReply(QString::number(910 + minute),
                                                         QStringLiteral("2015-06-01 10:0%1:00").arg(minute)));
        intake->syncMeasurement();
        ASSERT_TRUE(waitFor([&] { return server->requests().size() == before + 2 && MeasurementUpload::unanswered() == 0; }));
        EXPECT_EQ(uuidsOf(server->lastRequest()), first);
        EXPECT_TRUE(DBData().WantToUpdateData().empty());
    }
}

// A home last opened days ago: the chart check's request leaves beside the newest measurement's
// download, not after its answer, so the screen's first appearance waits for one round trip to
// the server, not two. (What the series then hold is the test below.)
TEST_F(MeasuringScreenIntakeTest, TheChartChecksRequestLeavesBesideTheNewestsDownload)
{
    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    for (ChartSeriesFiles::Indicator indicator : ChartSeriesFiles::indicators) {
        ASSERT_TRUE(files.save(indicator, ChartSeriesFiles::Period::Week,
                               QVariantList{QVariantMap{{"date", "2015-05-22"}, {"value", "60.5"}}}));
    }
    server->hold("GET", downloadPath);
    const quint64 checksBefore = ChartCacheCheck::checksEnded();
    intake->viewWillAppear();
    const auto downloads = [this] {
        QStringList asked;
        for (const RecordedRequest& r : server->requests()) {
            if (r.path == downloadPath)
                asked.append(r.hasField("last") ? QStringLiteral("newest") : "since " + r.field("local_updated_at"));
        }
        asked.sort();
        return asked;
    };
    ASSERT_TRUE(waitFor([&] { return downloads().size() == 2; })) << downloads().join(", ").toStdString();
    EXPECT_EQ(downloads(), (QStringList{"newest", "since 2015-05-22"}));
    EXPECT_EQ(server->heldAnswers(), 2) << "both asked while neither had its answer";

    server->release();
    ASSERT_TRUE(waitFor([&] {
        return ChartCacheCheck::checksEnded() > checksBefore
               && !UserDefaults::standard().boolForKey(LatestMeasurementDownload::gettingKey());
    }));
    EXPECT_EQ(files.read(ChartSeriesFiles::Indicator::Weight, ChartSeriesFiles::Period::Week).first().toMap().value("date"),
              "2015-06-01")
        << "filled up to today";
    EXPECT_EQ(downloads().size(), 2);
}

// The screen's first appearance fetches the user's newest measurement and checks the charts: the
// newest goes into the week series and the check fills them to today. Whatever the series held,
// whatever the newest and however the check's own request went, each week file is replaced and
// kept on the disk at most once (once when it changed), and holds what the newest's own write
// followed by the check made, the two writes each file took before.
TEST_F(MeasuringScreenIntakeTest, TheFirstAppearanceWritesEachWeekFileOnceWithTheNewestAndTheCheckInIt)
{
    using Indicator = ChartSeriesFiles::Indicator;
    using Period = ChartSeriesFiles::Period;
    enum class Held { NewerThanTheOldest, OlderThanTheWholeSeries, NoSeries, NoNewest };
    enum class Check { AnsweredWithDays, AnsweredWithNone, Failed, NoNetwork };
    const std::vector<std::pair<Held, const char*>> helds{
        {Held::NewerThanTheOldest, "newest within the series"},
        {Held::OlderThanTheWholeSeries, "newest older than the whole series"},
        {Held::NoSeries, "no series yet"},
        {Held::NoNewest, "no newest on the server"},
    };
    const std::vector<std::pair<Check, const char*>> checks{
        {Check::AnsweredWithDays, "check answered with two days"},
        {Check::AnsweredWithNone, "check answered with none"},
        {Check::Failed, "check failed"},
        {Check::NoNetwork, "no network"},
    };

    const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
    const auto measurement = [](const QString& time, const QString& weight) {
        QVariantMap m{{"weight", weight}, {"bodyfat", "20.04"}, {"bmi", "21.96"}, {"local_updated_at", time},
                      {"data_id", "9001"}, {"user_id", "42"}, {"height", "175"}, {"gender", "1"},
                      {"birthday", "1985-02-03"}, {"category_type", "0"}, {"scale_type", "4"}};
        return m;
    };
    // The week series as an earlier run left them: a point a day from 20 to 25 May.
    const auto setUpHome = [&](Held held) {
        ChartPeriodRebuild::finishRunning();
        settle();
        DiskFlush::finish();
        for (Indicator indicator : ChartSeriesFiles::indicators) {
            for (Period period : {Period::Week, Period::Month, Period::Season, Period::Year})
                files.save(indicator, period, std::nullopt);
            if (held == Held::NoSeries)
                continue;
            QVariantList week;
            for (int day = 25; day >= 20; --day)
                week.append(QVariantMap{{"date", QStringLiteral("2015-05-%1").arg(day)}, {"value", "60.5"}});
            ASSERT_TRUE(files.save(indicator, Period::Week, week));
        }
        UserDefaults::standard().removeObjectForKey(ChartCacheCheck::filledOfflineKey(42));
        UserDefaults::standard().synchronize();
        WeighingState::lastFetchedServerID() = QStringLiteral("0");
    };
    const auto weekFiles = [&] {
        QList<QVariantList> week;
        for (Indicator indicator : ChartSeriesFiles::indicators)
            week.append(files.read(indicator, Period::Week));
        return week;
    };

    for (const auto& [held, heldName] : helds) {
        for (const auto& [check, checkName] : checks) {
            SCOPED_TRACE(std::string(heldName) + ", " + checkName);
            server->on("GET", downloadPath, [held = held, check = check, &measurement](const RecordedRequest& request) {
                if (request.hasField("last")) {
                    QVariant newest;
                    if (held == Held::OlderThanTheWholeSeries)
                        newest = measurement("2015-05-10 07:40:00", "62.00");
                    else if (held != Held::NoNewest)
                        newest = measurement("2015-05-22 07:40:00", "62.00");
                    return ScriptedReply::envelope(20000, QVariantMap{{"measurements", newest}, {"left_nums", 45},
                                                                      {"total_nums", 60}});
                }
                if (check == Check::Failed)
                    return ScriptedReply::raw(500, "text/html", "down");
                QVariantList days;
                if (check == Check::AnsweredWithDays) {
                    days.append(QVariantMap{{"measurement", measurement("2015-05-27 08:00:00", "61.00")}});
                    days.append(QVariantMap{{"measurement", measurement("2015-05-29 08:00:00", "60.50")}});
                }
                return ScriptedReply::envelope(20000, QVariantMap{{"measurements", days}});
            });
            Reachability::shared()->setForced(check != Check::NoNetwork);

            // Before: the newest's own write, then the check by itself.
            setUpHome(held);
            const QList<QVariantList> before = weekFiles();
            if (check != Check::NoNetwork) {
                bool answered = false;
                LatestMeasurementDownload::Screen alone;
                alone.showRanking = [&answered](const RankingText&) { answered = true; };
                LatestMeasurementDownload::TheLastDataFromServer(alone);
                ASSERT_TRUE(waitFor([&] { return answered; }));
            }
            bool ended = false;
            ChartCacheCheck::checkTheChartDataFromDoc(std::make_shared<ChartCheckGuard>(),
                                                      {nullptr, [&ended] { ended = true; }});
            ASSERT_TRUE(waitFor([&] { return ended; }));
            const QList<QVariantList> expected = weekFiles();

            setUpHome(held);
            const quint64 checksBefore = ChartCacheCheck::checksEnded();
            const DiskWaitLog log;
            intake->viewWillAppear();
            ASSERT_TRUE(waitFor([&] {
                return ChartCacheCheck::checksEnded() > checksBefore
                       && !UserDefaults::standard().boolForKey(LatestMeasurementDownload::gettingKey());
            }));
            ChartPeriodRebuild::finishRunning();
            settle();
            DiskFlush::finish();
            const std::vector<DiskWait> waits = DiskWaitLog::take();

            const QList<QVariantList> after = weekFiles();
            EXPECT_TRUE(after == expected) << "the week series differ from what the two writes made";
            for (Indicator indicator : ChartSeriesFiles::indicators) {
                const QString path = files.filePath(indicator, Period::Week);
                const long kept = std::count_if(waits.begin(), waits.end(),
                                                [&](const DiskWait& wait) { return wait.path == path; });
                // Without the server's word the series hold places until it is asked again, and
                // the newest it gives again: they wait for no disk.
                const bool serversWord = check == Check::AnsweredWithDays || check == Check::AnsweredWithNone;
                const int changed = serversWord && before.at(int(indicator)) != expected.at(int(indicator)) ? 1 : 0;
                EXPECT_EQ(kept, changed) << ChartSeriesFiles::fileName(indicator, Period::Week).toStdString();
            }
            EXPECT_EQ(DiskWaitLog::onTheMainThread(waits).join(u' ').toStdString(), "");
        }
    }
}
