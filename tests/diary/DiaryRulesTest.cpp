// The diary's widget-free rules: weather texts, titles, the measurement link, paging and the
// step after a delete, the report's inputs and the calendar's month.
#include "DiaryFixture.h"

#include "diary/rules/DiaryCalendarMonth.h"
#include "diary/rules/DiaryDates.h"
#include "diary/rules/DiaryPaging.h"
#include "diary/rules/DiaryReportInputs.h"
#include "diary/rules/MeasurementLink.h"
#include "diary/rules/MoodDiaryManager.h"
#include "diary/rules/WeatherTable.h"
#include "platform/kit/MonthGrid.h"

#include <gtest/gtest.h>

using namespace DiaryFixture;

TEST(DiaryWeatherTableTest, TextsSelectTheirWeather)
{
    const QList<QPair<QString, int>> cases{
        {"晴", 1},       {"多云转晴", 2}, {"阴转小雨", 3}, {"冻雨", 4},     {"大暴雨转特大暴雨", 5},
        {"雷阵雨伴有冰雹", 6}, {"暴雪转大雪", 8}, {"沙尘暴", 1},   {"多云转晴转阴", 1}, {"晴 ", 1},
    };
    for (const auto& [text, weather] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(WeatherTable::weatherTypeForText(text), std::optional<int>(weather));
    }
    EXPECT_EQ(WeatherTable::weatherTypeForText(QString()), std::nullopt);
}

TEST(DiaryDatesTest, WriteScreenTitle)
{
    EXPECT_EQ(DiaryDates::writeScreenTitle(QDate(2015, 7, 5)), "7月5日 周日");
    EXPECT_EQ(DiaryDates::writeScreenTitle(QDate(2015, 12, 19)), "12月19日 周六");
    EXPECT_EQ(DiaryDates::weekdayName(QDate(2015, 7, 6)), "周一");
}

