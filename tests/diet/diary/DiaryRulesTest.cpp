#include "diet/rules/DayBalance.h"
#include "diet/rules/DiaryDay.h"
#include "diet/rules/DiaryKinds.h"
#include "diet/rules/DiaryMonth.h"
#include "diet/rules/Encouragement.h"
#include "diet/rules/LoadedDiaryDays.h"
#include "platform/foundation/UserDefaults.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QVariantMap dayOf(const QString& date, int basic = 1500, int intake = 0, int consume = 0,
                  const QVariantList& foods = {})
{
    QVariantMap reply{{"current_date", date},
                      {"basic_calorie", basic},
                      {"total_intake_calorie", intake},
                      {"total_consume_calorie", consume},
                      {"weight", "60.0"},
                      {"food_sport_record_id", 7}};
    if (!foods.isEmpty())
        reply.insert("foods", foods);
    return DiaryDay::fromReply(reply);
}

QVariantMap record(const char* name, const QVariant& calorie, int foodId = 0, int dataId = 0)
{
    return {{"name", QString::fromUtf8(name)}, {"calorie", calorie}, {"food_id", QString::number(foodId)},
            {"data_id", QString::number(dataId)}};
}

} // namespace

TEST(DiaryDayTest, ReplyBecomesADayOfWholeCaloriesAndEightLists)
{
    const QVariantList breakfast{QVariantMap{{"name", "粥"}}};
    const QVariantMap day = DiaryDay::fromReply({{"basic_calorie", "1450.7"}, {"total_intake_calorie", 300},
                                                 {"weight", 60.84}, {"current_date", "2015-06-01"},
                                                 {"food_sport_record_id", "88"}, {"datas_length", "2.9"},
                                                 {"foods", QVariantList{QVariant(breakfast)}}});
    EXPECT_EQ(day.value("basic_calorie"), "1450");
    EXPECT_EQ(day.value("total_intake_calorie"), "300");
    EXPECT_EQ(day.value("total_consume_calorie"), "0");  // absent
    EXPECT_EQ(day.value("datas_length"), "2");
    EXPECT_EQ(day.value("weight"), "60.8");
    EXPECT_EQ(day.value("food_sport_record_id"), "88");
    const QVariantList foods = day.value("foods").toList();
    ASSERT_EQ(foods.size(), 8);  // a short reply still gives every list
    EXPECT_EQ(foods.at(0).toList(), breakfast);
    EXPECT_TRUE(foods.at(7).toList().isEmpty());
    DiaryDay::rememberForLibrary("88", 60.84);
    EXPECT_EQ(UserDefaults::standard().stringForKey("kDietAndSportsCurrentDayWeight"), "60.840000");
    DiaryDay::rememberForLibrary(day);
    EXPECT_EQ(UserDefaults::standard().stringForKey("kDietAndSportsCurrentDayWeight"), "60.800000");
}

TEST(DiaryDayTest, ReplyWithoutFoodsGivesEightEmptyLists)
{
    const QVariantMap day = DiaryDay::fromReply({{"current_date", "2015-06-01"}, {"weight", "abc"}});
    const QVariantList foods = day.value("foods").toList();
    ASSERT_EQ(foods.size(), 8);
    for (const QVariant& list : foods)
        EXPECT_TRUE(list.toList().isEmpty());
    EXPECT_EQ(day.value("weight"), "0.0");
    EXPECT_EQ(day.value("basic_calorie"), "0");
}

TEST(DiaryDayTest, RememberedWeightIsAlwaysSixDecimals)
{
    DiaryDay::rememberForLibrary(dayOf("2015-06-01"));
    EXPECT_EQ(UserDefaults::standard().stringForKey("kDietAndSportsCurrentDayWeight"), "60.000000");
    EXPECT_EQ(UserDefaults::standard().stringForKey("dietAndSportsCurrentRecordId"), "7");
}

TEST(DiaryKindsTest, CodesFollowTheSelectedType)
{
    struct Case
    {
        const char* stored;
        const char* code;
        bool sport;
    };
    const Case cases[] = {{"1", "breakfast", false}, {"5", "dinner", false}, {"6", "supper", false},
                          {"7", "aerobic", true},   {"8", "anaerobic", true}, {"0", "", false},
                          {"9", "", true},          {"", "", false}};
    for (const Case& c : cases) {
        UserDefaults::standard().setObject(QString::fromLatin1(c.stored), "dietAndSportsCurrentSelectedType");
        EXPECT_EQ(DiaryKinds::requestCodeOfSelectedType(), QString::fromLatin1(c.code)) << c.stored;
        EXPECT_EQ(DiaryKinds::selectedTypeIsSport(), c.sport) << c.stored;
    }
    DiaryKinds::setSelectedKind(4);
    EXPECT_EQ(UserDefaults::standard().stringForKey("dietAndSportsCurrentSelectedType"), "5");
}

