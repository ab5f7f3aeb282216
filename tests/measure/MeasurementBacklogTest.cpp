// A backlog of unsent weighings (a phone offline for months) drains in one resend, in requests a
// server takes, each row stored once, against servers that store only so many rows of a request,
// refuse large bodies, or fail on the way.
#include "HouseholdFixture.h"

#include "measure/MeasurementBacklog.h"
#include "measure/MeasurementUpload.h"
#include "platform/foundation/Json.h"
#include "store/SqliteDatabase.h"
#include "store/StoreTestSupport.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace {

const QString uploadPath = QStringLiteral("/api/v5/measurements/synchronize.json");

QVariantMap row(int n)
{
    const QString date = QDateTime(QDate(2014, 1, 1), QTime(7, 0)).addSecs(qint64(n) * 3600).toString("yyyy-MM-dd HH:mm:ss");
    return {{"userid", "1"}, {"user_serverID", "42"}, {"weight", "60.0"}, {"bodyfat", "18.9"}, {"subfat", "15.0"},
            {"visfat", "7"}, {"bmr", "140.0"}, {"bodyage", "30"}, {"muscle", "40.0"}, {"bone", "25.0"},
            {"bmi", "21.0"}, {"water", "55.0"}, {"date", date}, {"score", "88.0"}, {"resistance", "500"},
            {"second_resistance", "0"}, {"sinew", "46.0"}, {"protein", "18.0"}, {"body_shape", "5"},
            {"fat_free_weight", "48.7"}, {"scale_type", "1"}, {"height", "175"}, {"gender", "1"},
            {"birthday", "1985-02-03"}, {"waistline", "80"}, {"hip", "92"}, {"usertype", "0"},
            {"serverID", "0"}, {"valid", "1"}};
}

// The dev server's upload, scripted: it stores the first `rowsPerUpload` rows of a request
// (answering "data_id" 0 for the rest), refuses a body over `maximumBody` bytes with HTTP 413 and
// its envelope, knows a measurement again by its "uuid", and fails with HTTP 500 at the requests
// numbered in `failing`. It refuses in its answer (HTTP 200) every upload with `refuseEvery`, and
// any upload holding a row weighed at one of `neverTaken` with 40002, as a server does a value it
// never stores.
struct ScriptedUploadServer {
    int rowsPerUpload = 100;
    qsizetype maximumBody = 4 * 1024 * 1024;
    QSet<int> failing;
    int refuseEvery = 0;
    QSet<QString> neverTaken;

    QHash<QString, qint64> stored;  // uuid: id
    QList<int> entriesPerRequest;
    int requests = 0;

    ScriptedReply answer(const RecordedRequest& request)
    {
        ++requests;
        if (failing.contains(requests))
            return ScriptedReply::raw(500, "text/html", "down");
        if (request.body.size() > maximumBody) {
            ScriptedReply tooLarge = ScriptedReply::envelope(40002, QVariant(), QStringLiteral("请求格式错误"));
            tooLarge.status = 413;
            return tooLarge;
        }
        const QVariantList entries =
            Json::parse(request.field("json").toUtf8()).toMap().value("measurements").toList();
        entriesPerRequest.append(int(entries.size()));
        if (refuseEvery != 0)
            return ScriptedReply::envelope(refuseEvery, QVariant(), QStringLiteral("服务器内部错误"));
        for (const QVariant& entry : entries) {
            if (neverTaken.contains(entry.toMap().value("local_updated_at").toString()))
                return ScriptedReply::envelope(40002, QVariant(), QStringLiteral("请求格式错误"));
        }
        QVariantList answers;
        for (int i = 0; i < entries.size(); ++i) {
            const QVariantMap entry = entries.at(i).toMap();
            QVariantMap answered{{"user_id", entry.value("user_id")}, {"local_updated_at", entry.value("local_updated_at")}};
            if (i < rowsPerUpload) {
                const QString uuid = entry.value("uuid").toString();
                if (!stored.contains(uuid))
                    stored.insert(uuid, stored.size() + 1);
                answered.insert("data_id", stored.value(uuid));
            } else {
                answered.insert("data_id", 0);
            }
            answers.append(QVariantMap{{"measurement", answered}});
        }
        return ScriptedReply::envelope(20000, QVariantMap{{"measurements", answers}});
    }
};

} // namespace

