// Uploading measurements: the request, pairing the reply with the rows, the ranking, the resend
// of unsent rows and the failures.
#include "HouseholdFixture.h"

#include "api/HttpSession.h"
#include "api/MeasurementUploadIdentifiers.h"
#include "api/QuenvarClient.h"
#include "api/ReplyEnvelope.h"
#include "platform/foundation/DiskFlush.h"
#include "measure/HealthStoreWriter.h"
#include "measure/MeasurementBacklog.h"
#include "measure/MeasurementSaveSteps.h"
#include "measure/MeasurementUpload.h"
#include "measure/rules/MeasurementHistoryCache.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/PropertyList.h"
#include "probes/DiskWaitCount.h"
#include "store/DBSaveSteps.h"
#include "store/HistoryCacheFiles.h"
#include "store/PropertyListFolder.h"
#include "store/StoreTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const QString uploadPath = QStringLiteral("/api/v5/measurements/synchronize.json");

QVariantMap row(const QString& userId, const QString& userServerId, const QString& date, const QString& usertype = "0")
{
    return {{"userid", userId}, {"user_serverID", userServerId}, {"weight", "60.0"}, {"bodyfat", "18.9"},
            {"subfat", "15.0"}, {"visfat", "7"}, {"bmr", "140.0"}, {"bodyage", "30"}, {"muscle", "40.0"},
            {"bone", "25.0"}, {"bmi", "21.0"}, {"water", "55.0"}, {"date", date}, {"score", "88.0"},
            {"resistance", "500"}, {"second_resistance", "0"}, {"sinew", "46.0"}, {"protein", "18.0"},
            {"body_shape", "5"}, {"fat_free_weight", "48.7"}, {"scale_type", "1"}, {"height", "175"},
            {"gender", "1"}, {"birthday", "1985-02-03"}, {"waistline", "80"}, {"hip", "92"},
            {"usertype", usertype}, {"serverID", "0"}, {"valid", "1"}};
}

QString store(const QVariantMap& record)
{
    return QString::number(DBData().saveUserData(record, record.value("userid").toString()));
}

QVariantMap answer(const QString& dataId, const QString& time, const QString& userId = "42",
                   const QVariant& left = 300, const QVariant& total = 1200)
{
    return {{"data_id", dataId}, {"local_updated_at", time}, {"user_id", userId}, {"left_nums", left},
            {"total_nums", total}};
}

ScriptedReply replyWith(const QVariantList& answers)
{
    QVariantList measurements;
    for (const QVariant& a : answers)
        measurements.append(QVariantMap{{"measurement", a}});
    return ScriptedReply::envelope(20000, QVariantMap{{"measurements", measurements}});
}

QVariantList sentEntries(const RecordedRequest& request)
{
    return Json::parse(request.field("json").toUtf8()).toMap().value("measurements").toList();
}

QString identifiersPath()
{
    return AppHome::documentFilePath(MeasurementUploadIdentifiers::fileName());
}

QVariantMap keptIdentifiers()
{
    return PropertyList::read(identifiersPath()).toMap();
}

} // namespace

class MeasurementUploadTest : public HouseholdTest
{
protected:
    void SetUp() override
    {
        HouseholdTest::SetUp();
        upload = std::make_unique<MeasurementUpload>(MeasurementUpload::Screen{
            [this](const RankingText& text) { shown.append(text); }, [this] { ++kicked; }, [this] { ++handled; }});
    }

    // Runs the resend and waits for its reply to be applied.
    void resendAndWait(int replies = 1)
    {
        upload->syncMeasurement();
        ASSERT_TRUE(waitFor([&] { return handled == replies; }));
    }

    std::unique_ptr<MeasurementUpload> upload;
    QList<RankingText> shown;
    int kicked = 0;
    int handled = 0;
};

