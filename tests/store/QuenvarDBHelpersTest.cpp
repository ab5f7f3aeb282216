#include "platform/foundation/Clock.h"
#include "platform/foundation/NullMarker.h"
#include "store/QuenvarDB.h"
#include "support/QtPrinters.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <vector>

namespace {

const QString kNothing;  // a null QString stands for "nothing"

TEST(QuenvarDBValuesTest, NothingNullAndValues)
{
    EXPECT_TRUE(NullMarker::is(QuenvarDB::nilFilter(QVariant())));
    EXPECT_FALSE(QuenvarDB::isDBNull(QVariant()));
    EXPECT_TRUE(QuenvarDB::isDBNull(NullMarker::value()));

    struct Case {
        QVariant in;
        QVariant toString, toString0, toString1, toString2;
    };
    const std::vector<Case> cases{
        {QVariant(), "", "0", "1", "2"},
        {NullMarker::value(), "", "0", "1", "2"},
        {QVariant(QStringLiteral("")), "", "", "", ""},  // an empty text is a value
        {QVariant(QStringLiteral("7")), "7", "7", "7", "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuenvarDB::valueToString(c.in), c.toString);
        EXPECT_EQ(QuenvarDB::valueToString0(c.in), c.toString0);
        EXPECT_EQ(QuenvarDB::valueToString1(c.in), c.toString1);
        EXPECT_EQ(QuenvarDB::valueToString2(c.in), c.toString2);
    }
    // A number stays a number.
    EXPECT_EQ(QuenvarDB::valueToString(QVariant(5)).typeId(), QMetaType::Int);
    EXPECT_TRUE(NullMarker::is(QuenvarDB::getString(NullMarker::value())));
    EXPECT_EQ(QuenvarDB::getString(QVariant()), QVariant(QStringLiteral("")));
}

TEST(QuenvarDBDatesTest, TodayAndNowComeFromTheClock)
{
    Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(8, 5, 9)));
    EXPECT_EQ(QuenvarDB::GetDate(), QStringLiteral("2015-06-01 08:05:09"));
    EXPECT_EQ(QuenvarDB::GetDateOnlyDay(), QStringLiteral("2015-06-01"));
    EXPECT_EQ(QuenvarDB::ageByTime(QStringLiteral("1990-12-31")), 25);  // month and day play no part
    EXPECT_EQ(QuenvarDB::numberOfDaysFromTodayByTime(QStringLiteral("2015-04-20")), 12);
}

