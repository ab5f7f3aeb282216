// What happens to the scale link over the real Bluetooth module when the radio world moves:
// stored readings after a connection, a scale switched off in the middle of a weighing, the
// adapter powered off and on, a second scale in range, a link that drops.
#include "ScaleOverBluezRoad.h"

#include "measure/ChooseUserCell.h"
#include "measure/DetectionViewController.h"
#include "measure/SavedDataChooserPanel.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/TableView.h"
#include "scale/BindDeviceViewController.h"
#include "store/DBData.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

const QString kLinkScale = QStringLiteral("C8:FD:19:A1:B2:C3");
const QString kOtherScale = QStringLiteral("C8:FD:19:0D:0E:0F");

} // namespace

class LinkOverBluezTest : public ScaleOverBluezRoad
{
protected:
    int weighAndWaitForTheRow(double weight) { return ScaleOverBluezRoad::weighAndWaitForTheRow(kLinkScale, weight); }
};

// Readings the scale stored while nobody's phone was near come after the connection, on FFE2
// after the app asked for them, and wait in the chooser for their person: the 0x15 family sends
// its whole series at once, the 0x11 family one record computed for the user it was sent, taken
// off the scale by the end command once it is assigned.
struct StoredCase
{
    const char* model;
    QList<double> weights;  // oldest first
    QStringList writesExpected;  // regular expressions over the stand-in's list of writes
};

void PrintTo(const StoredCase& c, std::ostream* out)
{
    *out << c.model;
}

class StoredReadingsOverBluezTest : public LinkOverBluezTest, public ::testing::WithParamInterface<StoredCase>
{
};

TEST_P(StoredReadingsOverBluezTest, AreFetchedAfterTheConnectionAndGoToTheChosenPerson)
{
    const StoredCase& c = GetParam();
    ASSERT_TRUE(bluez.addScale(QString::fromLatin1(c.model), kLinkScale));
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::systemTimeZone());
    qint64 time = base.addDays(8800).addSecs(8 * 3600).toMSecsSinceEpoch();
    for (double weight : c.weights) {
        ASSERT_TRUE(bluez.addStoredRecord(kLinkScale, weight, 510, time));
        time += 86400 * 1000;
    }
    bindTheScale(kLinkScale);
    if (HasFatalFailure())
        return;

    QPointer<SavedDataChooserPanel> panel;
    ASSERT_TRUE(waitUntil([&] { return (panel = measuringScreen()->chooserPanel()) != nullptr; }))
        << bluez.writes(kLinkScale).join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(panel->readingsList()->numberOfRows(0), c.weights.size());
    picture(QStringLiteral("stored_readings_") + QString::fromLatin1(c.model));

    TestUi::tap(panel->chooseAllButton());
    TestUi::tap(static_cast<ChooseUserCell*>(panel->usersList()->cellForRow({0, 0})));
    ASSERT_TRUE(waitUntil([&] { return savedRows() == c.weights.size(); }));
    EXPECT_NEAR(DBData().findTheLastData(currentUserId(), 1).value("weight").toDouble(), c.weights.last(), 0.05);
    EXPECT_TRUE(waitUntil([&] { return panel.isNull() || !panel->isVisible(); }));
    for (const QString& expected : c.writesExpected) {
        EXPECT_TRUE(waitUntil([&] { return !bluez.writes(kLinkScale).filter(QRegularExpression(expected)).isEmpty(); }))
            << expected.toStdString() << " written; writes:\n" << bluez.writes(kLinkScale).join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, StoredReadingsOverBluezTest,
    ::testing::Values(StoredCase{"KM86W", {80.1, 80.3}, {"^ffe4 request 2204153b"}},
                      StoredCase{"KM72", {80.2}, {"^ffe3 command 1308", "^ffe3 command 1f051114"}}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.model); });