TEST_F(MeasurementUploadTest, ResendSendsEveryUnsentRowInOneRequestAndPairsTheReplyByPosition)
{
    const QString first = store(row("1", "42", "2015-05-30 07:00:00"));
    const QString second = store(row("3", "44", "2015-05-31 07:00:00", "3"));
    store(row("2", "43", "2015-05-29 07:00:00"));
    DBData().DoUpdateData({QVariantMap{{"id", "3"}, {"serverID", "900"}, {"date", "2015-05-29 07:00:00"}}});
    server->on("POST", uploadPath,
               replyWith({answer("511", "2015-05-30 07:00:01"), answer("512", "2015-05-31 07:00:02")}));

    resendAndWait();

    ASSERT_EQ(server->requests().size(), 1);
    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.field("terminal_user_session_key"), "session-42");
    const QVariantList entries = sentEntries(request);
    ASSERT_EQ(entries.size(), 2) << "the uploaded row stays out";
    struct Case {
        int index;
        const char* key;
        QString value;
    };
    const std::vector<Case> cases{
        {0, "id", first},      {0, "user_id", "42"},  {0, "category_type", "0"}, {0, "scale_name", ""},
        {1, "id", second},     {1, "user_id", "44"},  {1, "category_type", "1"},
        {0, "local_updated_at", "2015-05-30 07:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entries.at(c.index).toMap().value(c.key).toString(), c.value) << c.index << " " << c.key;
    EXPECT_FALSE(entries.first().toMap().contains("mac")) << "the Data table keeps no address";

    const QVariantMap owners = DBData().findTheLastData("1", 1);
    EXPECT_EQ(owners.value("serverID").toString(), "511");
    EXPECT_EQ(owners.value("date").toString(), "2015-05-30 07:00:01");
    EXPECT_EQ(DBData().findTheLastData("3", 1).value("serverID").toString(), "512");
    EXPECT_EQ(MeasurementHistoryCache::daysOfUser(44).value("2015-05-31").toList().value(0).toStringList().value(0),
              "512");
    EXPECT_TRUE(DBData().WantToUpdateData().empty());
}

TEST_F(MeasurementUploadTest, RankOfTheCurrentUser)
{
    struct Case {
        const char* what;
        QVariant left;
        QVariant total;
        QString ownerOfFirst;
        QString storedRank;  // the owner's User row afterwards
        bool shownRanking;
    };
    const std::vector<Case> cases{
        {"300 of 1200", 300, 1200, "42", "25.0", true},
        {"a total of 0 makes no ranking", 0, 0, "42", "12.5", false},
        {"a missing total makes no ranking", 5, QVariant(), "42", "12.5", false},
        {"first answer of another user", 300, 1200, "43", "12.5", false},
    };
    int second = 0;
    for (const Case& c : cases) {
        DBUser().mergeWithUserNumber("12.5", "1");
        shown.clear();
        const QString time = QStringLiteral("2015-05-30 07:00:%1").arg(++second, 2, 10, QLatin1Char('0'));
        store(row("1", "42", time));
        QVariantMap a = answer(QString::number(600 + second), time, c.ownerOfFirst, c.left, c.total);
        if (!c.total.isValid())
            a.remove("total_nums");
        server->on("POST", uploadPath, replyWith({a}));
        resendAndWait(second);

        EXPECT_EQ(user("1").value("rank").toString(), c.storedRank) << c.what;
        ASSERT_EQ(shown.size(), c.shownRanking ? 1 : 0) << c.what;
        if (c.shownRanking) {
            EXPECT_EQ(shown.first(), (RankingText{25.0, 30, 18.9, RankingText::Ranking})) << c.what;
        }
    }
}

TEST_F(MeasurementUploadTest, LongerReplyIsPairedUpToTheRowsSent)
{
    store(row("1", "42", "2015-05-30 07:00:00"));
    server->on("POST", uploadPath,
               replyWith({answer("700", "2015-05-30 07:00:00"), answer("701", "2015-05-30 08:00:00")}));
    resendAndWait();

    EXPECT_EQ(DBData().findTheLastData("1", 1).value("serverID").toString(), "700");
    EXPECT_FALSE(StoreTestSupport::column("Data", "serverID").contains("701"));
    EXPECT_EQ(MeasurementHistoryCache::daysOfUser(42).value("2015-05-30").toList().size(), 1);
}

TEST_F(MeasurementUploadTest, FailuresLeaveTheRowsUnsent)
{
    store(row("1", "42", "2015-05-30 07:00:00"));

    setOffline();
    upload->syncMeasurement();
    settle();
    EXPECT_TRUE(server->requests().isEmpty());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), (RankingText{0, 30, 0, RankingText::NetworkFailure}));

    Reachability::shared()->setForced(true);
    shown.clear();
    server->on("POST", uploadPath, ScriptedReply::envelope(40001, QVariant(), SessionKickedMessage));
    resendAndWait(1);
    EXPECT_EQ(kicked, 1);
    EXPECT_TRUE(shown.isEmpty());

    server->on("POST", uploadPath, ScriptedReply::raw(500, "text/html", "down"));
    resendAndWait(2);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), (RankingText{0, 0, 0, RankingText::NetworkFailure}));

    // A reply that arrives after the sign-out is dropped.
    server->on("POST", uploadPath, replyWith({answer("800", "2015-05-30 07:00:00")}));
    QuenvarUserDefault::SaveCurrentUser(std::nullopt);
    resendAndWait(3);
    EXPECT_EQ(DBData().WantToUpdateData().size(), 1u);
}