TEST(DiaryMeasurementLinkTest, TheTestsRunInOrder)
{
    using A = MeasurementLink::Action;
    auto measurement = [](const QString& bodyfat, const QVariant& serverId) {
        QVariantMap m{{"bodyfat", bodyfat}};
        if (serverId.isValid())
            m.insert("serverID", serverId);
        return std::optional<QVariantMap>(m);
    };
    struct Case {
        const char* name;
        std::optional<QVariantMap> newest;
        bool baby, linked;
        A action;
        QString message, id;
    };
    const QList<Case> cases{
        {"no measurement", std::nullopt, false, false, A::Refuse, "没有称重数据，无法关联！", "0"},
        {"5.0 is not a body fat", measurement("5.0", "88"), false, false, A::Refuse,
         "最后一次测量数据为不正确测量数据，无法关联！", "0"},
        {"75.0 neither", measurement("75.0", "88"), false, false, A::Refuse, "最后一次测量数据为不正确测量数据，无法关联！", "0"},
        {"and it guards unlinking", measurement("75.0", "88"), false, true, A::Refuse,
         "最后一次测量数据为不正确测量数据，无法关联！", "0"},
        {"5.1 links", measurement("5.1", "88"), false, false, A::Link, "", "88"},
        {"74.9 links", measurement("74.9", "88"), false, false, A::Link, "", "88"},
        {"a baby's 3.0 links", measurement("3.0", "88"), true, false, A::Link, "", "88"},
        {"linked: unlink, no message", measurement("20", "88"), false, true, A::Unlink, "", "0"},
        {"no server id", measurement("20", QVariant()), false, false, A::Refuse, "没有测量数据，无法关联！", "0"},
        {"not uploaded", measurement("20", "0"), false, false, A::Refuse, "最后一次测量数据没有上传云端，无法关联！", "0"},
        {"empty id", measurement("20", ""), false, false, A::Refuse, "最后一次测量数据没有上传云端，无法关联！", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasurementLink link = MeasurementLink::decide(c.newest, c.baby, c.linked);
        EXPECT_EQ(link.action, c.action);
        EXPECT_EQ(link.message, c.message);
        EXPECT_EQ(link.measurementId, c.id);
    }
}

namespace {
// 07: 21:00, 08:00 / 06: 09:00 / 05: 22:00, 12:00, 07:00
QVariantList diaryList()
{
    QVariantList entries;
    for (const char* at : {"2015-03-07 21:00:00", "2015-03-07 08:00:00", "2015-03-06 09:00:00", "2015-03-05 22:00:00",
                           "2015-03-05 12:00:00", "2015-03-05 07:00:00"})
        entries << entry(at, -1);
    return MoodDiaryManager::groupByDay(entries);
}

QVariantList without(QVariantList sections, DiaryPosition at)
{
    QVariantList rows = sections.at(at.section).toList();
    rows.removeAt(at.row);
    if (rows.isEmpty())
        sections.removeAt(at.section);
    else
        sections[at.section] = rows;
    return sections;
}

QString createdAtAt(const QVariantList& sections, DiaryPosition at)
{
    return at.entryIn(sections)->value("local_created_at").toString();
}
} // namespace

TEST(DiaryPagingTest, SwipesWalkTheListAndStopAtItsEnds)
{
    const MoodDiaryList list = MoodDiaryList::fromSections(diaryList());
    EXPECT_EQ(DiaryPaging::older(list, {0, 1}), (DiaryPosition{1, 0}));  // oldest of a day: newest of the day before
    EXPECT_EQ(DiaryPaging::newer(list, {1, 0}), (DiaryPosition{0, 1}));  // and back to the oldest of the later day
    EXPECT_EQ(DiaryPaging::older(list, {2, 0}), (DiaryPosition{2, 1}));
    EXPECT_EQ(DiaryPaging::newer(list, {0, 0}), std::nullopt);
    EXPECT_EQ(DiaryPaging::older(list, {2, 2}), std::nullopt);
}

TEST(DiaryPagingTest, AfterADeleteThePageShowsTheNeighbour)
{
    struct Case {
        const char* name;
        DiaryPosition deleted;
        DiaryPosition shown;
        bool forward;
        QString shownCreatedAt;
    };
    const QList<Case> cases{
        {"the last of the list: the one before it, backwards", {2, 2}, {2, 1}, false, "2015-03-05 12:00:00"},
        {"the last of a day with more: the first of the next day", {0, 1}, {1, 0}, true, "2015-03-06 09:00:00"},
        {"the only one of a day in the middle: indexes stay", {1, 0}, {1, 0}, true, "2015-03-05 22:00:00"},
        {"one in the middle of a day: the next takes its place", {2, 1}, {2, 1}, true, "2015-03-05 07:00:00"},
    };
    const QVariantList before = diaryList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantList after = without(before, c.deleted);
        const auto next = DiaryPaging::afterDelete(MoodDiaryList::fromSections(before), MoodDiaryList::fromSections(after),
                                                   c.deleted, createdAtAt(before, c.deleted));
        ASSERT_TRUE(next);
        EXPECT_EQ(next->position, c.shown);
        EXPECT_EQ(next->forward, c.forward);
        EXPECT_EQ(createdAtAt(after, next->position), c.shownCreatedAt);
    }
}

TEST(DiaryPagingTest, AfterDeletingTheOnlyOrALastOfTheSameTimeEntry)
{
    const QVariantList one = MoodDiaryManager::groupByDay({entry("2015-03-07 21:00:00", -1)});
    EXPECT_EQ(DiaryPaging::afterDelete(MoodDiaryList::fromSections(one), {}, {0, 0}, "2015-03-07 21:00:00"), std::nullopt);

    // Two entries of the same second: deleting the last must not step past the list's end.
    const QVariantList twins = MoodDiaryManager::groupByDay({entry("2015-03-07 21:00:00", -1), entry("2015-03-07 21:00:00", 5)});
    const auto next = DiaryPaging::afterDelete(MoodDiaryList::fromSections(twins), MoodDiaryList::fromSections(without(twins, {0, 1})),
                                               {0, 1}, "2015-03-07 21:00:00");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->position, (DiaryPosition{0, 0}));
}

