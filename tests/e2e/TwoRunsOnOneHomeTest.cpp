// The app program started a second time on a home another run of it holds, at each moment of the
// first run's life: starting, running signed in, quitting, and killed leaving its lock behind.
// The second run touches none of the home's files while the first holds it: it brings the first
// one's window up and ends, or says why it cannot and ends. The account stays signed in and the
// scale's weighing is kept once, on the phone and on the server. After a kill the next start
// takes the home.
#include "AppProcess.h"
#include "DevServerProcess.h"
#include "PreparedHome.h"
#include "SqliteFileQuery.h"

#include "app/OneRunPerHome.h"
#include "store/StoreSchema.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <ostream>

// Named: the suite is built with the other end-to-end files, whose constants it would meet.
namespace twoRunsOnOneHome {

// How long a step of the app may take on a busy machine: each wait ends as soon as what it waits
// for shows.
constexpr int kBusyMachineMs = 60000;

const QString kTwoRunsPhone = QStringLiteral("13700137011");
const QString kTwoRunsPassword = QStringLiteral("pass-2468");
const QString kScale = QStringLiteral("C8:FD:19:A1:B2:C3");
const QString kMainScreen = QStringLiteral("screen MainViewController");
const QString kBroughtUp = QStringLiteral("window brought up for a later start");

// Every file of the home with what a writer changes: its size, its time and the file it is.
QMap<QString, QString> homeFiles(const QString& home)
{
    QMap<QString, QString> files;
    QDirIterator it(home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        files.insert(it.filePath(), QStringLiteral("%1 bytes, written %2, status changed %3")
                                        .arg(info.size())
                                        .arg(info.lastModified().toMSecsSinceEpoch())
                                        .arg(info.metadataChangeTime().toMSecsSinceEpoch()));
    }
    return files;
}

// Whether every thread of the process has stopped: a write it was in the middle of is done.
bool stopped(qint64 process)
{
    QDirIterator it(QStringLiteral("/proc/%1/task").arg(process), QDir::Dirs | QDir::NoDotAndDotDot);
    bool any = false;
    while (it.hasNext()) {
        QFile stat(it.next() + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype state = line.lastIndexOf(')') + 2;
        if (state >= line.size() || line.at(state) != 'T')
            return false;
        any = true;
    }
    return any;
}

enum class Moment { Starting, SignedIn, Quitting };

struct SecondStart {
    Moment moment;
    // The first run is stopped (SIGSTOP) while the second runs: nothing of it moves, so every
    // change to the home's files is the second's, and it cannot answer.
    bool firstFrozen;
    const char* name;
};

void PrintTo(const SecondStart& start, std::ostream* os)
{
    *os << start.name;
}

class TwoRunsOnOneHomeTest : public ::testing::TestWithParam<SecondStart>
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(serverData.isValid() && home.isValid());
        server = std::make_unique<DevServerProcess>(serverData.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        PreparedHome{kTwoRunsPhone, kTwoRunsPassword, kScale, QStringLiteral("4"), QStringLiteral("KM86S"), QStringLiteral("小红"), {}}.signInOn(home.path());
    }

    QString database() const
    {
        return QDir(home.path()).filePath(QStringLiteral("Documents/") + StoreSchema::databaseFileName);
    }
    QList<QStringList> phoneRows() const { return querySqliteFile(database(), "SELECT weight FROM Data ORDER BY id"); }
    QList<QStringList> serverRows() const
    {
        return querySqliteFile(serverData.filePath(QStringLiteral("devserver.sqlite")),
                               "SELECT json_extract(entry, '$.weight') FROM measurements ORDER BY id");
    }
    QString lockFile() const { return QDir(home.path()).filePath(OneRunPerHome::lockFileName()); }

    // The scale near the phone weighs 58.6 kg once the measuring tab has connected it.
    static QStringList weighingOnce()
    {
        return {QStringLiteral("--report-screens"), QStringLiteral("--simulated-scale"), QStringLiteral("KM86S"),
                QStringLiteral("--sim-address"), kScale, QStringLiteral("--sim-weight"), QStringLiteral("58.6"),
                QStringLiteral("--sim-impedance"), QStringLiteral("470")};
    }
    // The same scale, weighing nothing.
    static QStringList stillScale() { return weighingOnce() + QStringList{QStringLiteral("--sim-auto-weigh"), QStringLiteral("-1")}; }
    static QProcessEnvironment telling()
    {
        QProcessEnvironment variables;
        variables.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quenvar.app.info=true"));
        return variables;
    }

    // The first run, started over: signed in, its weighing kept once on the phone and on the
    // server, and nothing more.
    void expectTheAccountAndTheWeighingOnce()
    {
        AppProcess again(home.path(), *server);
        ASSERT_TRUE(again.start(stillScale()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return again.log().contains(kMainScreen) || !again.isRunning(); }, kBusyMachineMs))
            << "signed in still; " << again.report();
        again.terminate();
        EXPECT_TRUE(again.waitForEnd(kBusyMachineMs)) << again.report();
        EXPECT_EQ(phoneRows(), (QList<QStringList>{{"58.6"}}));
        EXPECT_EQ(serverRows(), (QList<QStringList>{{"58.6"}})) << server->log().toStdString();
    }