TEST_F(MeasurementUploadTest, NothingUnsentSendsNothing)
{
    upload->syncMeasurement();
    settle();
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(MeasurementUploadTest, ResendOfTypedRowsSendsWhatTheRowsDictionariesSent)
{
    // Stored as the columns hold them; nothing stores NULL.
    const QStringList columns{"userid", "user_serverID", "usertype", "serverID", "date", "weight",
                              "bodyfat", "score", "birthday", "body_shape", "resistance", "hip"};
    const std::vector<QVariantList> stored{
        {"1", "42", "0", "0", "2015-05-01 07:00:00", "60.50", "18.9", "88.0", "1985-02-03", "5", "500", "92"},
        {"3", "44", "3", "0", "2015-05-02 07:00:00", "7.25", "12.0", "90.0", "2014-10-01", "1", "0", "40"},
        {"2", "43", "1", "0", "2015-05-03 07:00:00", "", "", "", "", "", "", ""},
        {"2", QVariant(), QVariant(), "0", "2015-05-04 07:00:00", QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant(), QVariant(), QVariant()},
        {"1", "42", "0", "0", "2015-05-05 07:00:00", "075.0", "1e1", "-0", "一九八五年", "标准", " 501", "９２"},
        {"1", "42", "0", "0", "2015-05-06 07:00:00", "60.50", "18.9", "88.0", "1985-02-03", "偏胖", "500", "92"},
        {"0", "42", "0", "0", "2015-05-07 07:00:00", "61", "19", "80", "1985-02-03", "5", "500", "92"},
        {"1", "42", "0", "900", "2015-05-08 07:00:00", "61", "19", "80", "1985-02-03", "5", "500", "92"},
    };
    const QString insert = QStringLiteral("INSERT INTO Data(%1) VALUES (%2)")
                               .arg(columns.join(u','), QStringLiteral("?,").repeated(columns.size() - 1) + u'?');
    for (const QVariantList& values : stored)
        ASSERT_TRUE(StoreTestSupport::db().executeUpdate(insert, values));
    // No answer pairs: every row stays unsent and keeps its upload identifier.
    server->on("POST", uploadPath, replyWith({}));

    resendAndWait();

    // What the unsent rows were sent as when each was a dictionary of its columns.
    QVariantList dictionaries;
    SqliteResultSet rs = StoreTestSupport::db().executeQuery(
        QStringLiteral("SELECT * FROM Data WHERE serverID = '0' AND userid IS NOT '0' ORDER BY date ASC"));
    while (rs.next()) {
        QVariantMap record = rs.resultDictionary();
        record.insert("category_type", record.value("usertype").toString() == "3" ? "1" : "0");
        dictionaries.append(record);
    }
    bool answered = false;
    QuenvarClient::sharedClient()->Upload_MeasurementData(
        dictionaries, [&](const QVariant&, const std::optional<ClientError>&) { answered = true; });
    ASSERT_TRUE(waitFor([&] { return answered; }));

    ASSERT_EQ(server->requests().size(), 2);
    const RecordedRequest typed = server->requests().at(0);
    const RecordedRequest old = server->requests().at(1);
    EXPECT_EQ(typed.body, old.body);
    const QVariantList entries = sentEntries(typed);
    ASSERT_EQ(entries.size(), 6);
    struct Case {
        int index;
        const char* key;
        QVariant value;  // as the server reads it from the JSON; nothing for null
    };
    const std::vector<Case> cases{
        {0, "weight", "60.50"},    {0, "resistance", "500"},    {1, "category_type", "1"},
        {2, "weight", ""},         {2, "category_type", "0"},   {3, "weight", QVariant()},
        {3, "user_id", QVariant()},           {4, "weight", "075.0"},
        {4, "bodyfat", "1e1"},     {4, "score", "-0"},          {4, "birthday", "一九八五年"},
        {4, "hip", "９２"},        {4, "body_shape", "标准"},   {4, "resistance", " 501"},
    };
    for (const Case& c : cases) {
        const QVariant sent = entries.at(c.index).toMap().value(c.key);
        if (!c.value.isValid()) {
            EXPECT_TRUE(NullMarker::is(sent)) << c.index << " " << c.key;
        } else {
            EXPECT_EQ(sent, c.value) << c.index << " " << c.key;
        }
    }
}

// The server refuses a whole request for one row it will never take (its member is gone): each
// row then goes alone, the others are taken, and only the refused one waits. Its refusal says
// nothing on the screen, which shows the owner's ranking. A request that failed on the way is no
// refusal: nothing goes again until the next resend.
TEST_F(MeasurementUploadTest, RefusedRequestSendsEachRowAloneSoOneRowHoldsBackNoOther)
{
    store(row("1", "42", "2015-05-30 07:00:00"));
    store(row("5", "99", "2015-05-29 07:00:00"));
    store(row("3", "44", "2015-05-31 07:00:00", "3"));
    server->on("POST", uploadPath, ScriptedReply::raw(500, "text/html", "down"));
    resendAndWait(1);
    EXPECT_EQ(server->requests().size(), 1);
    EXPECT_EQ(DBData().WantToUpdateData().size(), 3u);

    int nextId = 700;
    server->on("POST", uploadPath, [&nextId](const RecordedRequest& request) {
        QVariantList answers;
        for (const QVariant& entry : sentEntries(request)) {
            const QVariantMap e = entry.toMap();
            if (e.value("user_id").toString() == "99")
                return ScriptedReply::envelope(40300, QVariant(), QStringLiteral("无权访问"));
            answers.append(answer(QString::number(++nextId), e.value("local_updated_at").toString(),
                                  e.value("user_id").toString()));
        }
        return replyWith(answers);
    });
    shown.clear();
    resendAndWait(5);  // the whole list, then each of the three rows

    EXPECT_EQ(server->requests().size(), 5);
    const MeasurementRows unsent = DBData().WantToUpdateData();
    ASSERT_EQ(unsent.size(), 1u);
    EXPECT_EQ(unsent.front().user_serverID, "99");
    EXPECT_NE(DBData().findTheLastData("1", 1).value("serverID").toString(), "0");
    EXPECT_NE(DBData().findTheLastData("3", 1).value("serverID").toString(), "0");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), (RankingText{25.0, 30, 18.9, RankingText::Ranking}));
}