TEST(DayBalanceTest, VerdictBarAndFoodLineFollowTheRemainingCalories)
{
    struct Case
    {
        int basic, intake, consume;
        const char* verdict;
        double bar;
        const char* marker;
        const char* food;
        const char* picture;
    };
    const Case cases[] = {
        {1501, 1000, 0, "摄入热量还在安全范围！", (501.0 + 1501) / 3002, "Green", "可摄入热量≈2×", "fitnessMethod_food_chicken"},
        {1500, 1000, 0, "摄入热量就要超啦！", 2000.0 / 3000, "Yellow", "可摄入热量≈2×", "fitnessMethod_food_chicken"},
        {1500, 1500, 0, "摄入热量就要超啦！", 0.5, "Yellow", "可摄入热量", ""},
        {1500, 1501, 0, "摄入热量过多了！", 1499.0 / 3000, "Red", "热量超标", ""},
        {1500, 1620, 0, "摄入热量过多了！", 1380.0 / 3000, "Red", "热量超标≈1×", "fitnessMethod_food_icecream"},
        {1500, 1491, 0, "摄入热量就要超啦！", 1509.0 / 3000, "Yellow", "可摄入热量", ""},        // 9 kcal
        {1500, 1490, 0, "摄入热量就要超啦！", 1510.0 / 3000, "Yellow", "可摄入热量≈1×", "fitnessMethod_food_sweet"},
        {1500, 1399, 0, "摄入热量就要超啦！", 1601.0 / 3000, "Yellow", "可摄入热量≈1×", "fitnessMethod_food_icecream"},
        {1500, 899, 0, "摄入热量还在安全范围！", 2101.0 / 3000, "Green", "可摄入热量≈1×", "fitnessMethod_food_cake"},
        {1800, 0, 0, "摄入热量还在安全范围！", 1.0, "Green", "可摄入热量≈3×", "fitnessMethod_food_cake"},  // no entries
        {1500, 3000, 0, "摄入热量过多了！", 0.0, "Red", "热量超标≈3×", "fitnessMethod_food_cake"},       // R = -B
        {1500, 0, 400, "摄入热量还在安全范围！", 1.0, "Green", "可摄入热量≈3×", "fitnessMethod_food_cake"},
        {0, 0, 0, "摄入热量就要超啦！", 1.0, "Green", "可摄入热量", ""},  // no basic burn: no division
        {0, 5, 0, "摄入热量过多了！", 0.0, "Red", "热量超标", ""},
    };
    for (const Case& c : cases) {
        const DayBalance balance(c.basic, c.intake, c.consume);
        SCOPED_TRACE(balance.remaining());
        EXPECT_EQ(balance.verdictText(), QString::fromUtf8(c.verdict));
        EXPECT_DOUBLE_EQ(balance.barPosition(), c.bar);
        EXPECT_EQ(balance.markerImage(), QStringLiteral("dietAndSports_main_showValue") + QLatin1String(c.marker));
        EXPECT_EQ(balance.foodLine(), QString::fromUtf8(c.food));
        EXPECT_EQ(balance.foodPicture(), QString::fromLatin1(c.picture));
    }
}

TEST(DayBalanceTest, VerdictColoursAndWidths)
{
    EXPECT_EQ(DayBalance(1501, 1000, 0).verdictRgb(), 0x63C917u);
    EXPECT_EQ(DayBalance(1501, 1000, 0).badgeWidth(), 170);
    EXPECT_EQ(DayBalance(500, 0, 0).verdictRgb(), 0xFFC028u);
    EXPECT_EQ(DayBalance(500, 0, 0).badgeWidth(), 140);
    EXPECT_EQ(DayBalance(0, 1, 0).verdictRgb(), 0xD42933u);
    EXPECT_EQ(DayBalance(0, 1, 0).badgeWidth(), 120);
    EXPECT_TRUE(DayBalance(100, 100, 0).onTarget());
    EXPECT_FALSE(DayBalance(100, 101, 0).onTarget());
}

