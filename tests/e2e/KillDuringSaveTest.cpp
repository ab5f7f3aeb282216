// The app program against the dev server program is killed at a step of saving a measurement and
// started again on the same home: the phone keeps the measurement once, the server holds it once,
// the health store has its sample once and the week series shows it, whatever step the kill hit.
// Two roads: a reading of the simulated scale, and a manual entry left for the measuring screen.
#include "AppProcess.h"
#include "DevServerProcess.h"
#include "PreparedHome.h"
#include "SqliteFileQuery.h"

#include "body/HealthScalesAlgorithm.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "store/ChartSeriesFiles.h"
#include "store/HistoryCacheFiles.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreSchema.h"

#include "support/QtPrinters.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// How long a step of the app may take on a machine busy with other work (a start, a save, an
// upload and its answer): each wait ends as soon as what it waits for shows.
constexpr int kBusyMachineMs = 60000;

const QString kOwnerPhone = QStringLiteral("13700137000");
const QString kOwnerPassword = QStringLiteral("pass-5678");
const QString kBoundAddress = QStringLiteral("C8:FD:19:A1:B2:C3");
const QString kPendingEntry = QStringLiteral("ManualEntryMeasurement");

enum class Road { Scale, ManualEntry };

// Where the app dies: at one of its kill points, or killed by the test as soon as the saved row
// shows in the file, wherever the app has got to then.
struct KillStep
{
    Road road;
    const char* killPoint;       // empty: killed from outside
    int onServerBeforeRestart;   // what the server had stored when the app died; -1: either
    const char* testName;
};

void PrintTo(const KillStep& step, std::ostream* os)
{
    *os << step.testName;
}

// Runs `work` with this process's home on the app's, as a second program reading its files.
void inHome(const QString& home, const std::function<void()>& work)
{
    const QString own = AppHome::path();
    AppHome::setPath(home);
    work();
    UserDefaults::standard().synchronize();
    AppHome::setPath(own);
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

    // The manual entry screen's work, done: the entry and its profile left for the measuring
    // screen to save when it appears.
    void leaveManualEntry()
    {
        inHome(home.path(), [] {
            QVariantMap profile = QuenvarUserDefault::GetCurrentUser();
            profile.insert(QStringLiteral("height"), QStringLiteral("166"));
            QuenvarUserDefault::SaveManualEntryUserInfo(profile);
            UserDefaults::standard().setObject(HealthScalesAlgorithm::getDataForBLEForManual(profile, 61.2f),
                                               kPendingEntry);
        });
    }
    bool entryStillPending() const
    {
        bool pending = false;
        inHome(home.path(), [&pending] {
            pending = UserDefaults::standard().contains(kPendingEntry)
                      || !QuenvarUserDefault::GetManualEntryUserInfo().isEmpty();
        });
        return pending;
    }

    QString database() const
    {
        return QDir(home.path()).filePath(QStringLiteral("Documents/") + StoreSchema::databaseFileName);
    }
    // The phone's measurement rows: weight and server id.
    QList<QStringList> phoneRows() const { return querySqliteFile(database(), "SELECT weight, serverID FROM Data ORDER BY id"); }
    // The server's measurements: id and weight.
    QList<QStringList> serverRows() const
    {
        return querySqliteFile(serverData.filePath(QStringLiteral("devserver.sqlite")),
                               "SELECT id, json_extract(entry, '$.weight') FROM measurements ORDER BY id");
    }
    // The health store's body-mass samples, in grams.
    QStringList healthWeights() const
    {
        QStringList grams;
        for (const QStringList& row : querySqliteFile(QDir(home.path()).filePath(HealthStore::fileName()),
                                                      "SELECT CAST(ROUND(value) AS INTEGER) FROM samples WHERE type = 'bodyMass'"))
            grams.append(row.value(0));
        return grams;
    }
    // The newest point of the measured person's week weight series.
    QVariantMap newestWeekWeight() const
    {
        const QList<QStringList> owner = querySqliteFile(database(), "SELECT userid, height FROM Data");
        if (owner.isEmpty())
            return {};
        const ChartSeriesFiles files(QDir(home.path()).filePath(QStringLiteral("Documents/") + owner.first().value(0)));
        return files.read(ChartSeriesFiles::Indicator::Weight, ChartSeriesFiles::Period::Week).value(0).toMap();
    }

    // The history's rows of the measured person's day: the id each stands under and its time.
    QList<QStringList> historyRowsOfToday() const
    {
        const QList<QStringList> owner = querySqliteFile(database(), "SELECT user_serverID FROM Data");
        if (owner.isEmpty())
            return {};
        QList<QStringList> rows;
        inHome(home.path(), [&] {
            // Written by the app's process.
            PropertyListFolder::filesChangedBehindItsBack();
            const QVariantMap days = HistoryCacheFiles::days(HistoryCacheFiles::keyForUser(owner.first().value(0)));
            for (const QVariant& row : days.value(QDate::currentDate().toString(Qt::ISODate)).toList())
                rows.append(row.toStringList().mid(0, 2));
        });
        return rows;
    }

    QTemporaryDir serverData;
    QTemporaryDir home;
    std::unique_ptr<DevServerProcess> server;
};

