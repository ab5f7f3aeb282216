// The app program started as the run command starts it (offscreen, against the dev server
// program, on the simulated scale) on the homes a user brings: it shows its first window, keeps
// running, weighs when signed in, and prints nothing that tells of a fault in the code.
#include "AppProcess.h"
#include "DevServerProcess.h"
#include "PreparedHome.h"
#include "SqliteFileQuery.h"

#include "platform/foundation/AppSettings.h"
#include "platform/health/HealthStore.h"
#include "store/StoreSchema.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// What Qt or the runtime print only when the code is at fault; other lines (the platform's own
// notes, such as a missing runtime folder) pass.
const char* const kFaultLines[] = {
    R"(QObject::(connect|disconnect|setParent|startTimer|killTimer))",  // no such signal or slot, a null sender, a thread mix-up
    R"(QMetaObject::invokeMethod|QMetaProperty)",
    R"(QPainter::)",                      // painting on a device that is not ready
    R"(QWidget::|QLayout)",               // a second layout, a negative size, a recursive repaint
    R"(QPixmap::|QImage::|QIcon::)",      // a picture that is missing or null
    R"(QFont::|QPropertyAnimation|QAbstractAnimation|QBasicTimer|QString::arg)",
    R"(ASSERT|\bnull\b|Cannot create children|runtime error:|Sanitizer|terminate called)",
};

QStringList faultLines(const QString& log)
{
    QStringList found;
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        for (const char* pattern : kFaultLines) {
            if (QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption).match(line).hasMatch()) {
                found.append(line);
                break;
            }
        }
    }
    return found;
}

enum class Home { Fresh, SignedOutLater, SignedInWithScale };

struct StartCase
{
    Home home;
    const char* name;
};

void PrintTo(const StartCase& start, std::ostream* os)
{
    *os << start.name;
}

const QString kScaleAddress = QStringLiteral("C8:FD:19:A1:B2:C3");

} // namespace

class AppStartSmokeTest : public ::testing::TestWithParam<StartCase>
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(serverData.isValid() && home.isValid());
        server = std::make_unique<DevServerProcess>(serverData.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        if (GetParam().home != Home::Fresh)
            PreparedHome{QStringLiteral("13600136000"), QStringLiteral("pass-2468"), kScaleAddress}
                .signInOn(home.path(), GetParam().home == Home::SignedOutLater);
    }

    std::string serverLog() { return "\n--- the dev server's log ---\n" + server->log().toStdString(); }

    int savedWeighings() const
    {
        return querySqliteFile(QDir(home.path()).filePath(QStringLiteral("Documents/") + StoreSchema::databaseFileName),
                               "SELECT weight FROM Data").size();
    }

    // Read through the health store's log, as another program sees the file while the app runs.
    int healthWeighings() const
    {
        return querySqliteFile(QDir(home.path()).filePath(HealthStore::fileName()),
                               "SELECT value FROM samples WHERE type = 'bodyMass'").size();
    }

    QTemporaryDir serverData;
    QTemporaryDir home;
    std::unique_ptr<DevServerProcess> server;
};