TEST(EncouragementTest, TheDaysWeightIsReadAsAFloat)
{
    // The projection ends on a half for "88.3" and a surplus of 285: read as a float the weight is
    // a little above 88.3 and the half rounds up.
    const struct {
        const char* weight;
        int remaining;
        const char* projected;
    } cases[] = {
        {"88.3", -285, "91.2kg"},
        {"88.3", 285, "85.5kg"},
        {"61.15", 0, "61.2kg"},  // 61.150002 as a float, 61.149999 as a double
        {"72.5", -5, "72.5kg"},
        {"", -300, "3.0kg"},
    };
    for (const auto& c : cases) {
        QVariantMap day = dayOf("2026-12-01", 2000, 2000 - c.remaining, 0);
        day.insert("weight", QString::fromLatin1(c.weight));
        EXPECT_EQ(Encouragement::forDay(day, EnergyUnit::Kilocalories).projectedWeightText(), QString::fromLatin1(c.projected))
            << c.weight << " " << c.remaining;
    }
}

TEST(EncouragementTest, TenWeeksOfSuchDays)
{
    struct Case
    {
        int remaining;
        EnergyUnit unit;
        const char* text;
        const char* weight;
    };
    const Case cases[] = {
        {-100, EnergyUnit::Kilocalories, "如果每天都能像今天,您将继续保持您⺫前的体重不变。", "60.0kg"},
        {100, EnergyUnit::Kilocalories, "如果每天都能像今天,您将继续保持您⺫前的体重不变。", "60.0kg"},
        {0, EnergyUnit::Kilocalories, "如果每天都能像今天,您将继续保持您⺫前的体重不变。", "60.0kg"},
        {-101, EnergyUnit::Kilocalories, "您多摄入的101kcal可能会给您增加14g脂肪，如果您每天保持的话。", "61.0kg"},
        {150, EnergyUnit::Kilocalories, "您少摄入的150kcal可能会给您减少21g脂肪，如果您每天保持的话。", "58.5kg"},
        {-1500, EnergyUnit::Kilocalories, "您多摄入的1500kcal可能会给您增加214g脂肪，如果您每天保持的话。", "75.0kg"},
        {200, EnergyUnit::Kilojoules, "您少摄入的837kj可能会给您减少29g脂肪，如果您每天保持的话。", "58.0kg"},
    };
    for (const Case& c : cases) {
        // basic 2000, exercise 0: the intake sets the remaining calories.
        const Encouragement e(2000, 2000 - c.remaining, 0, 60.0, c.unit);
        EXPECT_EQ(e.text(), QString::fromUtf8(c.text)) << c.remaining;
        EXPECT_EQ(e.projectedWeightText(), QString::fromLatin1(c.weight)) << c.remaining;
    }
}

TEST(EncouragementTest, GramsOfAHugeSurplusDoNotOverflow)
{
    // 2,147,484 kcal x 1000 is beyond 32 bits: the grams must still be its seventh.
    const Encouragement e(0, 2147484, 0, 60.0, EnergyUnit::Kilocalories);
    EXPECT_EQ(e.gramsText(), "306783");
    const Encouragement most(0, 2147483647, 0, 60.0, EnergyUnit::Kilocalories);
    EXPECT_EQ(most.gramsText(), "306783378");
}

TEST(DiaryMonthTest, GridRowsFollowTheFirstWeekdayAndTheMonthLength)
{
    struct Case
    {
        QDate month;
        int blanks, days, rows;
    };
    const Case cases[] = {{QDate(2015, 2, 1), 0, 28, 4},    // Sunday, 28 days
                          {QDate(2014, 11, 1), 6, 30, 6},   // Saturday, 30 days
                          {QDate(2015, 1, 1), 4, 31, 5},    // Thursday, 31 days
                          {QDate(2016, 2, 1), 1, 29, 5}};
    for (const Case& c : cases) {
        const DiaryMonth month(c.month, {});
        EXPECT_EQ(month.leadingBlanks(), c.blanks) << qPrintable(c.month.toString());
        EXPECT_EQ(month.dayCount(), c.days) << qPrintable(c.month.toString());
        EXPECT_EQ(month.rowCount(), c.rows) << qPrintable(c.month.toString());
    }
}

