// What a user with a real adapter meets beyond the everyday road: a model BlueZ names by its
// advertisement until a link reads the scale's own name, a sleeping scale BlueZ keeps, an
// adapter unplugged and plugged in, a bluetoothd that crashes and restarts, and frames a real
// scale may send.
#include "ScaleOverBluezRoad.h"

#include "api/QuenvarClient.h"
#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "platform/kit/AlertView.h"
#include "store/DBUser.h"

#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QLabel>

namespace {

const QString kRealScale = QStringLiteral("C8:FD:19:A1:B2:C3");
const QString kNeighbourScale = QStringLiteral("C8:FD:19:0D:0E:0F");
const QString kConnectCall = QStringLiteral("Device1.Connect /org/bluez/hci0/dev_C8_FD_19_A1_B2_C3");

// What the server answers as the newest weighing of the signed-in account.
QVariantMap newestOnTheServer()
{
    ClientCompletionRecorder newest;
    QVariantMap parameters{{"last", "1"}};
    QuenvarClient::sharedClient()->GetMeasurement(parameters, newest.block());
    if (!newest.wait() || newest.error())
        return {};
    return newest.result().toMap().value("measurements").toMap();
}

// The server's record of the account's first bound scale.
QVariantMap boundOnTheServer()
{
    ClientCompletionRecorder session;
    QVariantMap parameters{{"terminal_user_session_key", DBUser().getUserSession()}};
    QuenvarClient::sharedClient()->LoadWithSession(parameters, session.block());
    if (!session.wait() || session.error())
        return {};
    return session.result().toMap().value("user").toMap().value("devices").toList().value(0).toMap();
}

} // namespace

// A scale whose advertised name is not its model's (its address travels there): BlueZ knows it
// by that name until a link reads the scale's own, so a first binding records no model, as on
// a phone that never connected it. Once the link has read the name, the next sighting knows the
// model: the binding is upgraded on the phone and the server, and weighings carry the model.
struct ModelCase
{
    const char* model;
    const char* ownName;
    const char* shownName;
    const char* serverType;
};

void PrintTo(const ModelCase& c, std::ostream* out)
{
    *out << c.model;
}

class ScaleModelOverBluezTest : public ScaleOverBluezRoad, public ::testing::WithParamInterface<ModelCase>
{
protected:
    // The scale bound from the bind page, recorded with no model; the link reads its own name,
    // and the next time the app finds it (switched off and on again) the binding is upgraded on
    // the phone and the server.
    void bindUntilTheBindingIsUpgraded()
    {
        const ModelCase& c = GetParam();
        ASSERT_TRUE(bluez.addScale(QString::fromLatin1(c.model), kRealScale));
        bindTheScale(kRealScale);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(boundEntry().value("scale_type").toString(), QStringLiteral("-2"));
        // The link reads the scale's own name, and BlueZ renames the device.
        ASSERT_TRUE(waitUntil([&] { return bluez.deviceName(kRealScale) == QLatin1String(c.ownName); }));

        // Nobody on it: the scale switches itself off, and on again when somebody steps on it.
        ASSERT_TRUE(bluez.switchScale(kRealScale, false));
        ASSERT_TRUE(waitUntil([&] { return !bluez.isConnected(kRealScale); }));
        ASSERT_TRUE(bluez.switchScale(kRealScale, true));
        ASSERT_TRUE(waitForLink(kRealScale, 20000));
        ASSERT_TRUE(waitUntil([&] { return boundEntry().value("scale_type").toString() == QLatin1String(c.serverType)
                                           && boundEntry().value("actual_scale_type").toString() == QLatin1String(c.serverType); }))
            << boundEntry().value("scale_type").toString().toStdString() << " / "
            << boundEntry().value("actual_scale_type").toString().toStdString();
        EXPECT_EQ(boundOnTheServer().value("scale_type").toString(), QString::fromLatin1(c.serverType));
    }

    // The newest weighing on the server carries the model's type and the scale's own name.
    void expectTheUploadNamesTheModel()
    {
        const QVariantMap uploaded = newestOnTheServer();
        EXPECT_EQ(uploaded.value("scale_type").toString(), QString::fromLatin1(GetParam().serverType));
        EXPECT_EQ(uploaded.value("scale_name").toString(), QString::fromLatin1(GetParam().ownName));
    }
};

