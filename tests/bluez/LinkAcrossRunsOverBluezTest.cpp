// BlueZ keeps a link after the program that asked for it has ended: a run that ends leaves the
// scale connected to nobody, its notifications gone with the program's sessions, and BlueZ
// makes an attempt the program left behind once the scale wakes. The app ends its link when it
// ends, and a run that finds its bound scale connected takes the link and weighs.
#include "ScaleOverBluezRoad.h"

#include "AppProcess.h"
#include "PreparedHome.h"
#include "SqliteFileQuery.h"

#include "app/AppDelegate.h"

#include "support/QtPrinters.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace {

const QString kRunScale = QStringLiteral("C8:FD:19:A1:B2:C3");
const QString kRunDevice = QStringLiteral("/org/bluez/hci0/dev_C8_FD_19_A1_B2_C3");

QStringList callsOn(const QStringList& calls, const QString& what)
{
    return calls.filter(what);
}

qsizetype firstCallOn(const QStringList& calls, const QString& what)
{
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (calls.at(i).contains(what))
            return i;
    }
    return -1;
}

} // namespace

class AppEndOverBluezTest : public ScaleOverBluezRoad
{
};

// Closing the window ends the app: its link ends, notifications first, and the scale is free.
TEST_F(AppEndOverBluezTest, QuittingEndsTheLinkAndItsNotifications)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM72"), kRunScale));
    bindTheScale(kRunScale);
    if (HasFatalFailure())
        return;
    const int before = int(bluez.calls().size());

    AppDelegate::sharedAppDelegate()->applicationWillTerminate();

    EXPECT_FALSE(bluez.isConnected(kRunScale));
    EXPECT_EQ(bluez.notifying(kRunScale), QStringList());
    const QStringList atQuit = bluez.calls().mid(before);
    EXPECT_EQ(callsOn(atQuit, QStringLiteral("StopNotify")).size(), 2) << atQuit.join(u'\n').toStdString();
    EXPECT_EQ(callsOn(atQuit, QStringLiteral("Device1.Disconnect")),
              QStringList{QStringLiteral("Device1.Disconnect ") + kRunDevice});
    // The notifications end before the link does.
    EXPECT_LT(firstCallOn(atQuit, QStringLiteral("StopNotify")), firstCallOn(atQuit, QStringLiteral("Device1.Disconnect")));
}

// An attempt under way when the app ends is called off: the scale that wakes later is not
// connected to a program that is gone.
TEST_F(AppEndOverBluezTest, QuittingWhileConnectingLeavesNoAttemptBehind)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kRunScale));
    bindTheScale(kRunScale);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(bluez.setConnectTimeout(20000));
    // Asleep the moment the app asks for the link again: BlueZ waits for it.
    ASSERT_TRUE(bluez.switchOffAtNextConnect(kRunScale));
    ASSERT_TRUE(bluez.dropLink(kRunScale));
    ASSERT_TRUE(waitUntil([&] { return bluez.hasPendingConnect(kRunScale); }, 20000));
    const int disconnects = int(bluez.calls().filter(QStringLiteral("Device1.Disconnect")).size());

    AppDelegate::sharedAppDelegate()->applicationWillTerminate();

    EXPECT_FALSE(bluez.hasPendingConnect(kRunScale)) << "nothing left for BlueZ to connect when the scale wakes";
    EXPECT_EQ(bluez.calls().filter(QStringLiteral("Device1.Disconnect")).size(), disconnects + 1);
}

// The app program itself, run after run on one home, against the stand-in: each run a new client
// of bluetoothd, whose sessions end when the run ends.
class NextRunOverBluezTest : public ScaleOverBluezRoad, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        ScaleOverBluezRoad::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(home.isValid());
        const QString model = QString::fromLatin1(GetParam());
        ASSERT_TRUE(bluez.addScale(model, kRunScale));
        PreparedHome prepared{QString::fromLatin1(kPhone), QString::fromLatin1(kPassword)};
        prepared.scaleAddress = kRunScale;
        prepared.scaleType = model == QLatin1String("KM72") ? QStringLiteral("2") : QStringLiteral("10");
        prepared.scaleModel = model;
        prepared.signInOn(home.path());
    }

    std::unique_ptr<AppProcess> startRun()
    {
        auto run = std::make_unique<AppProcess>(home.path(), *server);
        EXPECT_TRUE(run->start({QStringLiteral("--report-screens")})) << run->report();
        return run;
    }

    // The weights the server has received, in the order they came.
    QStringList weightsOnTheServer() const
    {
        QStringList weights;
        for (const QStringList& row : querySqliteFile(data.filePath(QStringLiteral("devserver.sqlite")),
                                                      "SELECT json_extract(entry, '$.weight') FROM measurements ORDER BY id"))
            weights << row.value(0);
        return weights;
    }

    QTemporaryDir home;
};

// Killed while connected: the link stays, the run's notifications are gone. The next run takes
// the link, and the steps reach it.
TEST_P(NextRunOverBluezTest, TakesTheLinkAKilledRunLeft)
{
    std::unique_ptr<AppProcess> first = startRun();
    ASSERT_TRUE(waitForLink(kRunScale, 30000)) << first->report();
    first->kill();
    ASSERT_TRUE(waitUntil([&] { return bluez.notifying(kRunScale).isEmpty(); }));
    ASSERT_TRUE(bluez.isConnected(kRunScale)) << "BlueZ keeps the link of a run that was killed";

    std::unique_ptr<AppProcess> next = startRun();
    ASSERT_TRUE(waitForLink(kRunScale, 30000)) << next->report();
    ASSERT_TRUE(bluez.stepOn(kRunScale, 59.4, 470));
    EXPECT_TRUE(waitUntil([&] { return weightsOnTheServer() == QStringList{"59.4"}; }, 30000))
        << weightsOnTheServer().join(u' ').toStdString() << next->report();
    EXPECT_FALSE(next->log().contains(QStringLiteral("alert "))) << next->report();
}

