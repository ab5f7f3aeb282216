// The chart check: zero points up to today without the server, the missed range from the server,
// one check at a time.
#include "HouseholdFixture.h"

#include "api/QuenvarClient.h"
#include "api/ReplyEnvelope.h"
#include "measure/ChartCacheCheck.h"
#include "measure/ChartCheckGuard.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartPeriodRebuild.h"
#include "store/ChartSeriesCache.h"
#include "store/ChartSeriesFiles.h"
#include "support/DiskWaitLog.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using Indicator = ChartSeriesFiles::Indicator;
using Period = ChartSeriesFiles::Period;

const QString downloadPath = QStringLiteral("/api/v5/measurements.json");

QVariantList series(const QStringList& datesNewestFirst)
{
    QVariantList points;
    for (const QString& date : datesNewestFirst)
        points.append(QVariantMap{{"date", date}, {"value", "60.5"}});
    return points;
}

QStringList dates(const QVariantList& points)
{
    QStringList out;
    for (const QVariant& p : points)
        out.append(p.toMap().value("date").toString());
    return out;
}

QVariantMap serverMeasurement(const QString& time, const QString& weight)
{
    return {{"weight", weight}, {"bmi", "22.04"}, {"bodyfat", "19.96"}, {"local_updated_at", time}};
}

} // namespace

class ChartCacheCheckTest : public HouseholdTest
{
protected:
    void SetUp() override
    {
        HouseholdTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2015, 3, 4), QTime(9, 0)));
    }

    void seed(Period period, const QStringList& datesNewestFirst)
    {
        const ChartSeriesFiles files = ChartSeriesFiles::forCurrentUser();
        for (Indicator indicator : {Indicator::Weight, Indicator::BMI, Indicator::Fat})
            files.save(indicator, period, series(datesNewestFirst));
    }

    QStringList datesOf(Period period, Indicator indicator = Indicator::Weight)
    {
        return dates(ChartSeriesFiles::forCurrentUser().read(indicator, period));
    }

    // Runs one check to its end.
    void check()
    {
        bool ended = false;
        ChartCacheCheck::checkTheChartDataFromDoc(guard, {[this] { ++kicked; }, [&ended] { ended = true; }});
        ASSERT_TRUE(waitFor([&] { return ended; }));
        settle();
        EXPECT_TRUE(guard->isFree());
    }

    std::shared_ptr<ChartCheckGuard> guard = std::make_shared<ChartCheckGuard>();
    int kicked = 0;
};