// An upload identifier whose flush failed is in memory only: a power cut after the request left
// would bring the row back without it, under a new identifier the server takes for another
// measurement. No request carries it, on the one-by-one retry either, until its file is written
// anew and kept; then each row goes once under the identifier kept for it.
TEST_F(MeasurementUploadTest, AnIdentifierWhoseFlushFailedLeavesOnlyOnceWrittenAnewAndKept)
{
    store(row("1", "42", "2015-05-30 07:00:00"));
    store(row("1", "42", "2015-05-31 07:00:00"));
    int nextId = 800;
    int sentUnkept = 0;
    server->on("POST", uploadPath, [&](const RecordedRequest& request) {
        QVariantList answers;
        for (const QVariant& entry : sentEntries(request)) {
            const QVariantMap e = entry.toMap();
            if (FailingDisk::lostOnTheDisk(identifiersPath().toStdString()) ||
                !keptIdentifiers().values().contains(e.value("uuid")))
                ++sentUnkept;
            answers.append(answer(QString::number(++nextId), e.value("local_updated_at").toString(),
                                  e.value("user_id").toString()));
        }
        return replyWith(answers);
    });

    {
        FailingDisk disk = FailingDisk::waitsFor(qPrintable(u'/' + MeasurementUploadIdentifiers::fileName()), EIO);
        upload->syncMeasurement();
        ASSERT_TRUE(waitFor([] { return !MeasurementBacklog::isRunning(); }));
        EXPECT_TRUE(FailingDisk::lostOnTheDisk(identifiersPath().toStdString()));
    }
    EXPECT_EQ(server->requests().size(), 0) << "the identifiers drawn are not on the disk";
    EXPECT_EQ(keptIdentifiers().size(), 2) << "read back, they look kept";

    upload->syncMeasurement();
    ASSERT_TRUE(waitFor([] { return !MeasurementBacklog::isRunning() && DBData().WantToUpdateData().empty(); }));
    EXPECT_EQ(server->requests().size(), 1);
    EXPECT_EQ(sentUnkept, 0);
    EXPECT_EQ(sentEntries(server->lastRequest()).size(), 2);
    QStringList serverIds = StoreTestSupport::column("Data", "serverID");
    serverIds.sort();
    EXPECT_EQ(serverIds, (QStringList{"801", "802"}));
}