TEST(DiaryMonthTest, EntriesFillTheirDaysAndBrokenOnesAreSkipped)
{
    const QVariantList datas{QVariantMap{{"current_date", "2015-02-05"}, {"basic_calorie", "1500"}},
                             QVariantMap{{"current_date", "2015-02-05"}, {"basic_calorie", "1600"}},
                             QVariantMap{{"current_date", "2015-2-5"}, {"basic_calorie", "1"}},
                             QVariantMap{{"current_date", "2015-02-30"}, {"basic_calorie", "2"}},
                             QVariantMap{{"current_date", "2015-02-00"}, {"basic_calorie", "3"}},
                             QVariantMap{{"current_date", "2015-02-99"}, {"basic_calorie", "4"}}};
    const DiaryMonth month(QDate(2015, 2, 14), datas);
    ASSERT_EQ(month.dayCount(), 28);
    EXPECT_EQ(month.day(5).value("basic_calorie"), "1600");  // the later of two
    EXPECT_EQ(month.day(6).value("current_date"), "2015-02-06");
    EXPECT_EQ(month.day(6).value("basic_calorie"), "0");
    EXPECT_FALSE(DiaryMonth::hasRecords(month.day(6)));
    for (int d = 1; d <= 28; ++d)
        if (d != 5)
            EXPECT_EQ(month.day(d).value("basic_calorie"), "0") << d;
    EXPECT_EQ(DiaryMonth::label(QDate(2015, 7, 1)), "2015年7月");
    EXPECT_EQ(DiaryMonth::key(QDate(2015, 7, 1)), "2015-07");
    EXPECT_EQ(DiaryMonth::key(QDate(2015, 1, 1).addMonths(-1)), "2014-12");
}

TEST(LoadedDiaryMonthsTest, PagesBetweenTheFirstDiaryMonthAndToday)
{
    LoadedDiaryMonths months(QDate(2015, 3, 10), "2015-01-20", {});
    EXPECT_EQ(months.forward(), LoadedDiaryMonths::Step::AtLimit);
    EXPECT_EQ(months.back(), LoadedDiaryMonths::Step::Fetch);
    EXPECT_EQ(DiaryMonth::key(months.shownMonth()), "2015-02");
    months.fetchFailed();
    EXPECT_EQ(months.index(), 0);
    EXPECT_EQ(months.back(), LoadedDiaryMonths::Step::Fetch);
    months.fetched({});
    EXPECT_EQ(months.back(), LoadedDiaryMonths::Step::Fetch);
    months.fetched({});
    EXPECT_TRUE(months.atFirstMonth());
    EXPECT_EQ(months.back(), LoadedDiaryMonths::Step::AtLimit);
    EXPECT_EQ(months.forward(), LoadedDiaryMonths::Step::Shown);
    EXPECT_EQ(months.back(), LoadedDiaryMonths::Step::Shown);  // loaded: no second request
    EXPECT_EQ(months.loadedCount(), 3);
}

TEST(LoadedDiaryDaysTest, BackBackForwardForwardFetchesTwiceBothBackwards)
{
    LoadedDiaryDays days({dayOf("2015-06-10")}, "2015-06-01");
    auto step = days.back();
    ASSERT_EQ(step.step, LoadedDiaryDays::Step::Fetch);
    EXPECT_EQ(step.date, "2015-06-10");
    EXPECT_EQ(step.direction, "0");
    days.fetched(dayOf("2015-06-09"));
    step = days.back();
    ASSERT_EQ(step.step, LoadedDiaryDays::Step::Fetch);
    EXPECT_EQ(step.date, "2015-06-09");
    EXPECT_EQ(step.direction, "0");
    days.fetched(dayOf("2015-06-08"));
    EXPECT_EQ(days.shownDate(), "2015-06-08");
    EXPECT_EQ(days.forward("2015-06-10").step, LoadedDiaryDays::Step::Shown);
    EXPECT_EQ(days.forward("2015-06-10").step, LoadedDiaryDays::Step::Shown);
    EXPECT_EQ(days.shownDate(), "2015-06-10");
    EXPECT_EQ(days.forward("2015-06-10").step, LoadedDiaryDays::Step::AtLimit);
    EXPECT_EQ(days.index(), 0);
}

TEST(LoadedDiaryDaysTest, LimitsFailuresAndTheCalendarJump)
{
    LoadedDiaryDays days({dayOf("2015-06-01")}, "2015-06-01");
    EXPECT_EQ(days.back().step, LoadedDiaryDays::Step::AtLimit);  // the first diary day

    days.replaceWith(dayOf("2015-06-05"));
    auto step = days.forward("2015-06-10");
    ASSERT_EQ(step.step, LoadedDiaryDays::Step::Fetch);
    EXPECT_EQ(step.date, "2015-06-05");
    EXPECT_EQ(step.direction, "1");
    EXPECT_EQ(days.back().step, LoadedDiaryDays::Step::AtLimit);  // one step at a time
    days.fetchFailed();
    EXPECT_EQ(days.shownDate(), "2015-06-05");
    ASSERT_EQ(days.forward("2015-06-10").step, LoadedDiaryDays::Step::Fetch);
    days.fetched(dayOf("2015-06-06"));
    EXPECT_EQ(days.days().size(), 2);
    EXPECT_EQ(days.shownDate(), "2015-06-06");
    EXPECT_EQ(days.index(), 0);

    ASSERT_EQ(days.back().step, LoadedDiaryDays::Step::Shown);
    ASSERT_EQ(days.back().step, LoadedDiaryDays::Step::Fetch);
    days.fetchFailed();
    EXPECT_EQ(days.shownDate(), "2015-06-05");
}