TEST_P(ScaleModelOverBluezTest, IsKnownByItsOwnNameOnceALinkHasReadItAndItsBindingIsUpgraded)
{
    const ModelCase& c = GetParam();
    bindUntilTheBindingIsUpgraded();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(weighAndWaitForTheRow(kRealScale, 66.2), 1);
    expectTheUploadNamesTheModel();

    // The measuring tab's strip of bound scales names the model.
    ASSERT_TRUE(waitUntil([] { return TestUi::isTappable(shownWidget(QStringLiteral("addDeviceButton"))); }));
    TestUi::tap(shownWidget(QStringLiteral("addDeviceButton")));
    ASSERT_TRUE(waitUntil([&] {
        QWidget* slot = shownWidget(QStringLiteral("scaleSlot0"));
        QLabel* title = slot ? slot->findChild<QLabel*>() : nullptr;
        return title && TestUi::text(title) == QLatin1String(c.shownName);
    }));
    picture(QStringLiteral("recognised_") + QString::fromLatin1(c.model));
    TestUi::tap(shownWidget(QStringLiteral("cancelBindingButton")));
}

// The phone keeps the scale's own name once a link has read it, also for the app's next run,
// while bluetoothd knows the scale by its advertised name again from its next advertisement. The
// next run's first weighing, before any link of that run has read the name, carries the model.
TEST_P(ScaleModelOverBluezTest, IsKnownFromItsFirstAdvertisementInTheNextRun)
{
    const ModelCase& c = GetParam();
    bindUntilTheBindingIsUpgraded();
    if (HasFatalFailure())
        return;
    // The scale goes to sleep and the app is quit; it is opened again and the scale woken.
    ASSERT_TRUE(bluez.switchScale(kRealScale, false));
    ASSERT_TRUE(waitUntil([&] { return !bluez.isConnected(kRealScale); }));
    startTheAppAgain();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(bluez.switchScale(kRealScale, true));
    ASSERT_TRUE(waitForLink(kRealScale, 20000));

    EXPECT_EQ(weighAndWaitForTheRow(kRealScale, 67.4), 1);
    expectTheUploadNamesTheModel();
    EXPECT_TRUE(waitUntil([] { return !measuringScreen()->resultCircle()->counting(); }));
    picture(QStringLiteral("next_run_") + QString::fromLatin1(c.model));
}

INSTANTIATE_TEST_SUITE_P(Models, ScaleModelOverBluezTest,
                         ::testing::Values(ModelCase{"KM72", "Quenvar-KM72", "KM72", "2"},
                                           ModelCase{"KM86R", "Quenvar-KM86R", "KM86R", "0"}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.model); });

class SleepingScaleOverBluezTest : public ScaleOverBluezRoad
{
};

// BlueZ keeps a scale the app has connected, and Qt reports it at the start of every scan though
// it is asleep: the link waits until it is heard again, with no connection attempt and no alert.
TEST_F(SleepingScaleOverBluezTest, IsNotConnectedUntilItIsHeardAgain)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kRealScale));
    bindTheScale(kRealScale);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(weighAndWaitForTheRow(kRealScale, 70.1), 1);

    ASSERT_TRUE(bluez.switchScale(kRealScale, false));
    ASSERT_TRUE(waitUntil([&] { return !bluez.isConnected(kRealScale); }));
    ASSERT_TRUE(bluez.isRemembered(kRealScale));
    // A neighbour's scale is offered once the link scans again; by then Qt has reported the
    // sleeping one, which comes first.
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86V"), kNeighbourScale));
    ASSERT_TRUE(waitUntil([] { return promptText() == QStringLiteral("检测到设备，是否连接？"); }, 20000))
        << promptText().toStdString();
    picture(QStringLiteral("asleep"));
    EXPECT_EQ(bluez.calls().filter(QStringLiteral("Device1.Connect")), QStringList{kConnectCall});
    EXPECT_EQ(alertMessage(), QString());

    // Woken, it is heard, connected and weighs.
    ASSERT_TRUE(bluez.switchScale(kRealScale, true));
    ASSERT_TRUE(waitForLink(kRealScale, 20000));
    EXPECT_EQ(weighAndWaitForTheRow(kRealScale, 70.6), 2);
    EXPECT_EQ(bluez.calls().filter(QStringLiteral("Device1.Connect")), QStringList({kConnectCall, kConnectCall}));
    EXPECT_EQ(alertMessage(), QString());
}