// An identifier an earlier run drew and kept in the file, whose flush failed there: this run
// knows nothing of that failure, and reading the file gives the identifier while the disk holds
// none of it. The file is written anew and kept before the run's first request carries it.
TEST_F(MeasurementUploadTest, AnIdentifierAnEarlierRunMayNotHaveFlushedIsKeptBeforeItLeaves)
{
    const QString date = QStringLiteral("2015-05-30 07:00:00");
    const QString key = QStringLiteral("%1|42|%2").arg(store(row("1", "42", date)), date);
    ASSERT_TRUE(PropertyList::write(identifiersPath(), QVariantMap{{key, "uuid-of-the-earlier-run"}}));
    {
        // The earlier run's flush, its own.
        FailingDisk disk = FailingDisk::waits(EIO);
        const int fd = ::open(QFile::encodeName(identifiersPath()).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_NE(::fdatasync(fd), 0);
        ::close(fd);
    }
    PropertyListFolder::filesChangedBehindItsBack();
    std::optional<bool> lostWhenSent;
    server->on("POST", uploadPath, [&](const RecordedRequest&) {
        lostWhenSent = FailingDisk::lostOnTheDisk(identifiersPath().toStdString());
        return replyWith({answer("531", date)});
    });

    resendAndWait();

    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_EQ(sentEntries(server->lastRequest()).value(0).toMap().value("uuid").toString(), "uuid-of-the-earlier-run");
    EXPECT_EQ(lostWhenSent, std::optional<bool>(false)) << "written anew and kept before it left";
    EXPECT_EQ(DBData().findTheLastData("1", 1).value("serverID").toString(), "531");
}

// The answer's server id is committed to the disk, and only then is the upload identifier let go,
// in a write that waits for no disk. Were the let-go first, a power
// cut could leave the row without its id and without its identifier, and its resend would be
// stored twice by the server.
TEST_F(MeasurementUploadTest, TheServerIdIsOnTheDiskBeforeTheIdentifierGoesWithOneDiskWait)
{
    const QString id = store(row("1", "42", "2015-05-30 07:00:00"));
    const QString key = QStringLiteral("%1|42|2015-05-30 07:00:00").arg(id);
    // The new store is kept on the disk by the flush thread first: only what follows is counted.
    DiskFlush::finish();
    long long atRequest = 0;
    server->on("POST", uploadPath, [&atRequest](const RecordedRequest&) {
        atRequest = diskWaits();
        return replyWith({answer("511", "2015-05-30 07:00:00")});
    });
    // Called inside the client's completion, after the reply is applied and before the let-go.
    long long atHandled = 0;
    QString serverIdWhenHandled;
    QVariantMap keptWhenHandled;
    upload = std::make_unique<MeasurementUpload>(MeasurementUpload::Screen{{}, {}, [&] {
        atHandled = diskWaits();
        serverIdWhenHandled = DBData().findTheLastData("1", 1).value("serverID").toString();
        keptWhenHandled = keptIdentifiers();
        ++handled;
    }});

    resendAndWait();

    ASSERT_EQ(server->requests().size(), 1);
    const QString sentIdentifier = sentEntries(server->lastRequest()).value(0).toMap().value("uuid").toString();
    EXPECT_EQ(serverIdWhenHandled, "511");
    EXPECT_EQ(keptWhenHandled.value(key).toString(), sentIdentifier) << "kept until the id is on the disk";
    EXPECT_GE(atHandled - atRequest, 1) << "the server id's commit waited for the disk";
    EXPECT_FALSE(keptIdentifiers().contains(key)) << "let go once handled";
    EXPECT_EQ(diskWaits() - atHandled, 0) << "the let-go waits for no disk";
}

// An answer the phone did not keep (a sign-out came first, the disk refused the server id's
// commit) leaves the row unsent and its upload identifier kept: the server stored the row under
// it, and the next resend names the same measurement, so the server keeps one copy.
TEST_F(MeasurementUploadTest, AnAnswerNotKeptLeavesTheIdentifierForTheNextResend)
{
    struct Case {
        const char* what;
        std::function<void()> meanwhile;  // before the answer is handled
        std::function<void()> then;       // after it
        bool diskFails;
    };
    const std::vector<Case> cases{
        {"signed out before the answer came", [] { QuenvarUserDefault::SaveCurrentUser(std::nullopt); },
         [] { makeCurrent("1"); }, false},
        {"the disk refused the server id's commit (EIO)", [] {}, [] {}, true},
    };
    int second = 0;
    int replies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString date = QStringLiteral("2015-05-30 07:00:%1").arg(++second, 2, 10, QLatin1Char('0'));
        const QString id = store(row("1", "42", date));
        const QString key = QStringLiteral("%1|42|%2").arg(id, date);
        // A first upload whose reply failed: the identifier is drawn and kept.
        server->on("POST", uploadPath, ScriptedReply::raw(502, "text/plain", "bad gateway"));
        resendAndWait(++replies);
        const QString identifier = sentEntries(server->lastRequest()).value(0).toMap().value("uuid").toString();
        ASSERT_EQ(keptIdentifiers().value(key).toString(), identifier);

        server->on("POST", uploadPath, replyWith({answer(QString::number(520 + second), date)}));
        {
            std::optional<FailingDisk> disk;
            if (c.diskFails)
                disk.emplace(FailingDisk::waits(EIO));
            c.meanwhile();
            resendAndWait(++replies);
        }
        c.then();
        EXPECT_EQ(DBData().findTheLastData("1", 1).value("serverID").toString(), "0");
        EXPECT_EQ(keptIdentifiers().value(key).toString(), identifier) << "kept while the row waits";

        server->on("POST", uploadPath, replyWith({answer(QString::number(520 + second), date)}));
        resendAndWait(++replies);
        EXPECT_EQ(sentEntries(server->lastRequest()).value(0).toMap().value("uuid").toString(), identifier);
        EXPECT_EQ(DBData().findTheLastData("1", 1).value("serverID").toString(), QString::number(520 + second));
        EXPECT_FALSE(keptIdentifiers().contains(key)) << "let go once the id is kept";
    }
}