TEST_F(ChartCacheCheckTest, WithoutNetworkEveryPeriodGetsZeroPointsUpToToday)
{
    seed(Period::Week, {"2015-03-01", "2015-02-28"});
    seed(Period::Month, {"2015-02-21"});
    seed(Period::Season, {"2015-02-16"});
    seed(Period::Year, {"2014-11-01"});
    setOffline();
    check();

    struct Case {
        Period period;
        QStringList newest;
    };
    const std::vector<Case> cases{
        {Period::Week, {"2015-03-04", "2015-03-03", "2015-03-02", "2015-03-01"}},
        {Period::Month, {"2015-03-01", "2015-02-26", "2015-02-21"}},
        {Period::Season, {"2015-03-01", "2015-02-16"}},
        {Period::Year, {"2015-03-01", "2015-01-01", "2014-11-01"}},
    };
    for (const Case& c : cases) {
        for (Indicator indicator : {Indicator::Weight, Indicator::BMI, Indicator::Fat})
            EXPECT_EQ(datesOf(c.period, indicator).mid(0, c.newest.size()), c.newest) << int(c.period);
    }
    EXPECT_EQ(ChartSeriesFiles::forCurrentUser().read(Indicator::Fat, Period::Week).first().toMap().value("value"), "0");
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(ChartCacheCheckTest, MissingOrCurrentPeriodsAndDatesPastToday)
{
    seed(Period::Week, {"2015-03-02"});
    // No month series; a season already in today's bucket; a year series dated in the future.
    seed(Period::Season, {"2015-03-01"});
    seed(Period::Year, {"2015-05-01"});
    setOffline();
    check();

    EXPECT_EQ(datesOf(Period::Week).mid(0, 3), (QStringList{"2015-03-04", "2015-03-03", "2015-03-02"}));
    EXPECT_EQ(datesOf(Period::Month), QStringList{"2015-03-01"});
    EXPECT_EQ(datesOf(Period::Season), QStringList{"2015-03-01"});
    EXPECT_EQ(datesOf(Period::Year), QStringList{"2015-05-01"}) << "the stepping stops past today";
}

TEST_F(ChartCacheCheckTest, NothingToAskNoRequest)
{
    check();  // no week series at all
    EXPECT_TRUE(datesOf(Period::Month).isEmpty());
    seed(Period::Week, {"2015-03-04"});
    check();
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(ChartCacheCheckTest, ReplyIsMergedWithoutZeroPoints)
{
    seed(Period::Week, {"2015-03-01"});
    seed(Period::Month, {"2015-02-21"});
    server->on("GET", downloadPath,
               ScriptedReply::envelope(
                   20000, QVariantMap{{"measurements",
                                       QVariantList{QVariantMap{{"measurement", serverMeasurement("2015-03-02 08:00:00", "60.50")}},
                                                    QVariantMap{{"measurement", serverMeasurement("2015-03-03 08:00:00", "61.00")}}}}}));
    check();

    ASSERT_EQ(server->requests().size(), 1);
    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.field("local_updated_at"), "2015-03-01");
    EXPECT_FALSE(request.hasField("check_start_date"));
    EXPECT_EQ(request.field("user_id"), "42");

    const QVariantList week = ChartSeriesFiles::forCurrentUser().read(Indicator::Weight, Period::Week);
    QStringList values;
    for (const QVariant& p : week)
        values.append(p.toMap().value("value").toString());
    EXPECT_TRUE(values.contains("60.5"));
    EXPECT_TRUE(values.contains("61.0"));
    EXPECT_TRUE(waitFor([] { return UserDefaults::standard().boolForKey("chartDataProcessDone42"); }))
        << "the other periods are rebuilt";
}

TEST_F(ChartCacheCheckTest, AMeasurementDatedCenturiesAgoIsLeftOut)
{
    seed(Period::Week, {"2015-03-01"});
    const auto reply = [](const QVariantList& measurements) {
        QVariantList held;
        for (const QVariant& m : measurements)
            held.append(QVariantMap{{"measurement", m}});
        return ScriptedReply::envelope(20000, QVariantMap{{"measurements", held}});
    };
    server->on("GET", downloadPath,
               reply({serverMeasurement("1013-05-20 08:00:00", "70.00"), serverMeasurement("2015-03-03 08:00:00", "61.00")}));
    check();
    EXPECT_EQ(datesOf(Period::Week), (QStringList{"2015-03-04", "2015-03-03", "2015-03-02", "2015-03-01"}));

    // Alone in the reply, it leaves the series as without the server's help.
    seed(Period::Week, {"2015-03-01"});
    server->on("GET", downloadPath, reply({serverMeasurement("1013-05-20 08:00:00", "70.00")}));
    check();
    EXPECT_EQ(datesOf(Period::Week), (QStringList{"2015-03-04", "2015-03-03", "2015-03-02", "2015-03-01"}));
}

TEST_F(ChartCacheCheckTest, DaysFilledOfflineAreAskedAgainWhenTheServerAnswers)
{
    seed(Period::Week, {"2015-03-01"});
    setOffline();
    check();
    EXPECT_EQ(datesOf(Period::Week).first(), "2015-03-04");

    Reachability::shared()->setForced(true);
    server->on("GET", downloadPath, ScriptedReply::raw(500, "text/html", "down"));
    check();
    EXPECT_EQ(server->lastRequest().field("local_updated_at"), "2015-03-01");

    server->on("GET", downloadPath,
               ScriptedReply::envelope(20000, QVariantMap{{"measurements",
                                                           QVariantList{QVariantMap{{"measurement", serverMeasurement("2015-03-02 07:00:00", "59.00")}}}}}));
    check();
    EXPECT_EQ(server->lastRequest().field("local_updated_at"), "2015-03-01");
    const QVariantList week = ChartSeriesFiles::forCurrentUser().read(Indicator::Weight, Period::Week);
    const auto day = std::find_if(week.begin(), week.end(),
                                  [](const QVariant& p) { return p.toMap().value("date") == "2015-03-02"; });
    ASSERT_NE(day, week.end());
    EXPECT_EQ(day->toMap().value("value").toString(), "59.0");

    check();  // answered: nothing more to ask
    EXPECT_EQ(server->requests().size(), 2);
}

// The zero points of days filled without the server stand for nothing until it is asked again,
// from the day the mark in the preferences names. A run killed once the filled week is in its
// file must leave that mark in the preferences file too, or the next check would take the zero
// points for the server's word: the mark reaches the file before the points do.
TEST_F(ChartCacheCheckTest, TheMarkOfDaysFilledWithoutTheServerIsInItsFileBeforeThePoints)
{
    const struct {
        const char* what;
        bool offline;
    } cases[] = {{"no network", true}, {"the server failing", false}};
    const QString key = ChartCacheCheck::filledOfflineKey(42);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefaults::standard().removeObjectForKey(key);
        UserDefaults::standard().synchronize();
        seed(Period::Week, {"2015-03-01", "2015-02-28"});
        if (c.offline) {
            setOffline();
        } else {
            Reachability::shared()->setForced(true);
            server->on("GET", downloadPath, ScriptedReply::raw(500, "text/html", "down"));
        }
        QByteArray preferencesAtTheEnd;
        QVariantList weekAtTheEnd;
        bool ended = false;
        // What a kill as the check ends would leave on the disk.
        ChartCacheCheck::checkTheChartDataFromDoc(guard, {nullptr, [&] {
            QFile preferences(UserDefaults::filePath());
            if (preferences.open(QIODevice::ReadOnly))
                preferencesAtTheEnd = preferences.readAll();
            weekAtTheEnd = PropertyList::read(ChartSeriesFiles::forCurrentUser().filePath(Indicator::Weight, Period::Week)).toList();
            ended = true;
        }});
        ASSERT_TRUE(waitFor([&] { return ended; }));
        settle();
        EXPECT_EQ(dates(weekAtTheEnd).value(0), "2015-03-04");
        EXPECT_TRUE(preferencesAtTheEnd.contains(key.toUtf8() + "=2015-03-01")) << preferencesAtTheEnd.constData();
    }
}