// Killed while its attempt waited for a sleeping scale: BlueZ makes the link when the scale
// wakes, for nobody. The next run, already scanning, takes it, and the step is weighed.
TEST_P(NextRunOverBluezTest, TakesTheLinkBluezMadeForAKilledRunsAttempt)
{
    ASSERT_TRUE(bluez.setConnectTimeout(20000));
    ASSERT_TRUE(bluez.switchOffAtNextConnect(kRunScale));
    std::unique_ptr<AppProcess> first = startRun();
    ASSERT_TRUE(waitUntil([&] { return !bluez.calls().filter(QStringLiteral("Device1.Connect")).isEmpty(); }, 30000))
        << first->report();
    first->kill();

    std::unique_ptr<AppProcess> next = startRun();
    ASSERT_TRUE(waitUntil([&] { return bluez.isDiscovering(); }, 30000)) << next->report();
    ASSERT_TRUE(bluez.switchScale(kRunScale, true));
    ASSERT_TRUE(waitForLink(kRunScale, 30000)) << next->report();
    ASSERT_TRUE(bluez.stepOn(kRunScale, 60.2, 470));
    EXPECT_TRUE(waitUntil([&] { return weightsOnTheServer() == QStringList{"60.2"}; }, 30000))
        << weightsOnTheServer().join(u' ').toStdString() << next->report();
}

// Ended by the session (SIGTERM), the run ends its link and is gone once BlueZ has answered the
// Disconnect, and soon after. BlueZ answers once it has let the link go: at once where the link
// was down already, else when its timer of whole seconds fires, anywhere from 1.75 s to 2.75 s
// after the call. A run gone before the answer leaves a link that a run started again at once
// takes as it ends; one that lingers after it shares its home with the next.
TEST_P(NextRunOverBluezTest, EndsAsSoonAsBluezHasAnsweredTheDisconnect)
{
    for (const int holdMs : {0, 2600}) {
        SCOPED_TRACE(holdMs);
        ASSERT_TRUE(bluez.setDisconnectHold(holdMs));
        std::unique_ptr<AppProcess> run = startRun();
        ASSERT_TRUE(waitForLink(kRunScale, 30000)) << run->report();

        const qint64 answeredBefore = bluez.lastDisconnectAnswered(kRunScale);
        run->terminate();
        ASSERT_TRUE(waitUntil([&] { return !run->isRunning(); }, 10000)) << run->report();
        const qint64 gone = QDateTime::currentMSecsSinceEpoch();
        const qint64 answered = bluez.lastDisconnectAnswered(kRunScale);
        EXPECT_GT(answered, answeredBefore) << "gone before BlueZ had answered the Disconnect";
        EXPECT_LT(gone - answered, 500) << run->report();
        EXPECT_TRUE(waitUntil([&] { return !bluez.isConnected(kRunScale); }, 20000)) << "the run ended its link";
        if (HasFailure())
            return;
    }
}

// Quit, and opened again at once: BlueZ still holds the quitting run's link, and refuses the new
// run's switch-on until it has let the link go. The new run makes the link as soon as it is down:
// its next call is the Connect, with no discovery and no reconnect delay before it. The hold is
// stretched here and ended by the test, so the new run meets it however long it takes to start.
TEST_P(NextRunOverBluezTest, ReopenedAtOnceConnectsAsSoonAsBluezLetsTheOldLinkGo)
{
    std::unique_ptr<AppProcess> first = startRun();
    ASSERT_TRUE(waitForLink(kRunScale, 30000)) << first->report();
    ASSERT_TRUE(bluez.setDisconnectHold(600000));
    first->terminate();
    ASSERT_TRUE(waitUntil([&] { return !first->isRunning(); }, 20000)) << first->report();
    ASSERT_TRUE(bluez.isConnected(kRunScale)) << "BlueZ still holds the quit run's link";
    const int disconnectsBefore = int(bluez.calls().filter(QStringLiteral("Device1.Disconnect")).size());

    std::unique_ptr<AppProcess> next = startRun();
    // The new run takes the held link, is refused its notifications and asks for the link's end.
    ASSERT_TRUE(waitUntil(
        [&] { return bluez.calls().filter(QStringLiteral("Device1.Disconnect")).size() > disconnectsBefore; }, 30000))
        << next->report();
    const QStringList beforeRelease = bluez.calls();
    ASSERT_FALSE(beforeRelease.filter(QStringLiteral("StartNotify")).isEmpty());
    ASSERT_TRUE(bluez.isConnected(kRunScale));

    // BlueZ's timer fires: the link is down.
    ASSERT_TRUE(bluez.dropLink(kRunScale));
    ASSERT_TRUE(waitForLink(kRunScale, 30000)) << next->report();
    QStringList after = bluez.calls().mid(beforeRelease.size());
    after.removeIf([](const QString& call) {
        return !call.startsWith(QLatin1String("Device1.")) && !call.contains(QLatin1String("Discovery"));
    });
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.first(), QStringLiteral("Device1.Connect ") + kRunDevice) << after.join(u'\n').toStdString();

    ASSERT_TRUE(bluez.stepOn(kRunScale, 61.3, 470));
    EXPECT_TRUE(waitUntil([&] { return weightsOnTheServer() == QStringList{"61.3"}; }, 30000))
        << weightsOnTheServer().join(u' ').toStdString() << next->report();
    EXPECT_FALSE(next->log().contains(QStringLiteral("alert "))) << next->report();
}

INSTANTIATE_TEST_SUITE_P(Models, NextRunOverBluezTest, ::testing::Values("KM72", "KM86W"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