TEST_P(KillDuringSaveTest, TheMeasurementIsKeptOnceEverywhereAfterTheRestart)
{
    const KillStep step = GetParam();
    const bool scaleRoad = step.road == Road::Scale;
    const QString weight = scaleRoad ? QStringLiteral("58.6") : QStringLiteral("61.2");
    AppProcess app(home.path(), *server);
    QStringList arguments{QStringLiteral("--simulated-scale"), QStringLiteral("KM86S"), QStringLiteral("--sim-address"),
                          kBoundAddress, QStringLiteral("--sim-weight"), QStringLiteral("58.6"),
                          QStringLiteral("--sim-impedance"), QStringLiteral("470")};
    const QStringList stillScale{QStringLiteral("--sim-auto-weigh"), QStringLiteral("-1")};
    if (!scaleRoad) {
        leaveManualEntry();
        arguments += stillScale;
    }

    // The scale weighs on its own once the measuring tab has connected it, or the measuring tab
    // saves the entry as it appears; the app dies.
    QProcessEnvironment killAt;
    killAt.insert(QStringLiteral("QUENVAR_KILL_AT"), QString::fromLatin1(step.killPoint));
    ASSERT_TRUE(app.start(arguments, killAt));
    if (*step.killPoint) {
        ASSERT_TRUE(app.waitForEnd(kBusyMachineMs)) << "never reached " << step.killPoint << "\n" << app.log().toStdString();
        ASSERT_TRUE(app.wasKilled()) << app.log().toStdString();
    } else {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !phoneRows().isEmpty(); }, kBusyMachineMs)) << app.log().toStdString();
        app.kill();
    }
    const QList<QStringList> savedBefore = phoneRows();
    ASSERT_EQ(savedBefore.size(), 1);
    EXPECT_EQ(savedBefore.first().value(0), weight);
    if (step.onServerBeforeRestart >= 0) {
        EXPECT_EQ(savedBefore.first().value(1), QStringLiteral("0")) << "not yet confirmed";
        ASSERT_EQ(serverRows().size(), step.onServerBeforeRestart);
    }

    // Started again on the same home, without stepping on: what the save still owed is done and
    // the open upload goes out.
    ASSERT_TRUE(app.start(scaleRoad ? arguments + stillScale : arguments));
    const bool confirmed = QTest::qWaitFor([this] {
        const QList<QStringList> rows = phoneRows();
        return rows.size() != 1 || rows.first().value(1) != QLatin1String("0");
    }, kBusyMachineMs);
    // The steps the start replays land in turns of their own (the health store starts after the
    // first window): what they write shows before the app is stopped.
    QTest::qWaitFor([&] { return !healthWeights().isEmpty() && (scaleRoad || !entryStillPending()); }, kBusyMachineMs);
    // A second resend would follow the first at once (the screen asks on appearing and on seeing
    // the network), and a second save of the entry with its appearance: they get half a second.
    QTest::qWait(500);
    app.kill();
    ASSERT_TRUE(confirmed) << app.log().toStdString() << server->log().toStdString();

    const QList<QStringList> onServer = serverRows();
    ASSERT_EQ(onServer.size(), 1) << server->log().toStdString();
    EXPECT_EQ(onServer.first().value(1), weight);
    EXPECT_EQ(phoneRows(), (QList<QStringList>{{weight, onServer.first().value(0)}}));
    const QList<QStringList> history = historyRowsOfToday();
    ASSERT_EQ(history.size(), 1) << "the history holds the weighing once";
    EXPECT_EQ(history.first().value(0), onServer.first().value(0)) << "under the id the server gave it";
    EXPECT_EQ(healthWeights(), QStringList{QString::number(qRound(weight.toDouble() * 1000))});
    EXPECT_EQ(newestWeekWeight(),
              (QVariantMap{{"date", QDate::currentDate().toString(Qt::ISODate)}, {"value", weight}}));
    if (!scaleRoad) {
        EXPECT_FALSE(entryStillPending());
        EXPECT_EQ(querySqliteFile(database(), "SELECT height FROM Data"), (QList<QStringList>{{"166"}}))
            << "saved for the profile typed with it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, KillDuringSaveTest,
    // The upload leaves once the row is kept, before the other steps: from then on the server
    // may hold the weighing when the app dies.
    ::testing::Values(KillStep{Road::Scale, "measurement-row-saved", 0, "RowSavedNothingElse"},
                      KillStep{Road::Scale, "measurement-health-asked", -1, "HealthSamplesAskedFor"},
                      KillStep{Road::Scale, "measurement-history-cached", -1, "HistoryCached"},
                      KillStep{Road::Scale, "measurement-week-saved", -1, "WeekSeriesSaved"},
                      KillStep{Road::Scale, "measurement-health-written", -1, "HealthSamplesWrittenNotMarked"},
                      // The caches on the disk and the upload on its way, their steps not yet marked.
                      KillStep{Road::Scale, "measurement-files-kept", -1, "FilesKeptStepsNotMarked"},
                      KillStep{Road::Scale, "measurement-upload-answered", 1, "ServerAnsweredAnswerNotKept"},
                      // The server's id kept, the upload identifier not yet let go: as after a
                      // power cut that took back the let-go.
                      KillStep{Road::Scale, "measurement-server-id-kept", -1, "ServerIdKeptIdentifierNotLetGo"},
                      KillStep{Road::Scale, "", -1, "KilledFromOutsideOnceTheRowShows"},
                      KillStep{Road::ManualEntry, "measurement-row-saved", 0, "EntryRowSavedNothingElse"},
                      KillStep{Road::ManualEntry, "manual-entry-consumed", -1, "EntryKeysGoneNotMarked"},
                      KillStep{Road::ManualEntry, "measurement-week-saved", -1, "EntryWeekSeriesSaved"},
                      KillStep{Road::ManualEntry, "measurement-upload-answered", 1, "EntryServerAnsweredAnswerNotKept"}),
    [](const ::testing::TestParamInfo<KillStep>& info) { return std::string(info.param.testName); });