TEST_F(ChartCacheCheckTest, ChecksRunOneAfterAnotherWhateverWayTheyEnd)
{
    seed(Period::Week, {"2015-03-01"});
    server->on("GET", downloadPath, ScriptedReply::envelope(40001, QVariant(), SessionKickedMessage).after(100));
    QList<int> requestsAtEnd;
    ChartCacheCheck::Screen screen{[this] { ++kicked; }, [&] { requestsAtEnd.append(server->requests().size()); }};
    ChartCacheCheck::checkTheChartDataFromDoc(guard, screen);
    ChartCacheCheck::checkTheChartDataFromDoc(guard, screen);
    ASSERT_TRUE(waitFor([&] { return requestsAtEnd.size() == 2; }));
    EXPECT_EQ(kicked, 2);
    EXPECT_EQ(requestsAtEnd, (QList<int>{1, 2})) << "the second asked only after the first had its reply";
    EXPECT_EQ(datesOf(Period::Week), QStringList{"2015-03-01"}) << "a kicked session changes no series";
    EXPECT_TRUE(guard->isFree());
}

// At the quit a check still waiting for its guard gives up: the quit does not hang on the held
// guard, the check never runs, and checks started afterwards run as before.
TEST_F(ChartCacheCheckTest, AQuitEndsChecksStillWaitingForTheGuard)
{
    seed(Period::Week, {"2015-03-01"});
    setOffline();
    ASSERT_TRUE(guard->tryAcquire()) << "a check of the screen is running";
    int ended = 0;
    ChartCacheCheck::checkTheChartDataFromDoc(guard, {[this] { ++kicked; }, [&ended] { ++ended; }});
    QTest::qWait(50);

    ChartCacheCheck::abandonWaiting();
    settle();
    guard->release();
    QTest::qWait(100);
    settle();
    EXPECT_EQ(ended, 0) << "the abandoned check ran";
    EXPECT_TRUE(guard->isFree());
    EXPECT_EQ(datesOf(Period::Week), QStringList{"2015-03-01"});

    check();
    EXPECT_EQ(datesOf(Period::Week).first(), "2015-03-04") << "a later check runs";
}