// The answer's server ids go into the store together with the history's confirmed rows owed:
// deleting from the history goes by them, so a power cut that takes back the history's months,
// however many the answer touches, leaves them owed, and the next start writes them again; once
// they are kept on the disk nothing is owed.
TEST_F(MeasurementUploadTest, TheAnswersHistoryRowsAreOwedWithTheStoresIdsUntilKept)
{
    store(row("1", "42", "2015-05-30 07:00:00"));
    store(row("1", "42", "2015-06-02 07:00:00"));
    server->on("POST", uploadPath,
               replyWith({answer("511", "2015-05-30 07:00:00"), answer("512", "2015-06-02 07:00:00")}));
    auto confirmedIds = [] {
        const QVariantMap days = MeasurementHistoryCache::daysOfUser(42);
        QStringList ids;
        for (const char* day : {"2015-05-30", "2015-06-02"})
            ids.append(days.value(day).toList().value(0).toStringList().value(0));
        return ids;
    };
    auto owedSteps = [] {
        QStringList names;
        for (const DBSaveSteps::Step& step : DBSaveSteps().owed())
            names.append(step.name);
        return names;
    };

    resendAndWait();
    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_EQ(confirmedIds(), (QStringList{"511", "512"}));
    EXPECT_EQ(DBData().findTheLastData("1", 1).value("serverID").toString(), "512");
    EXPECT_EQ(owedSteps(), (QStringList{"history-answer", "history-answer"})) << "written, not yet kept";

    // A power cut took the history's months back; the store kept its commit.
    ASSERT_TRUE(QDir(HistoryCacheFiles::folderPath()).removeRecursively());
    PropertyListFolder::filesChangedBehindItsBack();
    HealthStoreWriter noHealthStore(nullptr);
    MeasurementSaveSteps(noHealthStore).finishLeftOver();
    EXPECT_EQ(confirmedIds(), (QStringList{"511", "512"}));
    ASSERT_TRUE(waitFor([&] { return owedSteps().isEmpty(); })) << owedSteps().join(u',').toStdString();

    // A start after them finds nothing to write.
    MeasurementSaveSteps(noHealthStore).finishLeftOver();
    const QVariantMap days = MeasurementHistoryCache::daysOfUser(42);
    EXPECT_EQ(days.value("2015-05-30").toList().size() + days.value("2015-06-02").toList().size(), 2);
}

