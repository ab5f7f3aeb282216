// The scale reached through the real Bluetooth module over BlueZ's D-Bus API: the bind page
// finds and binds it, and a weighing on the measuring screen is saved and uploaded once, also
// when the scale switches itself off as soon as its reading is out.
#include "ScaleOverBluezRoad.h"

#include "api/QuenvarClient.h"
#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "store/DBData.h"
#include "store/DBUser.h"

#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>
#include <QRegularExpression>

namespace {

const QString kWeighingScale = QStringLiteral("C8:FD:19:A1:B2:C3");

int uploadsAnswered(const QString& serverLog)
{
    return int(serverLog.count(QRegularExpression(QStringLiteral("measurements/synchronize\\.json -> 20000"))));
}

} // namespace

class BindOverBluezTest : public ScaleOverBluezRoad
{
};

TEST_F(BindOverBluezTest, TheBindPageFindsTheScaleAndTheMeasuringTabConnectsIt)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kWeighingScale));
    bindTheScale(kWeighingScale);
    if (HasFatalFailure())
        return;
    picture(QStringLiteral("connected"));
    // Bluetooth was on all along: the measuring tab never said otherwise.
    EXPECT_TRUE(TestUi::text(TestUi::find<QLabel>(nullptr, QStringLiteral("isSelectedDeviceTotast"))).startsWith(QStringLiteral("您当前选择设备为")));

    // The scale is bound on the server under the address its advertisement carries.
    ClientCompletionRecorder session;
    QVariantMap parameters{{"terminal_user_session_key", DBUser().getUserSession()}};
    QuenvarClient::sharedClient()->LoadWithSession(parameters, session.block());
    ASSERT_TRUE(session.wait());
    ASSERT_FALSE(session.error());
    const QVariantList devices = session.result().toMap().value("user").toMap().value("devices").toList();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.at(0).toMap().value("mac").toString(), kWeighingScale);

    // Every command went out as one write without response on FFE3, which allows both kinds.
    const QStringList writes = bluez.writes(kWeighingScale);
    for (const QString& w : writes) {
        if (w.startsWith(QLatin1String("ffe3")))
            EXPECT_TRUE(w.startsWith(QLatin1String("ffe3 command "))) << w.toStdString();
    }
    // One attempt made the link: nothing else asked to connect or cancel on the way, and nothing
    // was read over the radio before the replies were switched on.
    const QStringList calls = bluez.calls();
    EXPECT_TRUE(calls.filter(QStringLiteral(".ReadValue")).isEmpty()) << calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(calls.filter(QStringLiteral("Device1.")), QStringList{QStringLiteral("Device1.Connect /org/bluez/hci0/dev_C8_FD_19_A1_B2_C3")})
        << calls.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BindOverBluezTest, WithTwoScalesInRangeTheTappedOneIsBoundAndConnected)
{
    const QString second = QStringLiteral("C8:FD:19:0A:0B:0C");
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kWeighingScale));
    signInAsNewUser();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([] { return bindPageButton(0) != nullptr; }));
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86V"), second));
    ASSERT_TRUE(waitUntil([] { return bindPageButton(1) != nullptr; }));
    picture(QStringLiteral("two_scales"));

    TestUi::tap(bindPageButton(1));
    ASSERT_TRUE(waitForLink(second)) << alertMessage().toStdString();
    EXPECT_FALSE(bluez.isConnected(kWeighingScale));
    EXPECT_TRUE(bluez.writes(kWeighingScale).isEmpty());
}

// BlueZ reports an unchanged advertisement once a scan window of 10.24 s: the scale the bind page
// heard is connected as soon as it is tapped, within the window it was reported in, not at its
// next report. Another Qt program discovers meanwhile with the same filter, so the app's stopping
// and starting its own discovery leaves BlueZ's merged filter as it was and starts no new window.
TEST_F(BindOverBluezTest, AScaleTappedWithinTheWindowItWasReportedInIsConnectedAtOnce)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kWeighingScale));
    ASSERT_TRUE(bluez.otherProgramDiscovers(true, {{QStringLiteral("Transport"), QStringLiteral("le")}}));
    signInAsNewUser();
    if (HasFatalFailure())
        return;
    // A new window, and the bind page hears the scale in it.
    const qsizetype windowsBefore = bluez.scanPhases().size();
    ASSERT_TRUE(waitUntil([&] { return bluez.scanPhases().size() > windowsBefore; }, 40000));
    const QStringList window = bluez.scanPhases();
    ASSERT_TRUE(waitUntil([] { return bindPageButton() != nullptr; }));

    TestUi::tap(bindPageButton());
    ASSERT_TRUE(waitUntil([&] { return bluez.isConnected(kWeighingScale) || bluez.scanPhases() != window; }, 20000));
    EXPECT_TRUE(bluez.isConnected(kWeighingScale)) << "linked within the window the scale was reported in";
    EXPECT_EQ(bluez.scanPhases(), window) << "no new window reported it again";
    ASSERT_TRUE(waitForLink(kWeighingScale, 20000)) << alertMessage().toStdString();
    EXPECT_EQ(alertMessage(), QString());
    EXPECT_EQ(weighAndWaitForTheRow(kWeighingScale, 64.8), 1);
    ASSERT_TRUE(bluez.otherProgramDiscovers(false));
}