    QTemporaryDir serverData;
    QTemporaryDir home;
    std::unique_ptr<DevServerProcess> server;
};

} // namespace twoRunsOnOneHome

using namespace twoRunsOnOneHome;

TEST_P(TwoRunsOnOneHomeTest, TheSecondTouchesNothingAndHandsOverOrEnds)
{
    const SecondStart c = GetParam();
    AppProcess first(home.path(), *server);
    ASSERT_TRUE(first.start(weighingOnce(), telling()));
    switch (c.moment) {
    case Moment::Starting:
        // The lock is the first thing the program makes in the home.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(lockFile()) || !first.isRunning(); }, kBusyMachineMs));
        break;
    case Moment::SignedIn:
    case Moment::Quitting:
        ASSERT_TRUE(QTest::qWaitFor([&] { return (first.log().contains(kMainScreen) && phoneRows().size() == 1
                                                  && serverRows().size() == 1)
                                                 || !first.isRunning(); },
                                    kBusyMachineMs))
            << first.report() << server->log().toStdString();
        break;
    }
    ASSERT_TRUE(first.isRunning()) << first.report();
    if (c.moment == Moment::Quitting)
        first.terminate();
    if (c.firstFrozen) {
        ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return stopped(first.processId()); }, kBusyMachineMs));
    }
    const QMap<QString, QString> before = homeFiles(home.path());

    // A frozen first run never answers: the second waits for it a little only. A running one
    // answers once its window is up, however long the machine takes.
    QProcessEnvironment wait;
    wait.insert(QStringLiteral("QUENVAR_HAND_OVER_WAIT_MS"), QString::number(c.firstFrozen ? 1000 : kBusyMachineMs));
    AppProcess second(home.path(), *server);
    ASSERT_TRUE(second.start(stillScale(), wait));
    if (c.moment == Moment::Quitting && !c.firstFrozen) {
        // Started as the first one quits: it is answered, or refused, or it finds the home free
        // once the first one let it go, and runs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !second.isRunning() || second.log().contains(kMainScreen); }, kBusyMachineMs))
            << second.report();
        ASSERT_TRUE(first.waitForEnd(kBusyMachineMs)) << first.report();
        EXPECT_TRUE(first.endedWell()) << first.report();
        if (second.isRunning()) {
            second.terminate();
            ASSERT_TRUE(second.waitForEnd(kBusyMachineMs)) << second.report();
            EXPECT_TRUE(second.endedWell()) << second.report();
        } else {
            EXPECT_TRUE(second.log().contains(QStringLiteral("cannot bring its window up"))
                        || (second.log().contains(QStringLiteral("its window was brought up")) && second.endedWell()))
                << second.report();
        }
        expectTheAccountAndTheWeighingOnce();
        return;
    }
    ASSERT_TRUE(second.waitForEnd(kBusyMachineMs)) << "the second run went on; " << second.report();
    const QString said = second.log();
    if (c.firstFrozen) {
        EXPECT_EQ(homeFiles(home.path()), before) << "the second run changed the home's files";
        EXPECT_TRUE(said.contains(QStringLiteral("cannot bring its window up"))) << second.report();
        EXPECT_FALSE(second.endedWell()) << second.report();
        ::kill(pid_t(first.processId()), SIGCONT);
    } else {
        EXPECT_TRUE(said.contains(QStringLiteral("its window was brought up"))) << second.report();
        EXPECT_TRUE(second.endedWell()) << second.report();
        EXPECT_TRUE(QTest::qWaitFor([&] { return first.log().contains(kBroughtUp); }, kBusyMachineMs)) << first.report();
    }
    EXPECT_FALSE(said.contains(QStringLiteral("screen "))) << "the second run showed a screen; " << second.report();

    // The first run goes on as if nothing happened, and quits in its own time.
    if (c.moment != Moment::Quitting) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return phoneRows().size() == 1 && serverRows().size() == 1; }, kBusyMachineMs))
            << first.report();
        first.terminate();
    }
    ASSERT_TRUE(first.waitForEnd(kBusyMachineMs)) << first.report();
    EXPECT_TRUE(first.endedWell()) << first.report();
    EXPECT_FALSE(QFileInfo::exists(lockFile())) << "a quit lets the home go";
    expectTheAccountAndTheWeighingOnce();
}