TEST_F(LinkOverBluezTest, AScaleSwitchedOffMidWeighingSavesNothingAndWeighsAgainWhenBack)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM72"), kLinkScale));
    bindTheScale(kLinkScale);
    if (HasFatalFailure())
        return;

    // Off after the wake frame and one live reading: its device object goes, Connected false.
    ASSERT_TRUE(bluez.switchOffAfterFrames(kLinkScale, 2));
    ASSERT_TRUE(bluez.stepOn(kLinkScale, 66.6, 480));
    ASSERT_TRUE(waitUntil([] { return shownWidget(QStringLiteral("waitingSign")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !bluez.isConnected(kLinkScale); }));
    picture(QStringLiteral("switched_off"));
    EXPECT_EQ(savedRows(), 0) << "half a weighing is no measurement";
    // The live reading set the screen waiting; the link's next try stops the waiting sign.
    EXPECT_TRUE(waitUntil([] { return shownWidget(QStringLiteral("waitingSign")) == nullptr; }));

    // Back on, it advertises; the link finds it again and the next weighing is saved once.
    ASSERT_TRUE(bluez.switchScale(kLinkScale, true));
    ASSERT_TRUE(waitForLink(kLinkScale, 20000));
    EXPECT_EQ(weighAndWaitForTheRow(67.2), 1);
}

TEST_F(LinkOverBluezTest, BluetoothPoweredOffShowsTheOffSignAndItsExplanationAndOnAgainReconnects)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kLinkScale));
    bindTheScale(kLinkScale);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(shownWidget(QStringLiteral("isBLEOnImageView")), nullptr);

    ASSERT_TRUE(bluez.setPowered(false));
    ASSERT_TRUE(waitUntil([] { return shownWidget(QStringLiteral("isBLEOnImageView")) != nullptr; }));
    EXPECT_FALSE(bluez.isConnected(kLinkScale));
    // The sign explains itself when tapped, once the prompt bar that slid over it has gone; the
    // explanation closes with a tap of its own.
    ASSERT_TRUE(waitUntil([] { return TestUi::isTappable(shownWidget(QStringLiteral("isBLEOnImageView"))); }));
    TestUi::tap(shownWidget(QStringLiteral("isBLEOnImageView")));
    ASSERT_TRUE(waitUntil([] {
        QWidget* explanation = shownWidget(QStringLiteral("bluetoothExplanation"));
        QWidget* risen = explanation ? TestUi::findWidget(explanation, QStringLiteral("reachableExplainPicture")) : nullptr;
        return risen && risen->geometry().bottom() == explanation->rect().bottom();
    })) << "the explanation's picture slides up to the bottom edge";
    picture(QStringLiteral("bluetooth_off"));
    TestUi::tap(shownWidget(QStringLiteral("bluetoothExplanation")));
    ASSERT_TRUE(waitUntil([] { return shownWidget(QStringLiteral("bluetoothExplanation")) == nullptr; }));
    EXPECT_FALSE(bluez.isDiscovering()) << "no scan while the adapter is off";

    ASSERT_TRUE(bluez.setPowered(true));
    ASSERT_TRUE(waitUntil([] { return shownWidget(QStringLiteral("isBLEOnImageView")) == nullptr; }));
    ASSERT_TRUE(waitForLink(kLinkScale, 20000)) << "powered on, the link connects the bound scale again";
    EXPECT_EQ(weighAndWaitForTheRow(70.5), 1);
}

TEST_F(LinkOverBluezTest, WithBluetoothOffTheBindPageSaysSoAndFindsTheScaleOnceItIsOn)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kLinkScale));
    ASSERT_TRUE(bluez.setPowered(false));
    signInAsNewUser();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([] {
        return labelSays(QStringLiteral("蓝牙未开启，无法连接设备！"));
    }));
    picture(QStringLiteral("bind_page_bluetooth_off"));
    EXPECT_EQ(bindPageButton(), nullptr);

    ASSERT_TRUE(bluez.setPowered(true));
    ASSERT_TRUE(waitUntil([] { return bindPageButton() != nullptr; }));
}