// The moment written into every saved record: as the C locale writes "yyyy-MM-dd HH:mm:ss".
TEST(QuenvarDBDatesTest, NowIsWrittenAsTheLocalePatternWritesIt)
{
    const QDateTime moments[] = {
        QDateTime(QDate(2015, 6, 1), QTime(0, 0)),        QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(2000, 1, 1), QTime(9, 8, 7)),     QDateTime(QDate(1000, 10, 10), QTime(10, 10, 10)),
        QDateTime(QDate(999, 3, 4), QTime(5, 6, 7)),      QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(10000, 1, 1), QTime(1, 2, 3)),    QDateTime(QDate(-44, 3, 15), QTime(12, 0)),
    };
    for (const QDateTime& moment : moments) {
        Clock::setFixed(moment);
        EXPECT_EQ(QuenvarDB::GetDate(), QLocale::c().toString(moment, QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            << moment.toString(Qt::ISODate).toStdString();
    }
}

TEST(QuenvarDBDatesTest, ReadingAndWritingMoments)
{
    EXPECT_FALSE(QuenvarDB::dateFromString(QStringLiteral("2015-06-01 10:00:00")).isValid());
    EXPECT_FALSE(QuenvarDB::dateFromString(QStringLiteral("yesterday")).isValid());
    const QDateTime midnight = QuenvarDB::dateFromString(QStringLiteral("2015-06-01"));
    EXPECT_EQ(midnight, QDateTime(QDate(2015, 6, 1), QTime(0, 0)));

    EXPECT_EQ(QuenvarDB::dateToValue(QDateTime()), QStringLiteral(""));
    EXPECT_EQ(QuenvarDB::dateToValue(QDateTime::fromMSecsSinceEpoch(1600)), QStringLiteral("2"));
    EXPECT_EQ(QuenvarDB::valueToDate(QVariant(qint64(86400))), QDateTime::fromSecsSinceEpoch(86400));
    EXPECT_EQ(QuenvarDB::valueToDate(QStringLiteral("2015-06-01")), midnight);
    EXPECT_FALSE(QuenvarDB::valueToDate(NullMarker::value()).isValid());
    EXPECT_FALSE(QuenvarDB::valueToDate(QVariant(QVariantList())).isValid());
}

struct DayCountCase {
    const char* zone;
    QString start;
    QString end;
    qint64 days;
};

TEST(QuenvarDBDatesTest, ZoneChangesReachLocalTime)
{
    // The cases below only mean something when local time really follows the zone.
    ScopedTimeZone zone("America/New_York");
    EXPECT_EQ(QDate(2015, 3, 8).startOfDay().secsTo(QDate(2015, 3, 9).startOfDay()), 23 * 3600);
}

TEST(QuenvarDBDatesTest, WholeDaysBetweenDaysCountCalendarDays)
{
    const std::vector<DayCountCase> cases{
        {"Asia/Shanghai", "2015-06-10", "2015-06-01", 0},
        {"Asia/Shanghai", kNothing, kNothing, 0},
        {"Asia/Shanghai", kNothing, "2015-03-01", 0},
        {"Asia/Shanghai", "2015-02-27", "2015-03-01", 2},
        {"Asia/Shanghai", "2015-01-01", "2016-01-01", 365},
        // A 47-hour and a 49-hour span are still two days.
        {"America/New_York", "2015-03-07", "2015-03-09", 2},
        {"America/New_York", "2015-10-31", "2015-11-02", 2},
        {"Europe/Berlin", "2015-03-28", "2015-03-30", 2},
        // Here the clocks skip midnight itself.
        {"America/Sao_Paulo", "2015-10-17", "2015-10-19", 2},
    };
    for (const DayCountCase& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(QuenvarDB::numberOfDaysForChart(c.start, c.end), c.days) << c.zone << " " << c.start.toStdString();
    }
}

TEST(QuenvarDBDatesTest, NextDayIsTheFollowingCalendarDay)
{
    const std::vector<std::pair<const char*, std::pair<QString, QString>>> cases{
        {"Asia/Shanghai", {"2015-06-30", "2015-07-01"}},
        {"Asia/Shanghai", {"2015-12-31", "2016-01-01"}},
        {"Asia/Shanghai", {"2016-02-28", "2016-02-29"}},
        {"America/New_York", {"2015-03-08", "2015-03-09"}},
        {"America/New_York", {"2015-11-01", "2015-11-02"}},  // a 25-hour day
        {"America/Sao_Paulo", {"2015-10-17", "2015-10-18"}},
        {"America/Sao_Paulo", {"2015-10-18", "2015-10-19"}},
    };
    for (const auto& [zoneName, days] : cases) {
        ScopedTimeZone zone(zoneName);
        EXPECT_EQ(QuenvarDB::theNextDayForChart(days.first), days.second) << zoneName;
    }
    EXPECT_TRUE(QuenvarDB::theNextDayForChart(QVariant()).isNull());
    EXPECT_TRUE(QuenvarDB::theNextDayForChart(QStringLiteral("not a day")).isNull());
}

TEST(QuenvarDBDatesTest, CalendarDifferences)
{
    // Whole years do not count; a month end steps to the shorter month's end.
    EXPECT_EQ(QuenvarDB::monthByTime(QStringLiteral("2014-01-31"), QStringLiteral("2015-04-30")), 3);
    EXPECT_EQ(QuenvarDB::monthByTime(QStringLiteral("2014-01-31"), QStringLiteral("2015-04-29")), 2);
    EXPECT_EQ(QuenvarDB::monthByTime(QStringLiteral("2015-01-15"), QStringLiteral("2015-02-14")), 0);
    EXPECT_EQ(QuenvarDB::monthByTime(QStringLiteral("2015-03-15"), QStringLiteral("2015-01-15")), -2);
}

struct BucketCase {
    QString day;
    QString month;
    QString season;
    QString year;
};

// A "yyyy-MM-dd" text is the day QDate makes of its numbers, and nothing when QDate makes none.
TEST(QuenvarDBDatesTest, DayFromTextIsTheCalendarsDay)
{
    for (int year : {0, 1, 4, 99, 100, 1582, 1600, 1900, 1999, 2000, 2023, 2024, 2100, 2400, 9999}) {
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                const QString text = QStringLiteral("%1-%2-%3")
                                         .arg(year, 4, 10, QChar(u'0'))
                                         .arg(month, 2, 10, QChar(u'0'))
                                         .arg(day, 2, 10, QChar(u'0'));
                const QDate expected(year, month, day);
                ASSERT_EQ(QuenvarDB::dayFromText(text), expected.isValid() ? expected : QDate()) << text.toStdString();
            }
        }
    }
    for (const char* text : {"2024-1-05", "2024-01-5", "2024/01/05", "2024-01-05 ", "+024-01-05", "２０２４-01-05", ""})
        EXPECT_FALSE(QuenvarDB::dayFromText(QString::fromUtf8(text)).isValid()) << text;
}