class AdapterOverBluezTest : public ScaleOverBluezRoad
{
protected:
    // The scale bound and connected, then the adapter pulled out: the measuring tab shows the
    // Bluetooth-off sign.
    void bindAndUnplugTheAdapter()
    {
        ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kRealScale));
        bindTheScale(kRealScale);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(bluez.removeAdapter());
        ASSERT_TRUE(waitUntil([] { return shownWidget(QStringLiteral("isBLEOnImageView")) != nullptr; }));
    }
};

// A USB adapter pulled out and put back, or a resume that finds the controller anew: the app
// says Bluetooth is off while there is none, and uses the new one as it comes, its power
// followed as before.
TEST_F(AdapterOverBluezTest, OnePluggedInAgainIsUsedAndItsPowerFollowedAsBefore)
{
    bindAndUnplugTheAdapter();
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(bluez.isConnected(kRealScale));
    picture(QStringLiteral("adapter_removed"));

    ASSERT_TRUE(bluez.addAdapter());
    ASSERT_TRUE(waitUntil([] { return shownWidget(QStringLiteral("isBLEOnImageView")) == nullptr; }));
    ASSERT_TRUE(waitForLink(kRealScale, 20000)) << "the link connects through the adapter plugged in again";

    ASSERT_TRUE(bluez.setPowered(false));
    ASSERT_TRUE(waitUntil([] { return shownWidget(QStringLiteral("isBLEOnImageView")) != nullptr; }));
    ASSERT_TRUE(bluez.setPowered(true));
    ASSERT_TRUE(waitUntil([] { return shownWidget(QStringLiteral("isBLEOnImageView")) == nullptr; }));
    ASSERT_TRUE(waitForLink(kRealScale, 20000));
    EXPECT_EQ(weighAndWaitForTheRow(kRealScale, 68.8), 1);
    EXPECT_EQ(alertMessage(), QString());
}

// With no adapter the bind page says Bluetooth is not on; one plugged in later is used at once,
// and the page finds the scale.
TEST_F(AdapterOverBluezTest, OnePluggedInAfterTheStartIsUsed)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kRealScale));
    ASSERT_TRUE(bluez.removeAdapter());
    signInAsNewUser();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([] { return labelSays(QStringLiteral("蓝牙未开启，无法连接设备！")); }));
    EXPECT_EQ(bindPageButton(), nullptr);
    picture(QStringLiteral("bind_page_no_adapter"));

    ASSERT_TRUE(bluez.addAdapter());
    ASSERT_TRUE(waitUntil([] { return bindPageButton() != nullptr; }));
    TestUi::tap(bindPageButton());
    ASSERT_TRUE(waitForLink(kRealScale)) << alertMessage().toStdString();
}

// The bind page opened from the measuring tab while the adapter is out: it says the phone's
// Bluetooth cannot serve the scale, and once an adapter is plugged in it searches with its usual
// words, whole, and finds the scale.
TEST_F(AdapterOverBluezTest, TheBindPageOpenedWithoutOneSearchesOncePluggedIn)
{
    bindAndUnplugTheAdapter();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([] { return TestUi::isTappable(shownWidget(QStringLiteral("addDeviceButton"))); }));
    TestUi::tap(shownWidget(QStringLiteral("addDeviceButton")));
    ASSERT_TRUE(waitUntil([] { return TestUi::isTappable(shownWidget(QStringLiteral("addScaleSlot"))); }));
    TestUi::tap(shownWidget(QStringLiteral("addScaleSlot")));
    ASSERT_TRUE(waitUntil([] { return labelSays(QStringLiteral("设备通过蓝牙4.0传输数据，您的手机蓝牙版本"))
                                      && labelSays(QStringLiteral("过低，无法支持设备。")); }));
    picture(QStringLiteral("bind_page_adapter_out"));

    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86V"), kNeighbourScale));
    ASSERT_TRUE(bluez.addAdapter());
    ASSERT_TRUE(waitUntil([] { return bindPageButton() != nullptr; })) << "the search on the adapter plugged in";
    EXPECT_TRUE(labelSays(QStringLiteral("如果您拥有Quenvar智能设备，请将设备开机，")));
    EXPECT_TRUE(labelSays(QStringLiteral("再点击搜索到的设备进行绑定。")));
    EXPECT_FALSE(labelSays(QStringLiteral("过低，无法支持设备。")));
    picture(QStringLiteral("bind_page_plugged_in"));
}

