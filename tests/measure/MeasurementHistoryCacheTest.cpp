// The history cache's rows: added provisional at saving, replaced when the upload confirms them.
#include "measure/rules/MeasurementHistoryCache.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/UserDefaults.h"
#include "store/HistoryCacheFiles.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QVariantMap savedRecord(const QString& time, const QString& weight = "60.0")
{
    QVariantMap r;
    const QStringList keys = MeasurementHistoryCache::rowKeys();
    for (int i = 0; i < keys.size(); ++i)
        r.insert(keys.at(i), QString::number(i + 2));  // slot number as value
    r.insert("weight", weight);
    r.insert("user_serverID", "88");
    r.insert("local_updated_at", time);
    return r;
}

const QVariantMap provisional{{"data_id", "0"}};

QVariantMap confirmed(const QString& id, const QString& time) { return {{"data_id", id}, {"local_updated_at", time}}; }

QVariantList day(const QString& date) { return MeasurementHistoryCache::daysOfUser(88).value(date).toList(); }

void add(const QVariantMap& record, const QVariantMap& answer)
{
    MeasurementHistoryCache::toSaveTheDataToTheLocalProvideForTheUseOfHistory({record}, {answer});
}

} // namespace

TEST(MeasurementHistoryCacheTest, SavedRowHas26SlotsAndTheConfirmationTakesItsPlace)
{
    add(savedRecord("2015-05-31 21:00:00"), provisional);
    add(savedRecord("2015-06-01 07:00:00"), provisional);
    add(savedRecord("2015-06-01 08:30:12"), provisional);

    QStringList row = day("2015-06-01").value(0).toStringList();
    ASSERT_EQ(row.size(), 26);
    EXPECT_EQ(row.at(0), "0");
    EXPECT_EQ(row.at(1), "2015-06-01 08:30:12");
    EXPECT_EQ(row.at(4), "60.0") << "weight";
    EXPECT_EQ(row.at(25), "25") << "sinew, the last slot";
    EXPECT_TRUE(HistoryCacheFiles::contains("Default_HaveHistoryMeasurement88"));

    // Confirmed in the same second: one row, now with the server's id, at the front.
    add(savedRecord("2015-06-01 08:30:12"), confirmed("512", "2015-06-01 08:30:12"));
    const QVariantList rows = day("2015-06-01");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toStringList().mid(0, 2), (QStringList{"512", "2015-06-01 08:30:12"}));
    EXPECT_EQ(rows.at(1).toStringList().mid(0, 2), (QStringList{"0", "2015-06-01 07:00:00"}));
    EXPECT_EQ(day("2015-05-31").size(), 1);
}

TEST(MeasurementHistoryCacheTest, ConfirmationOfAnotherDayMovesTheRow)
{
    add(savedRecord("2015-06-01 00:00:10"), provisional);
    add(savedRecord("2015-06-01 00:00:10"), confirmed("77", "2015-05-31 23:59:58"));

    EXPECT_FALSE(MeasurementHistoryCache::daysOfUser(88).contains("2015-06-01")) << "its only row left";
    const QVariantList moved = day("2015-05-31");
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.first().toStringList().mid(0, 2), (QStringList{"77", "2015-05-31 23:59:58"}));
}

TEST(MeasurementHistoryCacheTest, ConfirmationRemovesOnlyTheLatestOfTwoRowsOfOneTime)
{
    add(savedRecord("2015-06-01 08:00:00", "60.0"), provisional);
    add(savedRecord("2015-06-01 08:00:00", "61.0"), provisional);
    add(savedRecord("2015-06-01 08:00:00", "61.0"), confirmed("9", "2015-06-01 08:00:00"));

    const QVariantList rows = day("2015-06-01");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toStringList().value(0), "9");
    EXPECT_EQ(rows.at(1).toStringList().value(4), "60.0") << "the earlier provisional row stays";
}

TEST(MeasurementHistoryCacheTest, OwnerFallsBackToUserIdThenZero)
{
    QVariantMap requestForm = savedRecord("2015-06-01 08:00:00");
    requestForm.remove("user_serverID");
    requestForm.insert("user_id", "31");
    QVariantMap nobody = savedRecord("2015-06-01 09:00:00");
    nobody.remove("user_serverID");
    nobody.remove("bone");
    MeasurementHistoryCache::toSaveTheDataToTheLocalProvideForTheUseOfHistory({requestForm, nobody},
                                                                              {provisional, provisional});

    EXPECT_EQ(MeasurementHistoryCache::daysOfUser(31).value("2015-06-01").toList().size(), 1);
    const QStringList row = MeasurementHistoryCache::daysOfUser(0).value("2015-06-01").toList().value(0).toStringList();
    ASSERT_EQ(row.size(), 26) << "a missing value still takes its slot";
    EXPECT_EQ(row.at(11), "");
}

// Each slot holds its key's value as text, wherever the key falls among the record's others; a
// key the record lacks or holds no value for leaves its slot empty.
TEST(MeasurementHistoryCacheTest, ARowHoldsEachSlotsValueAndNothingForWhatTheRecordLacks)
{
    const QVariantMap record{{"aaa", "before every slot"}, {"bmr", "1500"},      {"weight", "65.3"},
                             {"bodyage", 31},              {"height", NullMarker::value()},
                             {"hip", "95"},                {"local_updated_at", "2020-01-02 07:30:00"},
                             {"sinew", "40.1"},            {"zzz", "after every slot"}};
    const QStringList expected{"0",  "2020-01-02 07:30:00",
                               "1500", "", "65.3", "", "", "", "", "31", "", "", "", "", "", "", "", "", "",
                               "95", "", "", "", "", "", "40.1"};
    EXPECT_EQ(MeasurementHistoryCache::rowOf(record, "0", "2020-01-02 07:30:00"), expected);
    const QStringList empty = MeasurementHistoryCache::rowOf(QVariantMap(), "7", "t");
    EXPECT_EQ(empty.size(), 26);
    EXPECT_EQ(empty.mid(0, 2), (QStringList{"7", "t"}));
    EXPECT_EQ(empty.mid(2), QStringList(24, QString("")));
}
