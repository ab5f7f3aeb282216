#include "history/HistoryDeletePlan.h"

#include "platform/foundation/UserDefaults.h"
#include "store/ChartSeriesCache.h"
#include "store/ChartSeriesMaintenance.h"
#include "store/QuenvarUserDefault.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

QStringList entry(const QString& id, const QString& weight, const QString& fat)
{
    QStringList e(26);
    e[0] = id;
    e[1] = "2015-03-02 08:00:00";
    e[4] = weight;
    e[5] = "21.0";
    e[6] = fat;
    return e;
}

QVariantList week(const QDate& newest, int days)
{
    QVariantList series;
    for (int i = 0; i < days; ++i)
        series.append(QVariantMap{{"date", newest.addDays(-i).toString("yyyy-MM-dd")}, {"value", "60"}});
    return series;
}

struct PlanCase {
    const char* name;
    HistoryDays::Entries day;
    int deleted;
    bool dayGoes;
    bool chartChanges;
    QString chartWeight;  // "0" for an emptied point
};

} // namespace

TEST(HistoryDeletePlanTest, OnlyServerMeasurementsNeedTheServer)
{
    EXPECT_FALSE(HistoryDeletePlan::needsServer("0"));
    EXPECT_TRUE(HistoryDeletePlan::needsServer("1532"));
}

TEST(HistoryDeletePlanTest, WhatADeletionLeavesOfTheDayAndItsChartPoint)
{
    const QStringList a = entry("1", "61", "20");
    const QStringList noComposition = entry("2", "62", "4.5");
    const QStringList c = entry("3", "63", "21");
    const PlanCase cases[] = {
        {"the day's only measurement", {a}, 0, true, true, "0"},
        {"first entry: next one with composition", {a, noComposition, c}, 0, false, true, "63"},
        {"first entry, none left with composition", {a, noComposition}, 0, false, true, "0"},
        {"a later entry leaves the point", {a, noComposition, c}, 2, false, false, ""},
    };
    for (const PlanCase& pc : cases) {
        const HistoryDeletePlan plan = HistoryDeletePlan::forDeletion(pc.day, pc.deleted);
        EXPECT_FALSE(plan.nothing) << pc.name;
        EXPECT_EQ(plan.dayGoes, pc.dayGoes) << pc.name;
        EXPECT_EQ(plan.remaining.size(), pc.day.size() - 1) << pc.name;
        EXPECT_EQ(plan.chartPointChanges, pc.chartChanges) << pc.name;
        if (pc.chartChanges) {
            EXPECT_EQ(HistoryDeletePlan::chartValues(plan.chartEntry).value("weight"), pc.chartWeight) << pc.name;
        }
    }
    EXPECT_TRUE(HistoryDeletePlan::forDeletion({a}, 1).nothing);
    EXPECT_TRUE(HistoryDeletePlan::forDeletion({}, 0).nothing);
    EXPECT_EQ(HistoryDeletePlan::chartValues(std::nullopt),
              (QVariantMap{{"weight", "0"}, {"bmi", "0"}, {"bodyfat", "0"}}));
}

TEST(HistoryDeletePlanTest, ChartPointIsPlacedByTheTenCharacterDayOrSkipped)
{
    const QVariantList series = week(QDate(2015, 3, 10), 20);
    // The day as the panel keeps it, with the blank after the date, still finds its point.
    EXPECT_EQ(HistoryDeletePlan::weekIndexOf("2015-03-08 ", series), 2);
    EXPECT_EQ(HistoryDeletePlan::weekIndexOf("2015-03-10 08:00:00", series), 0);
    EXPECT_EQ(HistoryDeletePlan::weekIndexOf("2015-02-19", series), 19);
    // Days the series does not hold, or texts that are no day, never fall on today's point.
    EXPECT_EQ(HistoryDeletePlan::weekIndexOf("2015-02-18", series), std::nullopt);
    EXPECT_EQ(HistoryDeletePlan::weekIndexOf("2015-03-11", series), std::nullopt);
    EXPECT_EQ(HistoryDeletePlan::weekIndexOf("", series), std::nullopt);
    EXPECT_EQ(HistoryDeletePlan::weekIndexOf("03-08-2015", series), std::nullopt);
    EXPECT_EQ(HistoryDeletePlan::weekIndexOf("2015-03-08", {}), std::nullopt);
    // A series with a gap does not hold the day where the count would put it.
    QVariantList gapped = series;
    gapped.removeAt(1);
    EXPECT_EQ(HistoryDeletePlan::weekIndexOf("2015-03-08", gapped), std::nullopt);
}

TEST(HistoryDeletePlanTest, ChartPointUpdateWritesTheUsersWeekSeriesOnlyWhenItHoldsTheDay)
{
    namespace U = QuenvarUserDefault;
    U::SaveCurrentUser(QVariantMap{{"id", "1"}, {"serverID", "5"}});
    const QVariantList series = week(QDate(2015, 3, 10), 5);
    U::SaveMeasurementForDownload_ForAll(series);
    U::SaveMeasurementForDownload_ForAll_bmi(series);
    U::SaveMeasurementForDownload_ForAll_fat(series);
    const QStringList next = entry("4", "58.5", "19");

    // Without the user's chart cache nothing is written.
    EXPECT_FALSE(HistoryDeletePlan::updateChartPoint("5", "2015-03-08 ", next));
    UserDefaults::standard().setBool(true, "Default_HaveAllMeasurement5");
    EXPECT_TRUE(HistoryDeletePlan::updateChartPoint("5", "2015-03-08 ", next));
    EXPECT_FALSE(HistoryDeletePlan::updateChartPoint("5", "2015-01-01 ", std::nullopt));

    const QVariantList weights = U::GetWeightDataDownloaded_week();
    ASSERT_EQ(weights.size(), 5);
    EXPECT_EQ(weights.at(2).toMap().value("date"), "2015-03-08");
    EXPECT_EQ(weights.at(2).toMap().value("value"), "58.5");
    EXPECT_EQ(weights.at(0).toMap().value("value"), "60");  // today's point untouched
    EXPECT_EQ(U::GetFatDataDownloaded_week().at(2).toMap().value("value"), "19");
}