class MeasurementBacklogTest : public HouseholdTest
{
protected:
    void SetUp() override
    {
        HouseholdTest::SetUp();
        upload = std::make_unique<MeasurementUpload>(
            MeasurementUpload::Screen{[this](const RankingText& text) { shown.append(text); }, {}, {}});
        server->on("POST", uploadPath, [this](const RecordedRequest& request) { return fake.answer(request); });
    }

    // Rows from `from` on, in one transaction: as many as months offline leave.
    static void storeRows(int count, int from = 0)
    {
        SqliteDatabase& db = StoreTestSupport::db();
        ASSERT_TRUE(db.executeUpdate("BEGIN"));
        for (int n = from; n < from + count; ++n) {
            const QVariantMap record = row(n);
            QStringList names;
            QVariantList values;
            for (auto it = record.cbegin(); it != record.cend(); ++it) {
                names.append(it.key());
                values.append(it.value());
            }
            ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO Data(%1) VALUES (%2)")
                                             .arg(names.join(u','), QStringLiteral("?,").repeated(int(names.size()) - 1) + u'?'),
                                         values));
        }
        ASSERT_TRUE(db.executeUpdate("COMMIT"));
    }

    // One resend, to its end.
    void resend()
    {
        upload->syncMeasurement();
        ASSERT_TRUE(waitFor([] { return !MeasurementBacklog::isRunning(); }, 60000));
    }

    std::unique_ptr<MeasurementUpload> upload;
    ScriptedUploadServer fake;
    QList<RankingText> shown;
};

namespace {

struct BacklogCase {
    const char* name;
    int rows;
    int rowsPerUpload;
    qsizetype maximumBody;
};

std::ostream& operator<<(std::ostream& os, const BacklogCase& c)
{
    return os << c.name;
}

class Backlog : public MeasurementBacklogTest, public ::testing::WithParamInterface<BacklogCase>
{
};

} // namespace

TEST_P(Backlog, DrainsInOneResendInRequestsTheServerTakesEachRowStoredOnce)
{
    const BacklogCase& c = GetParam();
    fake.rowsPerUpload = c.rowsPerUpload;
    fake.maximumBody = c.maximumBody;
    storeRows(c.rows);
    ASSERT_EQ(DBData().WantToUpdateData().size(), size_t(c.rows));

    resend();

    EXPECT_TRUE(DBData().WantToUpdateData().empty());
    EXPECT_EQ(fake.stored.size(), c.rows) << "each row stored once";
    for (int entries : fake.entriesPerRequest)
        EXPECT_LE(entries, MeasurementBacklog::rowsPerRequest);
    QSet<QString> serverIds;
    for (const QVariant& stored : dataRows("1"))
        serverIds.insert(stored.toMap().value("serverID").toString());
    EXPECT_EQ(serverIds.size(), c.rows) << "every row its own server id";
    for (const RankingText& text : shown)
        EXPECT_EQ(text.type, RankingText::Ranking);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, Backlog,
    ::testing::Values(BacklogCase{"TheDevServersHundredAnUpload", 450, 100, 4 * 1024 * 1024},
                      BacklogCase{"AServerThatStoresThirty", 250, 30, 4 * 1024 * 1024},
                      // A request of a hundred rows refused for its body: its rows go one at a time.
                      BacklogCase{"AServerThatRefusesBodiesOver64kB", 150, 100, 64 * 1024}),
    [](const auto& info) { return std::string(info.param.name); });

// A request that fails on the way ends the run: the rows not yet stored wait for the next resend,
// which sends each under the identifier it had, so the server keeps one copy of each.
TEST_F(MeasurementBacklogTest, AFailedRequestEndsTheRunAndTheNextResendStoresTheRestOnce)
{
    storeRows(350);
    fake.failing = {3};
    resend();
    EXPECT_EQ(fake.requests, 3);
    EXPECT_EQ(DBData().WantToUpdateData().size(), 150u);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), (RankingText{0, 0, 0, RankingText::NetworkFailure}));

    resend();
    EXPECT_TRUE(DBData().WantToUpdateData().empty());
    EXPECT_EQ(fake.stored.size(), 350);
}