// A let-go a power cut took back leaves the identifier of a row that has its server id. The row
// is not sent again, and the identifier is dropped at the first read: were the row id reused by
// a new row of the same person and time, the server would take the new row for the answered one.
TEST_F(MeasurementUploadTest, AnIdentifierWhoseLetGoWasLostSendsNothingTwiceAndIsDropped)
{
    const QString date = QStringLiteral("2015-05-30 07:00:00");
    const QString answered = store(row("1", "42", date));
    DBData().DoUpdateData({QVariantMap{{"id", answered}, {"serverID", "900"}, {"date", date}}});
    const QString waiting = store(row("1", "42", "2015-05-31 07:00:00"));
    const QString answeredKey = QStringLiteral("%1|42|%2").arg(answered, date);
    const QString waitingKey = QStringLiteral("%1|42|2015-05-31 07:00:00").arg(waiting);
    // As the last run left the file: the waiting row was sent once and its answer never came.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(identifiersPath()).path()));
    ASSERT_TRUE(PropertyList::write(identifiersPath(),
                                    QVariantMap{{answeredKey, "answered-uuid"}, {waitingKey, "waiting-uuid"}}));

    server->on("POST", uploadPath, replyWith({}));
    resendAndWait(1);
    ASSERT_EQ(server->requests().size(), 1);
    const QVariantList sent = sentEntries(server->lastRequest());
    ASSERT_EQ(sent.size(), 1) << "the answered row is not sent again";
    EXPECT_EQ(sent.first().toMap().value("uuid").toString(), "waiting-uuid") << "a waiting row keeps its identifier";
    EXPECT_EQ(keptIdentifiers(), (QVariantMap{{waitingKey, "waiting-uuid"}}));

    // The answered row deleted and its id reused by a new measurement of the same person and time.
    DBData().deleteDataWithId("900");
    QVariantMap reused = row("1", "42", date);
    reused.insert("id", answered);
    QStringList names;
    QVariantList values;
    for (auto it = reused.cbegin(); it != reused.cend(); ++it) {
        names.append(it.key());
        values.append(it.value());
    }
    ASSERT_TRUE(StoreTestSupport::db().executeUpdate(
        QStringLiteral("INSERT INTO Data(%1) VALUES (%2)")
            .arg(names.join(u','), QStringLiteral("?,").repeated(int(names.size()) - 1) + u'?'),
        values));
    resendAndWait(2);
    ASSERT_EQ(server->requests().size(), 2);
    QStringList identifiers;
    for (const QVariant& entry : sentEntries(server->lastRequest()))
        identifiers.append(entry.toMap().value("uuid").toString());
    EXPECT_EQ(identifiers.size(), 2);
    EXPECT_FALSE(identifiers.contains("answered-uuid")) << "the new measurement goes as a new one";
}

namespace {

// The answer for the owner's row, beside a well-formed one for the mother's.
struct BrokenAnswerCase {
    const char* name;
    QVariantMap ownersAnswer;
    // The same id for both rows: neither is kept.
    bool mothersToo = false;
};

std::ostream& operator<<(std::ostream& os, const BrokenAnswerCase& c)
{
    return os << c.name;
}

QVariantMap without(QVariantMap map, const QString& key)
{
    map.remove(key);
    return map;
}

const std::vector<BrokenAnswerCase> brokenAnswerCases{
    {"NoTime", without(answer("511", ""), "local_updated_at")},
    {"EmptyTime", answer("511", "")},
    {"HundredKilobyteTime", answer("511", QString(100 * 1024, u'2'))},
    {"NegativeId", answer("-5", "2015-05-30 07:00:00")},
    {"IdWithLetters", answer("1x", "2015-05-30 07:00:00")},
    {"OneIdForEveryRow", answer("512", "2015-05-30 07:00:00"), true},
};

class BrokenUploadAnswer : public MeasurementUploadTest, public ::testing::WithParamInterface<BrokenAnswerCase>
{
};

} // namespace