// A newest measurement handed to a check goes into the week series on every road the check
// takes, and only into its own user's: with the check's fill when there is one, by itself when
// the series is full or a kicked session ends the check, at once when another check holds the
// guard (a quit may give that one up), and nowhere when another member is current by then.
TEST_F(ChartCacheCheckTest, AHandedNewestGoesIntoItsOwnUsersWeekWhicheverWayTheCheckGoes)
{
    const QVariantMap newest{{"weight", "62.0"}, {"bmi", "22.0"}, {"bodyfat", "20.0"}, {"date", "2015-02-20"}};
    const auto checkWith = [this, &newest] {
        bool ended = false;
        ChartCacheCheck::checkTheChartDataFromDoc(guard, {[this] { ++kicked; }, [&ended] { ended = true; }}, newest);
        return waitFor([&] { return ended; });
    };

    struct Case {
        const char* road;
        QStringList week;
        std::function<void()> server;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"full up to today: no request", {"2015-03-04", "2015-03-03"}, [] { setOffline(); },
         {"2015-03-04", "2015-03-03", "2015-02-20"}},
        {"no network: filled without the server", {"2015-03-02"}, [] { setOffline(); },
         {"2015-03-04", "2015-03-03", "2015-03-02", "2015-02-20"}},
        {"no series: made from the newest, then filled", {},
         [this] {
             Reachability::shared()->setForced(true);
             server->on("GET", downloadPath, ScriptedReply::envelope(20000, QVariantMap{{"measurements", QVariantList()}}));
         },
         {"2015-03-04", "2015-03-03", "2015-03-02", "2015-03-01", "2015-02-28", "2015-02-27", "2015-02-26",
          "2015-02-25", "2015-02-24", "2015-02-23", "2015-02-22", "2015-02-21", "2015-02-20"}},
        {"session kicked: the newest alone", {"2015-03-02"},
         [this] {
             Reachability::shared()->setForced(true);
             server->on("GET", downloadPath, ScriptedReply::envelope(40001, QVariant(), SessionKickedMessage));
         },
         {"2015-03-02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        seed(Period::Week, c.week);
        if (c.week.isEmpty())
            ChartSeriesFiles::forCurrentUser().save(Indicator::Weight, Period::Week, std::nullopt);
        c.server();
        ASSERT_TRUE(checkWith());
        EXPECT_EQ(datesOf(Period::Week), c.expected);
        EXPECT_TRUE(guard->isFree());
    }

    // Behind a running check.
    setOffline();
    seed(Period::Week, {"2015-03-04"});
    ASSERT_TRUE(guard->tryAcquire());
    quint64 endedBefore = ChartCacheCheck::checksEnded();
    ChartCacheCheck::checkTheChartDataFromDoc(guard, {}, newest);
    EXPECT_EQ(datesOf(Period::Week), (QStringList{"2015-03-04", "2015-02-20"})) << "in at once";
    guard->release();
    ASSERT_TRUE(waitFor([&] { return ChartCacheCheck::checksEnded() > endedBefore; }));
    EXPECT_EQ(datesOf(Period::Week), (QStringList{"2015-03-04", "2015-02-20"}));

    // Another member current by the time the check runs: his series stays as it was.
    makeCurrent(QStringLiteral("2"));
    seed(Period::Week, {"2015-03-04"});
    makeCurrent(QStringLiteral("1"));
    seed(Period::Week, {"2015-03-04"});
    endedBefore = ChartCacheCheck::checksEnded();
    ChartCacheCheck::checkTheChartDataFromDoc(guard, {}, newest);
    makeCurrent(QStringLiteral("2"));
    ASSERT_TRUE(waitFor([&] { return ChartCacheCheck::checksEnded() > endedBefore; }));
    EXPECT_EQ(datesOf(Period::Week), QStringList{"2015-03-04"});
    makeCurrent(QStringLiteral("1"));
    EXPECT_EQ(datesOf(Period::Week), QStringList{"2015-03-04"});
}

// A check started beside the newest measurement's download asks the server at once, with the
// download's answer still out, and changes the series only once the download has handed its
// record on, whichever of the two answers comes first: the series end as a check started after
// the download's answer leaves them, and reach the disk as that check's do (the download hands
// its record on within its own scope of kept writes, which must not take the check's in). A
// download that hands nothing on (it ended in a sign-out) leaves the series and the session to
// it, whatever the check's own answer said. Without a series the check asks from the record's
// day, so it asks only once the record is in.
TEST_F(ChartCacheCheckTest, ACheckBesideTheNewestAsksAtOnceAndWritesOnceTheRecordIsIn)
{
    const QVariantMap newest{{"weight", "62.0"}, {"bmi", "22.0"}, {"bodyfat", "20.0"}, {"date", "2015-02-20"}};
    const ScriptedReply twoDays = ScriptedReply::envelope(
        20000, QVariantMap{{"measurements",
                            QVariantList{QVariantMap{{"measurement", serverMeasurement("2015-03-02 08:00:00", "60.50")}},
                                         QVariantMap{{"measurement", serverMeasurement("2015-03-03 08:00:00", "61.00")}}}}});
    const ScriptedReply none = ScriptedReply::envelope(20000, QVariantMap{{"measurements", QVariantList()}});
    const ScriptedReply kickedOut = ScriptedReply::envelope(40001, QVariant(), SessionKickedMessage);
    const ScriptedReply refused = ScriptedReply::envelope(50000, QVariant(), QStringLiteral("busy"));
    enum class Record { AfterTheCheckAnswer, BeforeTheCheckAnswer, Never };
    struct Case {
        const char* road;
        QStringList week;
        ScriptedReply answer;
        Record record;
        int signOuts;
    };
    const std::vector<Case> cases{
        {"days from the server, the record after them", {"2015-03-01"}, twoDays, Record::AfterTheCheckAnswer, 0},
        {"days from the server, the record before them", {"2015-03-01"}, twoDays, Record::BeforeTheCheckAnswer, 0},
        {"no days from the server", {"2015-03-01"}, none, Record::AfterTheCheckAnswer, 0},
        {"the server refused, the record after it", {"2015-03-01"}, refused, Record::AfterTheCheckAnswer, 0},
        {"the server refused, the record before it", {"2015-03-01"}, refused, Record::BeforeTheCheckAnswer, 0},
        {"a kicked session", {"2015-03-01"}, kickedOut, Record::AfterTheCheckAnswer, 1},
        {"no series yet", {}, none, Record::BeforeTheCheckAnswer, 0},
        {"the download signed out", {"2015-03-01"}, twoDays, Record::Never, 0},
        {"both signed out", {"2015-03-01"}, kickedOut, Record::Never, 0},
    };
    // The other periods' rebuild after a merge runs on: it ends before the series are looked at.
    const auto allDone = [] {
        ChartPeriodRebuild::finishRunning();
        settle();
    };
    const auto setUp = [this, &allDone](const Case& c) {
        allDone();
        seed(Period::Week, c.week);
        if (c.week.isEmpty()) {
            for (Indicator indicator : ChartSeriesFiles::indicators)
                ChartSeriesFiles::forCurrentUser().save(indicator, Period::Week, std::nullopt);
        }
        for (Period period : {Period::Month, Period::Season, Period::Year}) {
            for (Indicator indicator : ChartSeriesFiles::indicators)
                ChartSeriesFiles::forCurrentUser().save(indicator, period, std::nullopt);
        }
        UserDefaults::standard().removeObjectForKey(ChartCacheCheck::filledOfflineKey(42));
    };
    const auto allSeries = [] {
        QList<QVariantList> all;
        for (Indicator indicator : ChartSeriesFiles::indicators) {
            for (Period period : {Period::Week, Period::Month, Period::Season, Period::Year})
                all.append(ChartSeriesFiles::forCurrentUser().read(indicator, period));
        }
        return all;
    };
    const QString seriesFolder = ChartSeriesFiles::forCurrentUser().folder() + u'/';
    const auto seriesKept = [&seriesFolder] {
        DiskFlush::finish();
        long kept = 0;
        for (const DiskWait& wait : DiskWaitLog::take())
            kept += wait.path.startsWith(seriesFolder) ? 1 : 0;
        return kept;
    };
    // As the download hands its record on.
    const auto handOnWithin = [](const std::function<void(const QVariantMap&)>& handOn, const QVariantMap& record) {
        const AtomicFile::KeptOffThisThread downloadsScope;
        handOn(record);
    };
    const DiskWaitLog log;
    Reachability::shared()->setForced(true);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        server->on("GET", downloadPath, c.answer);
        // What a check started after the download's answer leaves.
        setUp(c);
        seriesKept();
        const QList<QVariantList> untouched = allSeries();
        if (c.record != Record::Never) {
            bool ended = false;
            ChartCacheCheck::checkTheChartDataFromDoc(guard, {nullptr, [&ended] { ended = true; }}, newest);
            ASSERT_TRUE(waitFor([&] { return ended; }));
            allDone();
        }
        const QList<QVariantList> expected = allSeries();
        const long expectedKept = seriesKept();

        setUp(c);
        seriesKept();
        kicked = 0;
        server->hold("GET", downloadPath);
        const int requestsBefore = int(server->requests().size());
        const quint64 endedBefore = ChartCacheCheck::checksEnded();
        std::function<void(const QVariantMap&)> handOn =
            ChartCacheCheck::checkBesideNewest(guard, {[this] { ++kicked; }, nullptr});
        if (c.week.isEmpty()) {
            settle();
            EXPECT_EQ(int(server->requests().size()), requestsBefore) << "asked before the record gave its day";
            handOnWithin(handOn, newest);
        }
        ASSERT_TRUE(server->waitForRequests(requestsBefore + 1)) << "the check did not ask at once";
        if (c.record == Record::BeforeTheCheckAnswer && !c.week.isEmpty()) {
            handOnWithin(handOn, newest);
            settle();
            EXPECT_TRUE(allSeries() == untouched) << "written before the check's answer";
        }
        QSignalSpy answered(&QuenvarClient::serverAnswered(), &ChangeNotice::changed);
        server->release();
        ASSERT_TRUE(answered.wait(20000));
        settle();
        if (c.record == Record::AfterTheCheckAnswer) {
            EXPECT_TRUE(allSeries() == untouched) << "written before the record was in";
            EXPECT_FALSE(guard->isFree());
            handOnWithin(handOn, newest);
        } else if (c.record == Record::Never) {
            handOn = nullptr;
        }
        ASSERT_TRUE(waitFor([&] { return ChartCacheCheck::checksEnded() > endedBefore; }));
        allDone();
        EXPECT_TRUE(guard->isFree());
        EXPECT_TRUE(allSeries() == expected) << "the series differ from a check started after the answer";
        EXPECT_EQ(seriesKept(), expectedKept) << "series files kept on the disk";
        EXPECT_EQ(kicked, c.signOuts);
        EXPECT_EQ(int(server->requests().size()), requestsBefore + 1);
    }
}
