// What the rings and the ranking line show after a saving and when the screen shows the last
// measurement.
#include "HouseholdFixture.h"

#include "measure/RingRefresh.h"

namespace {

void storeMeasurement(const QString& userId, const QString& date, const QString& weight, const QString& fat,
                      const QString& height)
{
    DBData().saveUserData({{"userid", userId}, {"date", date}, {"weight", weight}, {"bodyfat", fat},
                           {"water", "55.0"}, {"height", height}, {"gender", "0"}, {"serverID", "0"}},
                          userId);
}

} // namespace

class RingRefreshTest : public HouseholdTest
{
protected:
    void SetUp() override
    {
        HouseholdTest::SetUp();
        QVariantMap current = user("1");
        current.insert("rank", "25.7");
        QuenvarUserDefault::SaveCurrentUser(current);
        storeMeasurement("1", "2015-05-30 07:00:00", "70.0", "21.0", "170");
        storeMeasurement("1", "2015-05-31 07:00:00", "69.0", "18.9", "171");
    }
};

TEST_F(RingRefreshTest, AfterSavingTheNewestTwoAgainstThePersonsProfile)
{
    DBData data;
    const RingRefresh online = RingRefresh::afterSaving(user("1"), data, true);
    EXPECT_FLOAT_EQ(online.weight, 69.0f);
    EXPECT_FLOAT_EQ(online.lastWeight, 70.0f);
    EXPECT_FLOAT_EQ(online.fatRate, 18.9f);
    EXPECT_EQ(online.sex, 1);
    EXPECT_FLOAT_EQ(online.height, 175.0f) << "the person's height, not the measurement's";
    EXPECT_EQ(online.ranking, (RankingText{25, 30, 18, RankingText::WaitWhileRanking}));
    EXPECT_EQ(RingRefresh::afterSaving(user("1"), data, false).ranking.type, RankingText::NetworkFailure);
}

TEST_F(RingRefreshTest, FromStoredUsesTheMeasurementsOwnProfileAndTheStoredRankOffline)
{
    DBData data;
    const RingRefresh offline = RingRefresh::fromStored("1", data, {}, false);
    EXPECT_EQ(offline.sex, 0);
    EXPECT_FLOAT_EQ(offline.height, 171.0f);
    EXPECT_EQ(offline.ranking, (RankingText{25, 30, 18, RankingText::Ranking}));
    EXPECT_EQ(RingRefresh::fromStored("1", data, {}, true).ranking.type, RankingText::WaitWhileRanking);

    const RingRefresh nobody = RingRefresh::fromStored("2", data, {}, true);
    EXPECT_FLOAT_EQ(nobody.weight, 0.0f);
    EXPECT_FLOAT_EQ(nobody.height, 1.0f);
}

TEST_F(RingRefreshTest, VisitorsLatestAgainstZeros)
{
    const QVariantMap visitor{{"nick_name", "guest"}, {"height", "180"}, {"gender", "1"}, {"birthday", "1990-01-01"}};
    QuenvarUserDefault::SaveVistorUser(visitor);
    QuenvarUserDefault::SaveVistorData(QVariantMap{{"weight", "80.0"}, {"bodyfat", "22.0"}, {"water", "50.0"}});
    DBData data;
    const RingRefresh r = RingRefresh::afterSaving(visitor, data, true);
    EXPECT_FLOAT_EQ(r.weight, 80.0f);
    EXPECT_FLOAT_EQ(r.lastWeight, 0.0f);
    EXPECT_FLOAT_EQ(r.lastFatRate, 0.0f);
}