// A row the answer names in no form the phone keeps stays unsent, dated as it was, and goes again
// under the same identifier, so the server still keeps one copy; the answer is a failure on the
// screen. The rows answered well are taken.
TEST_P(BrokenUploadAnswer, LeavesItsRowUnsentUnderTheSameIdentifier)
{
    const BrokenAnswerCase& c = GetParam();
    store(row("1", "42", "2015-05-30 07:00:00"));
    store(row("2", "43", "2015-05-31 07:00:00"));
    server->on("POST", uploadPath, replyWith({c.ownersAnswer, answer("512", "2015-05-31 07:00:09", "43")}));

    resendAndWait();

    const QString firstIdentifier = sentEntries(server->lastRequest()).value(0).toMap().value("uuid").toString();
    const QVariantMap owners = DBData().findTheLastData("1", 1);
    EXPECT_EQ(owners.value("serverID").toString(), "0");
    EXPECT_EQ(owners.value("date").toString(), "2015-05-30 07:00:00");
    const QVariantMap mothers = DBData().findTheLastData("2", 1);
    EXPECT_EQ(mothers.value("serverID").toString(), c.mothersToo ? "0" : "512");
    EXPECT_EQ(mothers.value("date").toString(), c.mothersToo ? "2015-05-31 07:00:00" : "2015-05-31 07:00:09");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), (RankingText{0, 0, 0, RankingText::NetworkFailure}));

    // The next resend names the owner's row as before.
    server->on("POST", uploadPath, replyWith({answer("511", "2015-05-30 07:00:00")}));
    resendAndWait(2);
    EXPECT_EQ(sentEntries(server->lastRequest()).value(0).toMap().value("uuid").toString(), firstIdentifier);
    EXPECT_EQ(DBData().findTheLastData("1", 1).value("serverID").toString(), "511");
}

INSTANTIATE_TEST_SUITE_P(Answers, BrokenUploadAnswer, ::testing::ValuesIn(brokenAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An upload whose answer promises more than any answer holds, or drips past its deadline, fails
// as a lost connection does: the rows stay unsent, under their identifiers, for the next resend.
TEST_F(MeasurementUploadTest, AnAnswerPastItsBoundsLeavesTheRowsForTheNextResend)
{
    struct Case {
        const char* what;
        ScriptedReply reply;
    };
    const std::vector<Case> cases{
        {"a gigabyte announced", ScriptedReply::raw(200, "application/json", QByteArray(64 * 1024, ' '))
                                     .announcing(qint64(1) << 30).dripping(64 * 1024, 50, true)},
        {"a byte every tenth of a second", ScriptedReply::raw(200, "application/json", QByteArray(4000, ' '))
                                               .dripping(1, 100)},
    };
    HttpSession::setBounds(HttpSession::defaultMaximumReplyBytes, 1000);
    store(row("1", "42", "2015-05-30 07:00:00"));
    store(row("2", "43", "2015-05-31 07:00:00"));
    int requests = 0;
    for (const Case& c : cases) {
        server->on("POST", uploadPath, c.reply);
        shown.clear();
        resendAndWait(++requests);
        EXPECT_EQ(DBData().WantToUpdateData().size(), 2u) << c.what;
        ASSERT_EQ(shown.size(), 1) << c.what;
        EXPECT_EQ(shown.first(), (RankingText{0, 0, 0, RankingText::NetworkFailure})) << c.what;
    }
    const QStringList identifiers{sentEntries(server->lastRequest()).value(0).toMap().value("uuid").toString(),
                                  sentEntries(server->lastRequest()).value(1).toMap().value("uuid").toString()};

    server->on("POST", uploadPath,
               replyWith({answer("511", "2015-05-30 07:00:00"), answer("512", "2015-05-31 07:00:00", "43")}));
    resendAndWait(++requests);
    EXPECT_TRUE(DBData().WantToUpdateData().empty());
    EXPECT_EQ((QStringList{sentEntries(server->lastRequest()).value(0).toMap().value("uuid").toString(),
                           sentEntries(server->lastRequest()).value(1).toMap().value("uuid").toString()}),
              identifiers);
}