TEST_F(LinkOverBluezTest, SkippingTheBindPageWithBluetoothOffTheMeasuringTabSaysItIsOff)
{
    ASSERT_TRUE(bluez.setPowered(false));
    signInAsNewUser();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([] { return labelSays(QStringLiteral("蓝牙未开启，无法连接设备！")); }));
    ASSERT_TRUE(TestUi::tap(shownWidget(QStringLiteral("notBindButton"))));
    ASSERT_TRUE(waitUntil([] { return measuringScreen() && measuringScreen()->isVisible(); }));
    ASSERT_TRUE(waitUntil([] { return promptText() == QStringLiteral("蓝牙未打开，无法连接智能人体秤！"); }))
        << promptText().toStdString();
    EXPECT_NE(shownWidget(QStringLiteral("isBLEOnImageView")), nullptr);
    picture(QStringLiteral("measuring_bluetooth_off"));

    ASSERT_TRUE(bluez.setPowered(true));
    EXPECT_TRUE(waitUntil([] { return shownWidget(QStringLiteral("isBLEOnImageView")) == nullptr; }));
}

TEST_F(LinkOverBluezTest, ASecondScaleInRangeIsOfferedButNeverConnected)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kLinkScale));
    bindTheScale(kLinkScale);
    if (HasFatalFailure())
        return;
    // Another household's scale comes into range while the bound one is connected.
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86V"), kOtherScale));
    ASSERT_TRUE(bluez.stepOn(kOtherScale, 90.0, 400));
    EXPECT_EQ(weighAndWaitForTheRow(64.4), 1);
    EXPECT_FALSE(bluez.isConnected(kOtherScale));

    // With the bound scale switched off, the link's scan sees only the other one: it is offered
    // on the prompt, not connected. Back on, the bound scale is connected again.
    ASSERT_TRUE(bluez.switchScale(kLinkScale, false));
    ASSERT_TRUE(waitUntil([] { return promptText() == QStringLiteral("检测到设备，是否连接？"); }, 20000))
        << promptText().toStdString();
    picture(QStringLiteral("second_scale"));
    ASSERT_TRUE(bluez.switchScale(kLinkScale, true));
    ASSERT_TRUE(waitForLink(kLinkScale, 20000));
    EXPECT_FALSE(bluez.isConnected(kOtherScale));
    EXPECT_TRUE(bluez.writes(kOtherScale).isEmpty());
}

TEST_F(LinkOverBluezTest, ALinkThatDropsComesBackAndTheNextWeighingIsSavedOnce)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kLinkScale));
    bindTheScale(kLinkScale);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(weighAndWaitForTheRow(70.1), 1);

    ASSERT_TRUE(bluez.dropLink(kLinkScale));
    ASSERT_TRUE(waitUntil([&] { return !bluez.isConnected(kLinkScale); }));
    ASSERT_TRUE(waitForLink(kLinkScale, 20000)) << "the link retries and finds the scale again";
    EXPECT_EQ(weighAndWaitForTheRow(70.9), 2);
}

// Qt stops waiting for a Connect after 25 s, BlueZ goes on trying for about 40 s: the attempt the
// app gave up on is called off, so that the scale waking later is not connected for nobody. The
// user hears of the failure once, and the next attempt, made on the next advertisement, links.
TEST_F(LinkOverBluezTest, AConnectionBluezCannotMakeIsCalledOffWithOneAlert)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kLinkScale));
    bindTheScale(kLinkScale);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(bluez.setConnectTimeout(40000));
    ASSERT_TRUE(bluez.switchOffAtNextConnect(kLinkScale));
    ASSERT_TRUE(bluez.dropLink(kLinkScale));
    ASSERT_TRUE(waitUntil([&] { return bluez.hasPendingConnect(kLinkScale); }, 20000));

    ASSERT_TRUE(waitUntil([] { return !alertMessage().isEmpty(); }, 40000));
    EXPECT_TRUE(alertMessage().startsWith(QStringLiteral("设备连接失败"))) << alertMessage().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !bluez.hasPendingConnect(kLinkScale); }, 20000))
        << "BlueZ is left trying for nobody";

    ASSERT_TRUE(bluez.switchScale(kLinkScale, true));
    ASSERT_TRUE(waitForLink(kLinkScale, 30000));
    EXPECT_EQ(AlertView::shownAlerts().size(), 1);
    EXPECT_EQ(weighAndWaitForTheRow(69.3), 1);
}