TEST_P(AppStartSmokeTest, ShowsItsFirstWindowAndKeepsRunningWithoutFaults)
{
    const bool signedIn = GetParam().home == Home::SignedInWithScale;
    const QStringList scale{QStringLiteral("--simulated-scale"), QStringLiteral("KM86S"), QStringLiteral("--sim-address"),
                            kScaleAddress, QStringLiteral("--sim-weight"), QStringLiteral("61.2"),
                            QStringLiteral("--sim-auto-weigh"), QStringLiteral("300")};
    AppProcess app(home.path(), *server);
    // Waits are generous: on a loaded machine a start takes several seconds; they cost nothing
    // when the program is on time.
    const int firstWindowWait = 30000;
    const int weighingWait = 20000;

    // The first window is shown and painted (the program then quits by itself).
    ASSERT_TRUE(app.start(scale + QStringList{QStringLiteral("--quit-at-first-window")})) << app.report();
    ASSERT_TRUE(app.waitForEnd(firstWindowWait))
        << "waited " << firstWindowWait << " ms for the first window and the quit; " << app.report() << serverLog();
    EXPECT_TRUE(app.endedWell()) << "the quit after the first window did not end well; " << app.report();
    EXPECT_TRUE(app.log().contains(QLatin1String("first-window"))) << app.report();

    // Measuring a start to its end, the program quits by itself once its start's work is done.
    ASSERT_TRUE(app.start(scale + QStringList{QStringLiteral("--quit-when-started")})) << app.report();
    ASSERT_TRUE(app.waitForEnd(firstWindowWait))
        << "waited " << firstWindowWait << " ms for the start's end and the quit; " << app.report() << serverLog();
    EXPECT_TRUE(app.endedWell()) << "the quit after the start did not end well; " << app.report();
    const QRegularExpression times(QStringLiteral("first-window (\\d+)\n.*start-ended (\\d+)\nquit (\\d+)\n"),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch printed = times.match(app.log());
    ASSERT_TRUE(printed.hasMatch()) << app.report();
    EXPECT_LE(printed.captured(1).toLongLong(), printed.captured(2).toLongLong()) << "the start ends after its first window";
    EXPECT_LT(printed.captured(2).toLongLong(), printed.captured(3).toLongLong()) << "and the quit follows its end";

    // Started again, it runs on: the notice poll, the version check, the scale link and, signed
    // in, one weighing on the bound scale, saved. The start measured above may have weighed
    // already: the scale weighs soon after the link, and the start can end after that.
    const int weighedBefore = savedWeighings();
    ASSERT_TRUE(app.start(scale)) << app.report();
    // The health samples follow the store's row once its commit is on the disk: a quit in
    // between leaves them owed to the next start, so the quit below waits for both.
    if (signedIn)
        EXPECT_TRUE(QTest::qWaitFor([&] { return savedWeighings() == weighedBefore + 1 && healthWeighings() == weighedBefore + 1; },
                                    weighingWait))
            << "waited " << weighingWait << " ms for one more saved weighing than the " << weighedBefore
            << " before, found " << savedWeighings() << " in the store and " << healthWeighings()
            << " in the health store; " << app.report() << serverLog();
    else
        QTest::qWait(3000);
    EXPECT_TRUE(app.isRunning()) << app.report();
    if (signedIn) {
        // SIGTERM ends it as quitting does: its end copies the store's log back into the file.
        app.terminate();
        ASSERT_TRUE(app.waitForEnd(firstWindowWait)) << app.report();
        EXPECT_TRUE(app.endedWell()) << app.report();
        const QString database = QDir(home.path()).filePath(QStringLiteral("Documents/") + StoreSchema::databaseFileName);
        QTemporaryDir fileAlone;
        ASSERT_TRUE(QFile::copy(database, fileAlone.filePath(QStringLiteral("alone.sqlite"))));
        EXPECT_EQ(querySqliteFile(fileAlone.filePath(QStringLiteral("alone.sqlite")), "SELECT weight FROM Data").size(),
                  weighedBefore + 1)
            << "the weighing is in the store's file itself";
        // The health store's thread closes its file while the quit ends the network threads; the
        // process ends only once that close has written its log back.
        const QString health = QDir(home.path()).filePath(HealthStore::fileName());
        EXPECT_FALSE(QFile::exists(health + QStringLiteral("-wal"))) << "the health store's log is written back";
        ASSERT_TRUE(QFile::copy(health, fileAlone.filePath(QStringLiteral("health.sqlite"))));
        EXPECT_EQ(querySqliteFile(fileAlone.filePath(QStringLiteral("health.sqlite")),
                                  "SELECT value FROM samples WHERE type = 'bodyMass'")
                      .size(),
                  weighedBefore + 1)
            << "the weighing's samples are in the health store's file itself";
    } else {
        app.kill();
        EXPECT_EQ(savedWeighings(), 0) << app.report();
    }

    EXPECT_EQ(faultLines(app.log()), QStringList()) << app.report();
}

INSTANTIATE_TEST_SUITE_P(Homes, AppStartSmokeTest,
                         ::testing::Values(StartCase{Home::Fresh, "FreshHome"},
                                           StartCase{Home::SignedOutLater, "SignedOutLater"},
                                           StartCase{Home::SignedInWithScale, "SignedInWithABoundScale"}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });
