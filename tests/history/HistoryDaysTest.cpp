#include "history/HistoryDays.h"

#include "store/PackedTextRows.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

QVariantMap record(const QString& id, const QString& time, const QString& weight = "60")
{
    return QVariantMap{{"data_id", id}, {"local_updated_at", time}, {"weight", weight}, {"bodyfat", "20"}};
}

QVariantList group(const QString& day, const QVariantList& records)
{
    QVariantList g{day};
    g.append(records);
    return g;
}

QVariantMap page(int announced, std::initializer_list<QVariantList> groups)
{
    QVariantList measurements;
    for (const QVariantList& g : groups)
        measurements.append(QVariant(g));
    return QVariantMap{{"data_nums", announced}, {"measurements", measurements}};
}

QStringList ids(const HistoryDays::Entries& entries)
{
    QStringList out;
    for (const QStringList& e : entries)
        out.append(e.value(0));
    return out;
}

QVariantMap packedDays(QVariantMap days)
{
    for (QVariant& day : days) {
        PackedTextRows::Source source(new PackedTextRows::Bytes);
        source->bytes = PackedTextRows::blockOf(day.toList());
        day = PackedTextRows::within(source, 0, source->bytes.size())->toVariant();
    }
    return days;
}

} // namespace

TEST(HistoryDaysTest, PagesMergeDayByDayAndTheLaterListWins)
{
    HistoryDays days;
    const QStringList first = days.mergePage(
        page(2, {group("2015-03-02", {record("7", "2015-03-02 08:00:00"), record("8", "2015-03-02 20:00:00")}),
                 group("2015-03-01", {record("6", "2015-03-01 08:00:00")})}),
        false);
    EXPECT_EQ(first, (QStringList{"2015-03-02", "2015-03-01"}));
    const HistoryDays::Entries day = days.entries("2015-03-02");
    ASSERT_EQ(day.size(), 2);
    EXPECT_EQ(day.first().size(), 26);
    EXPECT_EQ(day.first().value(1), "2015-03-02 08:00:00");
    EXPECT_EQ(day.first().value(4), "60");

    days.mergePage(page(2, {group("2015-03-02", {record("9", "2015-03-02 21:00:00")}), group("2015-02-27", {})}), false);
    EXPECT_EQ(ids(days.entries("2015-03-02")), QStringList{"9"});
    EXPECT_TRUE(days.contains("2015-02-27"));  // a group with its day alone stores an empty day
    EXPECT_TRUE(days.entries("2015-02-27").isEmpty());
    EXPECT_EQ(days.days(), (QStringList{"2015-03-02", "2015-03-01", "2015-02-27"}));

    // The cache round trip keeps every day and entry.
    const HistoryDays back = HistoryDays::fromCache(days.toCache());
    EXPECT_EQ(back.days(), days.days());
    EXPECT_EQ(back.entries("2015-03-01"), days.entries("2015-03-01"));
}

TEST(HistoryDaysTest, ReplyWithFewerGroupsThanAnnouncedIsReadAsFarAsItGoes)
{
    HistoryDays days;
    const QStringList got = days.mergePage(page(5, {group("2015-03-02", {record("7", "2015-03-02 08:00:00")})}), false);
    EXPECT_EQ(got, QStringList{"2015-03-02"});
    EXPECT_EQ(days.days(), QStringList{"2015-03-02"});

    // Fewer announced than sent: only the announced ones; none announced: nothing changes.
    days.mergePage(page(1, {group("2015-03-05", {record("1", "2015-03-05 08:00:00")}),
                            group("2015-03-04", {record("2", "2015-03-04 08:00:00")})}),
                   false);
    EXPECT_FALSE(days.contains("2015-03-04"));
    EXPECT_TRUE(days.mergePage(page(0, {group("2015-03-06", {})}), false).isEmpty());
    EXPECT_FALSE(days.contains("2015-03-06"));
    EXPECT_TRUE(days.mergePage(QVariantMap{{"data_nums", "garbage"}}, false).isEmpty());
}