INSTANTIATE_TEST_SUITE_P(
    Moments, TwoRunsOnOneHomeTest,
    ::testing::Values(SecondStart{Moment::Starting, false, "WhileTheFirstStartsItIsAnsweredOnceItsWindowIsUp"},
                      SecondStart{Moment::Starting, true, "WhileTheFirstStartsFrozen"},
                      SecondStart{Moment::SignedIn, false, "WhileTheFirstRunsSignedIn"},
                      SecondStart{Moment::SignedIn, true, "WhileTheFirstRunsSignedInFrozen"},
                      SecondStart{Moment::Quitting, false, "WhileTheFirstQuits"},
                      SecondStart{Moment::Quitting, true, "WhileTheFirstQuitsFrozen"}),
    [](const ::testing::TestParamInfo<SecondStart>& info) { return std::string(info.param.name); });

TEST_F(TwoRunsOnOneHomeTest, AKilledRunsLockIsStaleAndTheNextStartTakesTheHome)
{
    AppProcess first(home.path(), *server);
    ASSERT_TRUE(first.start(weighingOnce()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (first.log().contains(kMainScreen) && phoneRows().size() == 1
                                              && serverRows().size() == 1)
                                             || !first.isRunning(); },
                                kBusyMachineMs))
        << first.report();
    first.kill();
    ASSERT_TRUE(first.wasKilled());
    ASSERT_TRUE(QFileInfo::exists(lockFile())) << "a killed run leaves its lock";

    AppProcess next(home.path(), *server);
    ASSERT_TRUE(next.start(stillScale()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return next.log().contains(kMainScreen) || !next.isRunning(); }, kBusyMachineMs))
        << next.report();
    // The next run holds the home now: a start after it is handed over to it.
    AppProcess third(home.path(), *server);
    QProcessEnvironment wait;
    wait.insert(QStringLiteral("QUENVAR_HAND_OVER_WAIT_MS"), QString::number(kBusyMachineMs));
    ASSERT_TRUE(third.start(stillScale(), wait));
    ASSERT_TRUE(third.waitForEnd(kBusyMachineMs)) << third.report();
    EXPECT_TRUE(third.endedWell() && third.log().contains(QStringLiteral("its window was brought up"))) << third.report();
    next.terminate();
    ASSERT_TRUE(next.waitForEnd(kBusyMachineMs)) << next.report();
    expectTheAccountAndTheWeighingOnce();
}
