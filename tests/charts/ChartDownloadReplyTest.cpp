#include "charts/ChartDownloadReply.h"
#include "ChartPointsFixture.h"
#include "charts/rules/DrawChartSingleton.h"
#include "store/ChartSeriesCache.h"
#include "store/QuenvarUserDefault.h"

#include <gtest/gtest.h>

using Outcome = ChartDownloadReply::Outcome;

namespace {

QVariantMap measurement(const char* weight, const char* date)
{
    return QVariantMap{{"weight", weight}, {"bmi", "21.66"}, {"bodyfat", "18"}, {"local_updated_at", date}};
}

} // namespace

TEST(ChartDownloadReplyTest, RecordsCountAndTheirChartTexts)
{
    const QVariantList list{measurement("62.50", "2015-03-02 08:00:00"), measurement("61", "2015-03-01 08:00:00")};
    const ChartDownloadReply ok =
        ChartDownloadReply::parse(QVariantMap{{"data_nums", 2}, {"measurements", QVariantMap{{"measurement", list}}}});
    ASSERT_EQ(ok.outcome, Outcome::Records);
    ASSERT_EQ(ok.records.size(), 2);
    EXPECT_EQ(ok.records.at(0).toMap(), (QVariantMap{{"weight", "62.5"}, {"bmi", "21.7"}, {"bodyfat", "18.0"},
                                                     {"date", "2015-03-02"}}));
    EXPECT_EQ(ok.records.at(1).toMap().value("weight"), "61.0");

    // Records behind a list of holders are read in order.
    const ChartDownloadReply held = ChartDownloadReply::parse(QVariantMap{
        {"data_nums", "2"},
        {"measurements", QVariantList{QVariantMap{{"measurement", list.at(0)}}, QVariantMap{{"measurement", list.at(1)}}}}});
    EXPECT_EQ(held.outcome, Outcome::Records);
    EXPECT_EQ(held.records.at(1).toMap().value("date"), "2015-03-01") << "the day of the server's time";

    // Listed oldest first, they come out newest first.
    const ChartDownloadReply ascending = ChartDownloadReply::parse(
        QVariantMap{{"data_nums", 2}, {"measurements", QVariantMap{{"measurement", QVariantList{list.at(1), list.at(0)}}}}});
    EXPECT_EQ(ascending.records.at(0).toMap().value("date"), "2015-03-02");

    const ChartDownloadReply mismatch =
        ChartDownloadReply::parse(QVariantMap{{"data_nums", 3}, {"measurements", QVariantMap{{"measurement", list}}}});
    EXPECT_EQ(mismatch.outcome, Outcome::CountMismatch);
    EXPECT_TRUE(mismatch.records.isEmpty());

    EXPECT_EQ(ChartDownloadReply::parse(QVariantMap{{"data_nums", 0}}).outcome, Outcome::NoRecords);
    EXPECT_EQ(ChartDownloadReply::parse(QVariant()).outcome, Outcome::NoRecords);
    EXPECT_EQ(ChartDownloadReply::sourceRecord(QVariantMap{}).value("bmi"), "0.0");
}

TEST(ChartDownloadReplyTest, CacheLoadFillsEverySeriesAndItsBounds)
{
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "1"}, {"serverID", "5"}});
    QuenvarUserDefault::SaveMeasurementForDownload_ForAll(ChartPointsFixture::series({"2015-03-02=70", "2015-03-01=60"}));
    QuenvarUserDefault::SaveMeasurementForDownload_ForAll_fat(ChartPointsFixture::series({"2015-03-02=20"}));
    DrawChartSingleton* model = DrawChartSingleton::sharedDrawChartSingleton();
    model->setBMIMonthArray(ChartPointsFixture::series({"2015-03-01=22"}));

    ChartCacheLoad::loadModelFromCache();
    using I = DrawChartSingleton::Indicator;
    using P = DrawChartSingleton::Period;
    EXPECT_EQ(model->series(I::Weight, P::Week).size(), 2);
    EXPECT_DOUBLE_EQ(model->maximum(I::Weight, P::Week), 75);
    EXPECT_DOUBLE_EQ(model->minimum(I::Weight, P::Week), 55);
    EXPECT_EQ(model->series(I::FatRate, P::Week).size(), 1);
    // A series missing from the cache replaces what the model held before.
    EXPECT_TRUE(model->series(I::BMI, P::Month).isEmpty());
    EXPECT_DOUBLE_EQ(model->maximum(I::BMI, P::Month), 5);
    model->reset();
}