class DaemonRestartOverBluezTest : public ScaleOverBluezRoad
{
};

// bluetoothd crashes and systemd starts it again: while none runs the measuring tab says
// Bluetooth is off and the link is gone; the new daemon is used as soon as it is there.
TEST_F(DaemonRestartOverBluezTest, TheLinkComesBackThroughTheNewDaemon)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kRealScale));
    bindTheScale(kRealScale);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(weighAndWaitForTheRow(kRealScale, 71.0), 1);

    ASSERT_TRUE(bluez.crashDaemon(2000));
    ASSERT_TRUE(waitUntil([] { return shownWidget(QStringLiteral("isBLEOnImageView")) != nullptr; }));
    picture(QStringLiteral("daemon_gone"));

    ASSERT_TRUE(bluez.waitForDaemon());
    ASSERT_TRUE(waitUntil([] { return shownWidget(QStringLiteral("isBLEOnImageView")) == nullptr; }));
    ASSERT_TRUE(waitForLink(kRealScale, 20000)) << "the link connects through the new daemon";
    EXPECT_EQ(weighAndWaitForTheRow(kRealScale, 71.4), 2);
    EXPECT_EQ(alertMessage(), QString());
}

// The bind page scanning when the daemon goes: it scans again through the new one.
TEST_F(DaemonRestartOverBluezTest, TheBindPageScansAgainThroughTheNewDaemon)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kRealScale));
    signInAsNewUser();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([] { return bindPageButton() != nullptr; }));
    ASSERT_TRUE(bluez.crashDaemon(500));
    ASSERT_TRUE(bluez.waitForDaemon());
    ASSERT_TRUE(waitUntil([this] { return bluez.isDiscovering(); })) << "the scan asked of the new daemon";
    TestUi::tap(bindPageButton());
    ASSERT_TRUE(waitForLink(kRealScale)) << alertMessage().toStdString();
}

// A scale whose length byte counts otherwise (here: without its checksum) weighs as any other:
// the byte is the scale's own and nothing reads it.
struct LengthCase
{
    const char* model;
    const char* name;
};

void PrintTo(const LengthCase& c, std::ostream* out)
{
    *out << c.model;
}

class LengthByteOverBluezTest : public ScaleOverBluezRoad, public ::testing::WithParamInterface<LengthCase>
{
};

TEST_P(LengthByteOverBluezTest, AScaleWhoseLengthByteCountsOtherwiseWeighs)
{
    ASSERT_TRUE(bluez.addScale(QString::fromLatin1(GetParam().model), kRealScale));
    ASSERT_TRUE(bluez.setLengthByteOffset(kRealScale, -1));
    bindTheScale(kRealScale);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(weighAndWaitForTheRow(kRealScale, 64.7), 1);
    picture(QStringLiteral("weighed_") + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Families, LengthByteOverBluezTest,
                         ::testing::Values(LengthCase{"KM72", "family11"}, LengthCase{"KM86W", "family15"}),
                         [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

class LowBatteryOverBluezTest : public ScaleOverBluezRoad
{
};

// The low-battery notice is known by its family byte alone, whatever its length and checksum
// say; a second one while the alert is up raises no second alert.
TEST_F(LowBatteryOverBluezTest, ANoticeOfAnyLengthRaisesOneAlert)
{
    ASSERT_TRUE(bluez.addScale(QStringLiteral("KM72"), kRealScale));
    bindTheScale(kRealScale);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(bluez.sendRaw(kRealScale, QStringLiteral("0100810000")));
    ASSERT_TRUE(waitUntil([] { return alertMessage() == QStringLiteral("体重秤电量不足，请及时更换电池"); }))
        << alertMessage().toStdString();
    picture(QStringLiteral("low_battery"));
    ASSERT_TRUE(bluez.sendRaw(kRealScale, QStringLiteral("01098100000000000000")));
    // The scale's next frame comes after the notice: once it is read, so is the notice.
    const int before = savedRows();
    ASSERT_TRUE(bluez.stepOn(kRealScale, 60.0, 480));
    ASSERT_TRUE(waitUntil([&] { return savedRows() == before + 1; }));
    EXPECT_EQ(AlertView::shownAlerts().size(), 1);
}