TEST(LoadedDiaryDaysTest, RecordChangesCorrectTheKindsTotal)
{
    LoadedDiaryDays days({dayOf("2015-06-10", 1500, 1200, 300)}, "2015-06-01");
    days.append(4, {record("牛排", "350", 12, 1)});
    EXPECT_EQ(days.shown().value("total_intake_calorie"), "1550");
    EXPECT_EQ(DiaryDay::records(days.shown(), 4).size(), 1);

    days.append(6, {QVariantMap{{"name", "跑步"}, {"calorie", "100.9"}, {"sport_id", "3"}}});
    EXPECT_EQ(days.shown().value("total_consume_calorie"), "400");  // the integer part counts

    days.replace(4, 0, record("牛排", "250", 12, 1));
    EXPECT_EQ(days.shown().value("total_intake_calorie"), "1450");
    days.remove(4, 0);
    EXPECT_EQ(days.shown().value("total_intake_calorie"), "1200");

    days.append(2, {record("a", "100"), record("b", "150"), record("c", "200")});
    EXPECT_EQ(days.shown().value("total_intake_calorie"), "1650");
    const QVariantList lunch = DiaryDay::records(days.shown(), 2);
    ASSERT_EQ(lunch.size(), 3);
    EXPECT_EQ(lunch.at(2).toMap().value("name"), "c");
}

TEST(LoadedDiaryDaysTest, ConfirmedQuickChangesFindTheirRecordWhereverThePageMoved)
{
    const QVariantList foods{QVariant(QVariantList{record("粥", "100", 0, 41), record("蛋", "80", 0, 42)})};
    LoadedDiaryDays days({dayOf("2015-06-10", 1500, 180, 0, foods)}, "2015-06-01");
    ASSERT_EQ(days.back().step, LoadedDiaryDays::Step::Fetch);
    days.fetched(dayOf("2015-06-09", 1500, 0, 0, foods));  // the page shows another day now

    EXPECT_TRUE(days.replaceRecord("2015-06-10", 0, 42, record("蛋", "150", 0, 42)));
    const QVariantMap today = days.days().at(0).toMap();
    EXPECT_EQ(today.value("total_intake_calorie"), "250");
    EXPECT_EQ(DiaryDay::records(today, 0).at(1).toMap().value("calorie"), "150");
    EXPECT_EQ(days.shown().value("total_intake_calorie"), "0");  // the shown day untouched

    EXPECT_TRUE(days.removeRecord("2015-06-10", 0, 41));
    EXPECT_EQ(days.days().at(0).toMap().value("total_intake_calorie"), "150");
    EXPECT_FALSE(days.removeRecord("2015-06-10", 0, 41));  // gone already
    EXPECT_FALSE(days.replaceRecord("2015-05-01", 0, 42, {}));
}

TEST(LoadedDiaryDaysTest, CollectingFlagsTheItemInEveryLoadedDay)
{
    QVariantList foods;
    for (int kind = 0; kind < 8; ++kind)
        foods.append(QVariant(QVariantList{kind < 6 ? record("饭", "100", 17) : QVariantMap{{"sport_id", "17"}}}));
    LoadedDiaryDays days({dayOf("2015-06-10", 1500, 0, 0, foods)}, "2015-06-01");
    days.back();
    days.fetched(dayOf("2015-06-09", 1500, 0, 0, foods));

    days.setCollected(false, 17, true);
    for (const QVariant& day : days.days()) {
        for (int kind = 0; kind < 8; ++kind) {
            const QVariantMap r = DiaryDay::records(day.toMap(), kind).first().toMap();
            EXPECT_EQ(r.value("collect_flag").toString(), kind < 6 ? "1" : "") << kind;
        }
    }
    days.setCollected(true, 17, true);
    days.setCollected(false, 17, false);
    const QVariantMap day = days.days().at(1).toMap();
    EXPECT_EQ(DiaryDay::records(day, 3).first().toMap().value("collect_flag"), "0");
    EXPECT_EQ(DiaryDay::records(day, 7).first().toMap().value("collect_flag"), "1");
}