TEST(DiaryReportInputsTest, UnitsAndTheCurrentUsersNames)
{
    QVariantMap m;
    for (const char* key : {"weight", "bmi", "bodyfat", "muscle", "visfat", "water", "bodyage", "subfat", "scale_type",
                            "resistance", "second_resistance", "body_shape", "fat_free_weight", "protein", "sinew",
                            "waistline", "hip"})
        m.insert(key, QString::fromLatin1(key).toUpper());
    m.insert("bmr", "152.6");
    m.insert("bone", "27");
    m.insert("score", "86.24");
    m.insert("gender", "1");
    m.insert("birthday", "1980-02-01");
    m.insert("height", "172");
    const QVariantMap user{{"nick_name", "小李"}, {"avatar", "head.png"}, {"serverID", "42"}};
    const auto inputs = DiaryReportInputs::from(m, user);
    ASSERT_TRUE(inputs);
    ASSERT_EQ(inputs->measuredData.size(), 17);
    EXPECT_EQ(inputs->measuredData.at(5), "1526");
    EXPECT_EQ(inputs->measuredData.at(7), "2.7");
    EXPECT_EQ(inputs->measuredData.at(0), "WEIGHT");
    EXPECT_EQ(inputs->measuredData.at(16), "SINEW");
    EXPECT_EQ(inputs->userInfo, (QStringList{"小李", "head.png", "1", "1980-02-01", "172", "1", "1", "WAISTLINE", "HIP", "42"}));
    EXPECT_EQ(inputs->score, "86.2");

    m.remove("protein");
    EXPECT_EQ(DiaryReportInputs::from(m, user), std::nullopt);
}

TEST(DiaryCalendarMonthTest, LinesOfTheGrid)
{
    struct Case {
        QDate first;
        int blanks, lines;
    };
    // February 2015 starts on a Sunday; August 2015 (31 days) on a Saturday.
    const QList<Case> cases{{QDate(2015, 2, 1), 0, 4}, {QDate(2015, 8, 1), 6, 6}, {QDate(2015, 3, 1), 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toString().toStdString());
        const MonthGrid grid(c.first);
        EXPECT_EQ(grid.leadingBlanks(), c.blanks);
        EXPECT_EQ(DiaryCalendarMonth::lineCount(grid.leadingBlanks(), grid.dayCount()), c.lines);
        EXPECT_EQ(grid.rowCount(), c.lines);
    }
}

TEST(DiaryCalendarMonthTest, AMonthsSectionsByDay)
{
    QVariantList entries;
    for (const char* at : {"2015-04-01 08:00:00", "2015-03-31 21:00:00", "2015-03-31 08:00:00", "2015-03-05 08:00:00",
                           "2015-02-28 08:00:00", "2014-12-01 08:00:00"})
        entries << entry(at, -1);
    const MoodDiaryList list = MoodDiaryList::fromSections(MoodDiaryManager::groupByDay(entries));
    const QMap<int, QVariantList> march = DiaryCalendarMonth::sectionsOf(list, QDate(2015, 3, 1));
    EXPECT_EQ(march.keys(), (QList<int>{5, 31}));
    EXPECT_EQ(march.value(31), MoodDiaryManager::groupByDay(entries).at(1).toList());
    EXPECT_TRUE(DiaryCalendarMonth::sectionsOf(list, QDate(2015, 1, 1)).isEmpty());
    EXPECT_EQ(DiaryCalendarMonth::sectionsOf(list, QDate(2014, 12, 1)).keys(), QList<int>{1});
    EXPECT_EQ(DiaryCalendarMonth::sectionsOf(list, QDate(2015, 4, 1)).keys(), QList<int>{1});
    EXPECT_EQ(DiaryCalendarMonth::oldestMonth(list), "2014-12");
    EXPECT_EQ(DiaryCalendarMonth::oldestMonth({}), "");
}
