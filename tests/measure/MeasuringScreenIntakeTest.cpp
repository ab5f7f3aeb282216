// What the measuring screen starts when it appears, when the network comes back and when a
// reading of the current user is saved, down to the requests the server sees.
#include "HouseholdFixture.h"

#include "measure/MeasuringScreenIntake.h"
#include "measure/WeighingState.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartSeriesCache.h"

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
    settle();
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