// One scale of each reply family that answers commands during a weighing: 0x11 (user
// information, then the final reading, then the end command) and 0x15 (control command on FFE3,
// the clock on FFE4, then the reading and its end command).
struct FamilyCase
{
    const char* model;
    const char* name;
    // The writes the weighing takes, each as the stand-in lists it: characteristic, write type,
    // then the first bytes. The last answers the reading (its end command).
    QStringList writes;
};

void PrintTo(const FamilyCase& c, std::ostream* out)
{
    *out << c.model;
}

class WeighingOverBluezTest : public ScaleOverBluezRoad, public ::testing::WithParamInterface<FamilyCase>
{
};

TEST_P(WeighingOverBluezTest, AWeighingIsShownSavedAndUploadedOnce)
{
    ASSERT_TRUE(bluez.addScale(QString::fromLatin1(GetParam().model), kWeighingScale));
    bindTheScale(kWeighingScale);
    if (HasFatalFailure())
        return;
    DetectionViewController* screen = measuringScreen();
    ASSERT_NE(screen, nullptr);
    const QString userId = currentUserId();
    ASSERT_FALSE(userId.isEmpty());
    picture(QStringLiteral("before_") + QString::fromLatin1(GetParam().name));

    ASSERT_TRUE(bluez.stepOn(kWeighingScale, 71.4, 455));
    ASSERT_TRUE(waitUntil([&] { return !DBData().findTheLastData(userId, 1).isEmpty(); }))
        << alertMessage().toStdString() << "\nwrites: " << bluez.writes(kWeighingScale).join(QLatin1Char('\n')).toStdString();
    EXPECT_NEAR(DBData().findTheLastData(userId, 1).value("weight").toDouble(), 71.4, 0.05);
    ASSERT_TRUE(waitUntil([&] { return !TestUi::text(screen->resultCircle()->leftScoreLabel()).isEmpty()
                                       && !screen->resultCircle()->counting(); }));
    EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(screen, QStringLiteral("weightDataLabel"))), QStringLiteral("71.4kg"));

    const QStringList writes = bluez.writes(kWeighingScale);
    for (const QString& expected : GetParam().writes)
        EXPECT_FALSE(writes.filter(QRegularExpression(QLatin1Char('^') + expected)).isEmpty())
            << expected.toStdString() << " written; writes:\n" << writes.join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(waitUntil([&] { return DBData().findTheLastData(userId, 1).value("serverID").toLongLong() > 0; }))
        << server->log().toStdString();
    ClientCompletionRecorder newest;
    QuenvarClient::sharedClient()->GetMeasurement({{"last", "1"}}, newest.block());
    ASSERT_TRUE(newest.wait());
    ASSERT_FALSE(newest.error());
    EXPECT_NEAR(newest.result().toMap().value("measurements").toMap().value("weight").toDouble(), 71.4, 0.05);
    picture(QStringLiteral("after_") + QString::fromLatin1(GetParam().name));
    // The final reading repeats on the wire until the end command; it is still one weighing.
    TestUi::settle();
    EXPECT_EQ(savedRows(), 1);
    EXPECT_EQ(uploadsAnswered(server->log()), 1) << server->log().toStdString();
}

// The scale switches itself off as soon as its reading is out, before the app's answer reaches
// it: bluetoothd announces the reading before the link's end, and the reading is saved and
// uploaded once. Back on, the scale weighs again.
TEST_P(WeighingOverBluezTest, AReadingTheScaleEndsBySwitchingOffIsSavedAndUploadedOnce)
{
    ASSERT_TRUE(bluez.addScale(QString::fromLatin1(GetParam().model), kWeighingScale));
    bindTheScale(kWeighingScale);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(bluez.switchOffAfterWeighing(kWeighingScale));
    ASSERT_TRUE(bluez.stepOn(kWeighingScale, 69.3, 470));
    ASSERT_TRUE(waitUntil([&] { return !bluez.isConnected(kWeighingScale); }));
    ASSERT_TRUE(waitUntil([&] { return savedRows() == 1; })) << alertMessage().toStdString();
    EXPECT_NEAR(DBData().findTheLastData(currentUserId(), 1).value("weight").toDouble(), 69.3, 0.05);
    ASSERT_TRUE(waitUntil([&] { return DBData().findTheLastData(currentUserId(), 1).value("serverID").toLongLong() > 0; }))
        << server->log().toStdString();
    EXPECT_TRUE(waitUntil([] { return !measuringScreen()->resultCircle()->counting(); }));
    EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(measuringScreen(), QStringLiteral("weightDataLabel"))), QStringLiteral("69.3kg"));
    picture(QStringLiteral("switched_off_after_reading_") + QString::fromLatin1(GetParam().name));
    EXPECT_EQ(alertMessage(), QString());
    const QString endOfReading = GetParam().writes.last();
    EXPECT_TRUE(bluez.writes(kWeighingScale).filter(QRegularExpression(QLatin1Char('^') + endOfReading)).isEmpty())
        << "off before the app's answer to the reading reached it";

    ASSERT_TRUE(bluez.switchScale(kWeighingScale, true));
    ASSERT_TRUE(waitForLink(kWeighingScale, 20000));
    EXPECT_EQ(weighAndWaitForTheRow(kWeighingScale, 69.8), 2);
    EXPECT_EQ(uploadsAnswered(server->log()), 2) << server->log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Families, WeighingOverBluezTest,
                         ::testing::Values(FamilyCase{"KM72", "family11", {"ffe3 command 1108", "ffe3 command 1f051110"}},
                                           FamilyCase{"KM86W", "family15",
                                                      {"ffe3 command 1309", "ffe4 request 2008", "ffe3 command 1f0515"}}),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });
