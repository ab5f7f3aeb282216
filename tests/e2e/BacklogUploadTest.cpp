// A phone offline for months comes back with thousands of unsent weighings: the app program,
// started once against the dev server program, uploads them all, each stored once by the server,
// also when it is killed in the middle and started again.
#include "PreparedHome.h"
#include "UploadingHome.h"

#include "platform/foundation/AppHome.h"
#include "store/QuenvarUserDefault.h"
#include "store/SqliteDatabase.h"
#include "store/StoreSchema.h"

#include "support/QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

const QString kOwnerPhone = QStringLiteral("13700137300");
const QString kPassword = QStringLiteral("pass-5678");
const QString kBoundAddress = QStringLiteral("C8:FD:19:A1:B2:C3");
constexpr int kBacklog = 3000;
// Longer than any pause between two uploads of the backlog on a busy machine.
constexpr int kStallMilliseconds = 45000;

// Where the first run of the app ends.
struct Interruption
{
    const char* killPoint;  // empty: killed from outside once the server holds some of the rows
    const char* testName;
};

void PrintTo(const Interruption& step, std::ostream* os)
{
    *os << step.testName;
}

} // namespace

class BacklogUploadTest : public ::testing::Test, protected UploadingHome
{
public:
    BacklogUploadTest() : UploadingHome(kBoundAddress) {}

    void SetUp() override
    {
        ASSERT_TRUE(serverData.isValid() && home.isValid());
        server = std::make_unique<DevServerProcess>(serverData.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        PreparedHome{kOwnerPhone, kPassword, kBoundAddress}.signInOn(home.path());
        if (HasFatalFailure())
            return;
        leaveBacklog();
    }

    // Two weighings a day for years, none uploaded: as the app saved them, in its own database.
    void leaveBacklog()
    {
        QVariantMap owner;
        {
            const QString own = AppHome::path();
            AppHome::setPath(home.path());
            owner = QuenvarUserDefault::GetCurrentUser();
            AppHome::setPath(own);
        }
        ASSERT_FALSE(owner.value("id").toString().isEmpty());
        SqliteDatabase db(database());
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(db.executeUpdate("BEGIN"));
        const QDateTime first(QDate(2019, 1, 1), QTime(7, 0));
        for (int n = 0; n < kBacklog; ++n) {
            const QString date = first.addSecs(qint64(n) * 12 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const QString weight = QString::number(55 + (n % 100) / 10.0, 'f', 1);
            ASSERT_TRUE(db.executeUpdate(
                "INSERT INTO Data (userid, user_serverID, usertype, serverID, date, weight, bodyfat, subfat, visfat, "
                "bmr, bodyage, muscle, bone, bmi, water, score, resistance, second_resistance, sinew, protein, "
                "body_shape, fat_free_weight, scale_type, height, gender, birthday, waistline, hip, valid) "
                "VALUES (?, ?, '0', '0', ?, ?, '21.5', '15.0', '7', '1400', '30', '40.0', '25', '21.0', '55.0', '88.0', "
                "'500', '0', '46.0', '18.0', '5', '48.7', '4', '165', '0', '1988-03-14', '72', '92', '1')",
                {owner.value("id"), owner.value("serverID"), date, weight}))
                << n;
        }
        ASSERT_TRUE(db.executeUpdate("COMMIT"));
    }

    // Whether every weighing got its server id. A busy machine stretches the upload of the whole
    // backlog over minutes: the wait ends only once a whole stall passes without one more upload.
    bool drainedWhileItMoves() const
    {
        for (;;) {
            const int unsent = unsentOnThePhone();
            if (unsent == 0)
                return true;
            if (!QTest::qWaitFor([&] { return unsentOnThePhone() < unsent; }, kStallMilliseconds))
                return false;
        }
    }

    // Each weighing once on the server, and each phone row holding the id the server gave it.
    void expectEachWeighingStoredOnce() const
    {
        const QList<QStringList> server =
            querySqliteFile(serverDatabase(), "SELECT count(*), count(DISTINCT local_updated_at) FROM measurements");
        EXPECT_EQ(server.value(0), (QStringList{"3000", "3000"}));
        EXPECT_EQ(querySqliteFile(database(), "SELECT count(*), sum(serverID = '0') FROM Data").value(0),
                  (QStringList{"3000", "0"}));
        EXPECT_EQ(querySqliteFile(database(), "SELECT CAST(serverID AS INTEGER), date FROM Data ORDER BY 1"),
                  querySqliteFile(serverDatabase(), "SELECT id, local_updated_at FROM measurements ORDER BY 1"))
            << "each row holds the id the server stored it under";
    }
};

TEST_F(BacklogUploadTest, ThreeThousandUnsentWeighingsAreAllOnTheServerOnceAfterOneRun)
{
    ASSERT_EQ(unsentOnThePhone(), kBacklog);
    AppProcess app(home.path(), *server);
    ASSERT_TRUE(startApp(app));
    const bool drained = drainedWhileItMoves();
    app.kill();
    ASSERT_TRUE(drained) << unsentOnThePhone() << " unsent\n" << app.report() << server->log().toStdString().substr(0, 4000);
    expectEachWeighingStoredOnce();
}

class BacklogUploadInterrupted : public BacklogUploadTest, public ::testing::WithParamInterface<Interruption>
{
};

TEST_P(BacklogUploadInterrupted, TheWeighingsAreAllOnTheServerOnceAfterTheNextRun)
{
    const Interruption& step = GetParam();
    if (!*step.killPoint) {
        // Each upload answered a moment after it was stored, so that the kill falls in the middle.
        server->setReplyDelay(150, {QStringLiteral("measurements/synchronize")});
        ASSERT_TRUE(server->restart()) << server->log().toStdString();
    }
    AppProcess app(home.path(), *server);
    ASSERT_TRUE(startApp(app, step.killPoint));
    if (*step.killPoint) {
        ASSERT_TRUE(app.waitForEnd(75000)) << "never reached " << step.killPoint << "\n" << app.report();
        ASSERT_TRUE(app.wasKilled()) << app.report();
    } else {
        // In the middle: the server holds a third of them.
        ASSERT_TRUE(QTest::qWaitFor([this] { return onTheServer() >= kBacklog / 3; }, 75000))
            << onTheServer() << " on the server\n" << app.report() << server->log().right(6000).toStdString();
        app.kill();
    }
    ASSERT_GT(unsentOnThePhone(), 0) << "killed before the end";

    ASSERT_TRUE(startApp(app));
    const bool drained = drainedWhileItMoves();
    app.kill();
    ASSERT_TRUE(drained) << unsentOnThePhone() << " unsent\n" << app.report() << server->log().right(6000).toStdString();
    expectEachWeighingStoredOnce();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BacklogUploadInterrupted,
    ::testing::Values(Interruption{"", "KilledFromOutsideInTheMiddle"},
                      // The first request's answer came and was not kept.
                      Interruption{"measurement-upload-answered", "AnswerCameNotKept"},
                      // Its ids kept, the upload identifiers not yet let go.
                      Interruption{"measurement-server-id-kept", "IdsKeptIdentifiersNotLetGo"}),
    [](const ::testing::TestParamInfo<Interruption>& info) { return std::string(info.param.testName); });