// A resend asked for while one runs (the screen appears, the network comes back) sends no row a
// second time; an answer that stores nothing ends the run rather than asking for ever.
TEST_F(MeasurementBacklogTest, ResendsAskedMeanwhileSendNoRowTwiceAndAnAnswerStoringNothingEndsTheRun)
{
    storeRows(250);
    upload->syncMeasurement();
    upload->syncMeasurement();
    upload->syncMeasurement();
    ASSERT_TRUE(waitFor([] { return !MeasurementBacklog::isRunning(); }, 60000));
    EXPECT_TRUE(DBData().WantToUpdateData().empty());
    int sent = 0;
    for (int entries : fake.entriesPerRequest)
        sent += entries;
    EXPECT_EQ(sent, 250);

    storeRows(120, 1000);
    fake.rowsPerUpload = 0;
    const int before = fake.requests;
    resend();
    EXPECT_EQ(fake.requests - before, 1);
    EXPECT_EQ(DBData().WantToUpdateData().size(), 120u);
}

// A server that refuses every upload in its answer is asked a few times a resend, not once per
// row: the run ends when the refused request's oldest and newest rows are each refused alone as
// the request was. The rows wait, each under its identifier, for a server that takes them.
TEST_F(MeasurementBacklogTest, AServerRefusingEveryUploadIsAskedThreeTimesAResendNotOncePerRow)
{
    storeRows(350);
    fake.refuseEvery = 50001;
    for (int resends = 0; resends < 2; ++resends) {
        const int before = fake.requests;
        resend();
        EXPECT_EQ(fake.requests - before, 3) << "the request of a hundred, its oldest row, its newest";
        EXPECT_EQ(DBData().WantToUpdateData().size(), 350u);
    }
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), (RankingText{0, 0, 0, RankingText::NetworkFailure}));

    fake.refuseEvery = 0;
    resend();
    EXPECT_TRUE(DBData().WantToUpdateData().empty());
    EXPECT_EQ(fake.stored.size(), 350);
}

namespace {

struct NeverTakenCase {
    const char* name;
    int rows;
    QList<int> neverTaken;
};

std::ostream& operator<<(std::ostream& os, const NeverTakenCase& c)
{
    return os << c.name;
}

class NeverTakenRows : public MeasurementBacklogTest, public ::testing::WithParamInterface<NeverTakenCase>
{
};

} // namespace

// Rows the server never takes hold back no other row, wherever they lie in their request, at this
// resend and the next, when they are the oldest unsent rows and lead every request.
TEST_P(NeverTakenRows, HoldBackNoOtherRowAtThisResendOrTheNext)
{
    const NeverTakenCase& c = GetParam();
    for (int n : c.neverTaken)
        fake.neverTaken.insert(row(n).value("date").toString());
    storeRows(c.rows);

    resend();
    EXPECT_EQ(DBData().WantToUpdateData().size(), size_t(c.neverTaken.size()));
    EXPECT_EQ(fake.stored.size(), c.rows - c.neverTaken.size());

    storeRows(5, 1000);
    resend();
    EXPECT_EQ(DBData().WantToUpdateData().size(), size_t(c.neverTaken.size())) << "the new rows stored";
    EXPECT_EQ(fake.stored.size(), c.rows - c.neverTaken.size() + 5);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NeverTakenRows,
    ::testing::Values(NeverTakenCase{"TheOldest", 150, {0}},
                      NeverTakenCase{"OneInTheMiddle", 150, {57}},
                      NeverTakenCase{"TheOldestTwo", 150, {0, 1}},
                      NeverTakenCase{"TheNewestOfARequest", 150, {99}},
                      NeverTakenCase{"TheOnlyRowOfTheLastRequest", 101, {100}}),
    [](const auto& info) { return std::string(info.param.name); });