TEST(QuenvarDBDatesTest, ChartBucketKeys)
{
    const std::vector<BucketCase> cases{
        {"2015-06-01", "2015-06-01/2015-06-06", "2015-06-01/2015-06-16", "2015-05-01/2015-07-01"},
        {"2015-06-05", "2015-06-01/2015-06-06", "2015-06-01/2015-06-16", "2015-05-01/2015-07-01"},
        {"2015-06-07", "2015-06-06/2015-06-11", "2015-06-01/2015-06-16", "2015-05-01/2015-07-01"},
        {"2015-06-15", "2015-06-11/2015-06-16", "2015-06-01/2015-06-16", "2015-05-01/2015-07-01"},
        {"2015-06-16", "2015-06-16/2015-06-21", "2015-06-16/2015-07-01", "2015-05-01/2015-07-01"},
        {"2015-06-25", "2015-06-21/2015-06-26", "2015-06-16/2015-07-01", "2015-05-01/2015-07-01"},
        {"2015-06-28", "2015-06-26/2015-07-01", "2015-06-16/2015-07-01", "2015-05-01/2015-07-01"},
        {"2015-01-31", "2015-01-26/2015-02-01", "2015-01-16/2015-02-01", "2015-01-01/2015-03-01"},
        {"2015-10-03", "2015-10-01/2015-10-06", "2015-10-01/2015-10-16", "2015-09-01/2015-11-01"},
        {"2015-11-02", "2015-11-01/2015-11-06", "2015-11-01/2015-11-16", "2015-11-01/2016-01-01"},
        // Across the year end.
        {"2015-12-20", "2015-12-16/2015-12-21", "2015-12-16/2016-01-01", "2015-11-01/2016-01-01"},
        {"2015-12-30", "2015-12-26/2016-01-01", "2015-12-16/2016-01-01", "2015-11-01/2016-01-01"},
        {"2015-12-31", "2015-12-26/2016-01-01", "2015-12-16/2016-01-01", "2015-11-01/2016-01-01"},
        {"2016-01-01", "2016-01-01/2016-01-06", "2016-01-01/2016-01-16", "2016-01-01/2016-03-01"},
        // Only year, month and day are read: the time of a date-time text changes nothing.
        {"2015-12-31 23:59:59", "2015-12-26/2016-01-01", "2015-12-16/2016-01-01", "2015-11-01/2016-01-01"},
    };
    for (const BucketCase& c : cases) {
        EXPECT_EQ(QuenvarDB::theNextDayForChart_month(c.day), c.month) << c.day.toStdString();
        EXPECT_EQ(QuenvarDB::theNextDayForChart_season(c.day), c.season) << c.day.toStdString();
        EXPECT_EQ(QuenvarDB::theNextDayForChart_year(c.day), c.year) << c.day.toStdString();
    }
}

} // namespace