// The cache's days as given, and packed as a new process reads them from the parsed copy.
TEST(HistoryDaysTest, RefreshKeepsThePagesDaysAndTheMeasurementsOnlyOnThePhone)
{
    const QVariantMap cache{
        {"2015-03-02", QVariantList{QVariant(QStringList{"0", "2015-03-02 21:00:00"}),
                                    QVariant(QStringList{"7", "2015-03-02 08:00:00"})}},
        {"2015-02-20", QVariantList{QVariant(QStringList{"3", "2015-02-20 08:00:00"})}},
        {"2015-02-10", QVariantList{QVariant(QStringList{"0", "2015-02-10 08:00:00"})}},
    };
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "as given");
        HistoryDays days = HistoryDays::fromCache(packed ? packedDays(cache) : cache);
        EXPECT_EQ(ids(days.entries("2015-03-02")), (QStringList{"0", "7"}));
        days.mergePage(page(1, {group("2015-03-02", {record("7", "2015-03-02 08:00:00")})}), true);
        EXPECT_EQ(days.days(), (QStringList{"2015-03-02", "2015-02-10"}));
        EXPECT_EQ(ids(days.entries("2015-03-02")), (QStringList{"0", "7"}));
        EXPECT_EQ(ids(days.entries("2015-02-10")), QStringList{"0"});

        // An ordinary page that replaces a day keeps its local-only measurement too.
        days.mergePage(page(1, {group("2015-03-02", {record("8", "2015-03-02 09:00:00")})}), false);
        EXPECT_EQ(ids(days.entries("2015-03-02")), (QStringList{"0", "8"}));

        // A refresh without any day leaves only what the server cannot know.
        days.mergePage(page(0, {}), true);
        EXPECT_EQ(days.days(), (QStringList{"2015-03-02", "2015-02-10"}));
        EXPECT_EQ(ids(days.entries("2015-03-02")), QStringList{"0"});
    }
}

TEST(HistoryDaysTest, TimelineListsTenDaysThenTenMore)
{
    QStringList all;
    for (int i = 0; i < 23; ++i)
        all.append(QDate(2015, 3, 31).addDays(-i).toString("yyyy-MM-dd"));
    EXPECT_EQ(HistoryListing::firstPage(all), all.mid(0, 10));
    EXPECT_EQ(HistoryListing::nextPage(all, all.mid(0, 10)), all.mid(10, 10));
    EXPECT_EQ(HistoryListing::nextPage(all, all.mid(0, 20)), all.mid(20));  // the three left
    EXPECT_TRUE(HistoryListing::nextPage(all, all).isEmpty());
    EXPECT_EQ(HistoryListing::firstPage(all.mid(0, 4)), all.mid(0, 4));
    EXPECT_TRUE(HistoryListing::firstPage({}).isEmpty());
    EXPECT_EQ(HistoryDays::newestFirst({"2015-03-01", "2015-03-09", "2014-12-31", "2015-03-09"}),
              (QStringList{"2015-03-09", "2015-03-09", "2015-03-01", "2014-12-31"}));
}

// The listed days may be the history cache's rather than the first of the person's days: the
// next page is the next ten not listed yet, none skipped, none twice.
TEST(HistoryDaysTest, TheNextPageTakesTheDaysNotListedYet)
{
    QStringList all;
    for (int i = 0; i < 30; ++i)
        all.append(QDate(2015, 3, 31).addDays(-i).toString("yyyy-MM-dd"));
    struct Case {
        const char* what;
        QStringList listed;
        QStringList next;
    };
    const Case cases[] = {
        {"a day only this phone has", QStringList{"2015-04-01"} + all.mid(0, 10), all.mid(10, 10)},
        {"a day no page brought", all.mid(0, 4) + all.mid(5, 6), QStringList{all.at(4)} + all.mid(11, 9)},
        {"the cache ahead of the list", all.mid(0, 25), all.mid(25)},
        {"nothing listed", QStringList{}, all.mid(0, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryListing::nextPage(all, c.listed), c.next) << c.what;
}
