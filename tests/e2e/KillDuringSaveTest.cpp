// The app program weighing on its simulated scale against the dev server program is killed at a
// step of saving the measurement and started again on the same home: the phone keeps the
// measurement once and the server holds it once, whatever step the kill hit.
#include "AppProcess.h"
#include "DevServerProcess.h"
#include "PreparedHome.h"
#include "SqliteFileQuery.h"

#include "platform/foundation/AppSettings.h"
#include "platform/health/HealthStore.h"
#include "store/StoreSchema.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

const QString kOwnerPhone = QStringLiteral("13700137000");
const QString kOwnerPassword = QStringLiteral("pass-5678");
const QString kBoundAddress = QStringLiteral("C8:FD:19:A1:B2:C3");

// Where the app dies: at one of its kill points, or killed by the test as soon as the saved row
// shows in the file, wherever the app has got to then.
struct KillStep
{
    const char* killPoint;       // empty: killed from outside
    int onServerBeforeRestart;   // what the server had stored when the app died; -1: either
    const char* testName;
};

void PrintTo(const KillStep& step, std::ostream* os)
{
    *os << step.testName;
}

} // namespace

class KillDuringSaveTest : public ::testing::TestWithParam<KillStep>
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(serverData.isValid() && home.isValid());
        server = std::make_unique<DevServerProcess>(serverData.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        // Signed in with the scale bound; only the app writes to the home from now on.
        PreparedHome{kOwnerPhone, kOwnerPassword, kBoundAddress}.signInOn(home.path());
    }

    // The phone's measurement rows: weight and server id.
    QList<QStringList> phoneRows() const
    {
        return querySqliteFile(QDir(home.path()).filePath(QStringLiteral("Documents/") + StoreSchema::databaseFileName),
                               "SELECT weight, serverID FROM Data ORDER BY id");
    }
    // The server's measurements: id and weight.
    QList<QStringList> serverRows() const
    {
        return querySqliteFile(serverData.filePath(QStringLiteral("devserver.sqlite")),
                               "SELECT id, json_extract(entry, '$.weight') FROM measurements ORDER BY id");
    }
    int healthWeightSamples() const
    {
        const QList<QStringList> rows =
            querySqliteFile(QDir(home.path()).filePath(HealthStore::fileName()), "SELECT COUNT(*) FROM samples WHERE type = 'bodyMass'");
        return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
    }

    QTemporaryDir serverData;
    QTemporaryDir home;
    std::unique_ptr<DevServerProcess> server;
};

TEST_P(KillDuringSaveTest, TheMeasurementIsKeptOnceAndUploadedOnceAfterTheRestart)
{
    const KillStep step = GetParam();
    AppProcess app(home.path(), *server);
    const QStringList scale{QStringLiteral("--simulated-scale"), QStringLiteral("KM86S"), QStringLiteral("--sim-address"),
                            kBoundAddress, QStringLiteral("--sim-weight"), QStringLiteral("58.6"),
                            QStringLiteral("--sim-impedance"), QStringLiteral("470")};

    // The scale weighs on its own once the measuring tab has connected it; the app dies.
    QProcessEnvironment killAt;
    killAt.insert(QStringLiteral("QUENVAR_KILL_AT"), QString::fromLatin1(step.killPoint));
    ASSERT_TRUE(app.start(scale, killAt));
    if (*step.killPoint) {
        ASSERT_TRUE(app.waitForEnd(20000)) << "never reached " << step.killPoint << "\n" << app.log().toStdString();
        ASSERT_TRUE(app.wasKilled()) << app.log().toStdString();
    } else {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !phoneRows().isEmpty(); }, 20000)) << app.log().toStdString();
        app.kill();
    }
    const QList<QStringList> savedBefore = phoneRows();
    ASSERT_EQ(savedBefore.size(), 1);
    EXPECT_EQ(savedBefore.first().value(0), QStringLiteral("58.6"));
    if (step.onServerBeforeRestart >= 0) {
        EXPECT_EQ(savedBefore.first().value(1), QStringLiteral("0")) << "not yet confirmed";
        ASSERT_EQ(serverRows().size(), step.onServerBeforeRestart);
    }

    // Started again on the same home, without stepping on: the open upload goes out.
    ASSERT_TRUE(app.start(scale + QStringList{QStringLiteral("--sim-auto-weigh"), QStringLiteral("-1")}));
    const bool confirmed = QTest::qWaitFor([this] {
        const QList<QStringList> rows = phoneRows();
        return rows.size() != 1 || rows.first().value(1) != QLatin1String("0");
    }, 15000);
    // A second resend would follow the first at once (the screen asks on appearing and on seeing
    // the network): it gets half a second to show.
    QTest::qWait(500);
    app.kill();
    ASSERT_TRUE(confirmed) << app.log().toStdString() << server->log().toStdString();

    const QList<QStringList> onServer = serverRows();
    ASSERT_EQ(onServer.size(), 1) << server->log().toStdString();
    EXPECT_EQ(onServer.first().value(1), QStringLiteral("58.6"));
    EXPECT_EQ(phoneRows(), (QList<QStringList>{{"58.6", onServer.first().value(0)}}));
    EXPECT_LE(healthWeightSamples(), 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, KillDuringSaveTest,
                         ::testing::Values(KillStep{"measurement-row-saved", 0, "RowSavedNothingSent"},
                                           KillStep{"measurement-upload-answered", 1, "ServerAnsweredAnswerNotKept"},
                                           KillStep{"", -1, "KilledFromOutsideOnceTheRowShows"}),
                         [](const ::testing::TestParamInfo<KillStep>& info) { return std::string(info.param.testName); });
