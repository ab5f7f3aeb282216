// The bluetoothd stand-in keeps discovery and notifications per client, as BlueZ does: what the
// road tests of a run that ends and of other programs stand on.
#include "BluezStandIn.h"

#include "support/QtPrinters.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSessionScale = QStringLiteral("C8:FD:19:A1:B2:C3");
const QString kSessionAdapter = QStringLiteral("/org/bluez/hci0");
const QString kSessionDevice = QStringLiteral("/org/bluez/hci0/dev_C8_FD_19_A1_B2_C3");

QDBusMessage sessionCall(const QDBusConnection& client, const QString& path, const QString& interface, const QString& member,
                  const QList<QVariant>& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), path, interface, member);
    message.setArguments(arguments);
    return client.call(message, QDBus::Block, 5000);
}

QDBusMessage adapterCall(const QDBusConnection& client, const QString& member)
{
    return sessionCall(client, kSessionAdapter, QStringLiteral("org.bluez.Adapter1"), member);
}

// The property's value, or an invalid one when the object does not have it now.
QVariant deviceProperty(const QString& path, const QString& interface, const QString& name)
{
    const QDBusMessage reply = sessionCall(QDBusConnection::systemBus(), path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    return qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant();
}

// The path of the scale's characteristic with this short uuid ("ffe1").
QString characteristicPath(const QString& shortUuid)
{
    const QDBusMessage reply = sessionCall(QDBusConnection::systemBus(), QStringLiteral("/"),
                                    QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"));
    const QDBusArgument objects = reply.arguments().value(0).value<QDBusArgument>();
    QMap<QDBusObjectPath, QMap<QString, QVariantMap>> all;
    objects >> all;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const QString uuid = it.value().value(QStringLiteral("org.bluez.GattCharacteristic1")).value(QStringLiteral("UUID")).toString();
        if (uuid.startsWith(QStringLiteral("0000") + shortUuid))
            return it.key().path();
    }
    return {};
}

class BluezSessionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BluezStandIn::available())
            GTEST_SKIP() << "no dbus-daemon on this machine";
        ASSERT_TRUE(bluez.start()) << bluez.report();
        ASSERT_TRUE(bluez.addScale(QStringLiteral("KM86W"), kSessionScale));
        other = QDBusConnection::connectToBus(QDBusConnection::SystemBus, QStringLiteral("another-client"));
        ASSERT_TRUE(other.isConnected());
    }

    void TearDown() override
    {
        otherLeavesTheBus();
        if (HasFailure())
            std::cerr << "bluetoothd stand-in:\n" << bluez.report() << std::endl;
    }

    // Its last reference gone, the connection closes.
    void otherLeavesTheBus()
    {
        other = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(QStringLiteral("another-client"));
    }

    // This program's connection, made once the private bus is there.
    static QDBusConnection own() { return QDBusConnection::systemBus(); }

    BluezStandIn bluez;
    QDBusConnection other{QString()};
};

} // namespace

TEST_F(BluezSessionsTest, EachClientDiscoversOnItsOwnAndTheSignalStrengthLastsUntilTheLastOneEnds)
{
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StartDiscovery")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(adapterCall(own(), QStringLiteral("StartDiscovery")).errorName(), QStringLiteral("org.bluez.Error.InProgress"));
    ASSERT_EQ(adapterCall(other, QStringLiteral("StartDiscovery")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([] { return deviceProperty(kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("RSSI")).isValid(); }, 20000));

    ASSERT_EQ(adapterCall(own(), QStringLiteral("StopDiscovery")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(adapterCall(own(), QStringLiteral("StopDiscovery")).errorMessage(), QStringLiteral("No discovery started"));
    EXPECT_TRUE(bluez.isDiscovering());
    EXPECT_TRUE(deviceProperty(kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("RSSI")).isValid());

    otherLeavesTheBus();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !bluez.isDiscovering(); }, 20000));
    EXPECT_FALSE(deviceProperty(kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("RSSI")).isValid());
}

TEST_F(BluezSessionsTest, NotificationsLastWhileAnyClientKeepsItsSession)
{
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StartDiscovery")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([] { return deviceProperty(kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("RSSI")).isValid(); }, 20000));
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StopDiscovery")).type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(sessionCall(own(), kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("Connect")).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([] { return !characteristicPath(QStringLiteral("ffe1")).isEmpty(); }, 20000));
    const QString reply = characteristicPath(QStringLiteral("ffe1"));
    const QString gatt = QStringLiteral("org.bluez.GattCharacteristic1");

    ASSERT_EQ(sessionCall(own(), reply, gatt, QStringLiteral("StartNotify")).type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(sessionCall(other, reply, gatt, QStringLiteral("StartNotify")).type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(sessionCall(own(), reply, gatt, QStringLiteral("StopNotify")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(sessionCall(own(), reply, gatt, QStringLiteral("StopNotify")).errorMessage(), QStringLiteral("No notify session started"));
    EXPECT_EQ(bluez.notifying(kSessionScale), QStringList{QStringLiteral("ffe1")});

    otherLeavesTheBus();
    EXPECT_TRUE(QTest::qWaitFor([this] { return bluez.notifying(kSessionScale).isEmpty(); }, 20000));
    EXPECT_TRUE(bluez.isConnected(kSessionScale)) << "the link outlives the clients that used it";

    // The link down, the GATT objects stay, unusable until the next link.
    ASSERT_TRUE(bluez.dropLink(kSessionScale));
    EXPECT_EQ(characteristicPath(QStringLiteral("ffe1")), reply);
    EXPECT_EQ(sessionCall(own(), reply, QStringLiteral("org.bluez.GattCharacteristic1"), QStringLiteral("ReadValue"),
                          {QVariantMap()}).errorMessage(),
              QStringLiteral("Not connected"));
}

// Sessions are the daemon's, whether the link is up or not: a StartNotify while it is down is
// kept and registered at the next link, a StopNotify while it is down ends the session.
TEST_F(BluezSessionsTest, NotifySessionsChangeWhileTheLinkIsDown)
{
    struct Case {
        const char* name;
        bool onBeforeTheLoss;
        const char* whileDown;  // the call made while the link is down
        QStringList notifyingAtTheNextLink;
    };
    const Case cases[] = {
        {"switched on while down", false, "StartNotify", {QStringLiteral("ffe1")}},
        {"switched off while down", true, "StopNotify", {}},
    };
    const QString device = QStringLiteral("org.bluez.Device1");
    const QString gatt = QStringLiteral("org.bluez.GattCharacteristic1");
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StartDiscovery")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([] { return deviceProperty(kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("RSSI")).isValid(); }, 20000));
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StopDiscovery")).type(), QDBusMessage::ReplyMessage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(sessionCall(own(), kSessionDevice, device, QStringLiteral("Connect")).type(), QDBusMessage::ReplyMessage);
        ASSERT_TRUE(QTest::qWaitFor([] { return !characteristicPath(QStringLiteral("ffe1")).isEmpty(); }, 20000));
        const QString reply = characteristicPath(QStringLiteral("ffe1"));
        if (c.onBeforeTheLoss)
            ASSERT_EQ(sessionCall(own(), reply, gatt, QStringLiteral("StartNotify")).type(), QDBusMessage::ReplyMessage);
        ASSERT_TRUE(bluez.dropLink(kSessionScale));
        ASSERT_FALSE(bluez.isConnected(kSessionScale));

        const QDBusMessage answer = sessionCall(own(), reply, gatt, QString::fromLatin1(c.whileDown));
        EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
        EXPECT_EQ(bluez.notifying(kSessionScale), QStringList()) << "nothing is registered while the link is down";

        ASSERT_EQ(sessionCall(other, kSessionDevice, device, QStringLiteral("Connect")).type(), QDBusMessage::ReplyMessage);
        EXPECT_TRUE(QTest::qWaitFor([&] { return bluez.notifying(kSessionScale) == c.notifyingAtTheNextLink; }, 20000))
            << bluez.notifying(kSessionScale).join(u' ').toStdString();
        EXPECT_EQ(deviceProperty(reply, gatt, QStringLiteral("Notifying")), QVariant(!c.notifyingAtTheNextLink.isEmpty()));
        // Ended for the next case: no session left, the link down.
        if (!c.notifyingAtTheNextLink.isEmpty())
            ASSERT_EQ(sessionCall(own(), reply, gatt, QStringLiteral("StopNotify")).type(), QDBusMessage::ReplyMessage);
        ASSERT_TRUE(bluez.dropLink(kSessionScale));
    }
}

// Under a discovery filter BlueZ starts the next scan window as soon as one ends; only a
// discovery without one rests between them.
TEST_F(BluezSessionsTest, ScanWindowsRestOnlyWithoutAFilter)
{
    struct Case {
        const char* name;
        QVariantMap filter;
        QStringList phases;  // from the start until the second window
    };
    const Case cases[] = {
        {"no filter", {}, {QStringLiteral("scanning"), QStringLiteral("resting"), QStringLiteral("scanning")}},
        {"Qt's filter", {{QStringLiteral("Transport"), QStringLiteral("le")}},
         {QStringLiteral("scanning"), QStringLiteral("scanning")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(sessionCall(own(), kSessionAdapter, QStringLiteral("org.bluez.Adapter1"), QStringLiteral("SetDiscoveryFilter"),
                              {c.filter}).type(),
                  QDBusMessage::ReplyMessage);
        const qsizetype before = bluez.scanPhases().size();
        ASSERT_EQ(adapterCall(own(), QStringLiteral("StartDiscovery")).type(), QDBusMessage::ReplyMessage);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bluez.scanPhases().mid(before).count(QStringLiteral("scanning")) >= 2; }, 40000));
        EXPECT_EQ(bluez.scanPhases().mid(before).mid(0, c.phases.size()), c.phases);
        ASSERT_EQ(adapterCall(own(), QStringLiteral("StopDiscovery")).type(), QDBusMessage::ReplyMessage);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !bluez.isDiscovering(); }, 20000));
    }
}

// A client joining a discovery under way: where its filter changes the merged one, BlueZ starts
// the scan again (a new window, whose duplicate filter has reported nothing) before it answers;
// where it does not, the scan goes on.
TEST_F(BluezSessionsTest, JoiningADiscoveryStartsTheScanAgainWhenTheFilterChanges)
{
    struct Case {
        const char* name;
        QVariantMap filter;
        bool newWindow;
    };
    const Case cases[] = {
        {"no filter, like the other program's", {}, false},
        {"Qt's filter", {{QStringLiteral("Transport"), QStringLiteral("le")}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bluez.otherProgramDiscovers(true));
        ASSERT_TRUE(QTest::qWaitFor([] { return deviceProperty(kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("RSSI")).isValid(); }, 20000));
        ASSERT_EQ(sessionCall(own(), kSessionAdapter, QStringLiteral("org.bluez.Adapter1"), QStringLiteral("SetDiscoveryFilter"),
                              {c.filter}).type(),
                  QDBusMessage::ReplyMessage);
        const qsizetype windows = bluez.scanPhases().count(QStringLiteral("scanning"));
        const QString phase = bluez.scanPhase();
        ASSERT_EQ(adapterCall(own(), QStringLiteral("StartDiscovery")).type(), QDBusMessage::ReplyMessage);
        const qsizetype after = bluez.scanPhases().count(QStringLiteral("scanning"));
        if (c.newWindow) {
            EXPECT_EQ(after, windows + 1) << "answered once the new scan runs";
            EXPECT_EQ(bluez.scanPhase(), QStringLiteral("scanning"));
        } else if (phase == bluez.scanPhase()) {  // no window of its own came meanwhile
            EXPECT_EQ(after, windows);
        }
        ASSERT_EQ(adapterCall(own(), QStringLiteral("StopDiscovery")).type(), QDBusMessage::ReplyMessage);
        ASSERT_TRUE(bluez.otherProgramDiscovers(false));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !bluez.isDiscovering(); }, 20000));
    }
}

// While the controller rests between the windows of a discovery without a filter there is
// nothing to stop: the StopDiscovery is answered at once, and the client's next StartDiscovery
// is taken.
TEST_F(BluezSessionsTest, AStopDuringTheRestIsAnsweredAndTheNextStartTaken)
{
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StartDiscovery")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([this] { return bluez.scanPhase() == QLatin1String("resting"); }, 40000));
    const QDBusMessage stop = adapterCall(own(), QStringLiteral("StopDiscovery"));
    EXPECT_EQ(stop.type(), QDBusMessage::ReplyMessage) << stop.errorMessage().toStdString();
    EXPECT_EQ(bluez.discoveryCallsWaiting(), 0);
    const QDBusMessage start = adapterCall(own(), QStringLiteral("StartDiscovery"));
    EXPECT_EQ(start.type(), QDBusMessage::ReplyMessage) << start.errorMessage().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return bluez.isDiscovering() && bluez.scanPhase() == QLatin1String("scanning"); }, 20000));
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StopDiscovery")).type(), QDBusMessage::ReplyMessage);
}

// A controller's discovery without a filter: scan windows of 10.24 s with 5 s of rest, its
// duplicate filter passing an unchanged advertisement once a window.
TEST_F(BluezSessionsTest, DiscoveryReportsADeviceOnceAScanWindow)
{
    const auto rssi = [] { return deviceProperty(kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("RSSI")); };
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StartDiscovery")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rssi().isValid(); }, 20000));
    EXPECT_EQ(bluez.scanPhase(), QStringLiteral("scanning"));

    // The scale's strength wavers from one advertisement to the next: one report keeps one value.
    QSet<int> heard;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        heard.insert(rssi().toInt());
        return bluez.scanPhase() == QLatin1String("resting");
    }, 40000));
    EXPECT_EQ(heard.size(), 1) << "reported once in the window";
    EXPECT_TRUE(bluez.isDiscovering()) << "Discovering stays true while the controller rests";
    EXPECT_TRUE(QTest::qWaitFor([this] { return bluez.scanPhase() == QLatin1String("scanning"); }, 10000));
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StopDiscovery")).type(), QDBusMessage::ReplyMessage);
}

// Disconnect as BlueZ 5.66 does it: the link held 2 s and the call answered once it is down; a
// Connect meanwhile answered at once, a StartNotify refused; a Connect waiting for the scale
// called off.
TEST_F(BluezSessionsTest, DisconnectHoldsTheLinkAndIsAnsweredOnceItIsDown)
{
    const QString device = QStringLiteral("org.bluez.Device1");
    const QString gatt = QStringLiteral("org.bluez.GattCharacteristic1");
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StartDiscovery")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([] { return deviceProperty(kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("RSSI")).isValid(); }, 20000));
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StopDiscovery")).type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(sessionCall(own(), kSessionDevice, device, QStringLiteral("Connect")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([] { return !characteristicPath(QStringLiteral("ffe1")).isEmpty(); }, 20000));
    const QString reply = characteristicPath(QStringLiteral("ffe1"));

    QDBusPendingCallWatcher disconnecting(other.asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), kSessionDevice, device, QStringLiteral("Disconnect"))));
    ASSERT_TRUE(QTest::qWaitFor([this] { return bluez.calls().contains(QStringLiteral("Device1.Disconnect ") + kSessionDevice); }, 20000));
    EXPECT_EQ(sessionCall(own(), kSessionDevice, device, QStringLiteral("Connect")).type(), QDBusMessage::ReplyMessage)
        << "the link is still up";
    EXPECT_EQ(sessionCall(own(), reply, gatt, QStringLiteral("StartNotify")).errorName(), QStringLiteral("org.bluez.Error.NotConnected"));
    EXPECT_FALSE(disconnecting.isFinished());
    EXPECT_TRUE(bluez.isConnected(kSessionScale));

    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnecting.isFinished(); }, 20000));
    EXPECT_FALSE(disconnecting.isError());
    EXPECT_FALSE(bluez.isConnected(kSessionScale)) << "answered once the link is down";

    // An attempt waiting for the scale, called off.
    ASSERT_TRUE(bluez.switchScale(kSessionScale, false));
    QDBusPendingCallWatcher connecting(own().asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), kSessionDevice, device, QStringLiteral("Connect"))));
    ASSERT_TRUE(QTest::qWaitFor([this] { return bluez.hasPendingConnect(kSessionScale); }, 20000));
    EXPECT_EQ(sessionCall(other, kSessionDevice, device, QStringLiteral("Disconnect")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return connecting.isFinished(); }, 20000));
    EXPECT_EQ(connecting.error().message(), QStringLiteral("br-connection-canceled"));
}

// A client's notification session outlives a lost link: Notifying stays true and the scale's
// notifications are on again at the next link, without a call.
TEST_F(BluezSessionsTest, NotificationSessionsOutliveALostLink)
{
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StartDiscovery")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([] { return deviceProperty(kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("RSSI")).isValid(); }, 20000));
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StopDiscovery")).type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(sessionCall(own(), kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("Connect")).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([] { return !characteristicPath(QStringLiteral("ffe1")).isEmpty(); }, 20000));
    const QString reply = characteristicPath(QStringLiteral("ffe1"));
    ASSERT_EQ(sessionCall(own(), reply, QStringLiteral("org.bluez.GattCharacteristic1"), QStringLiteral("StartNotify")).type(),
              QDBusMessage::ReplyMessage);

    ASSERT_TRUE(bluez.dropLink(kSessionScale));
    EXPECT_EQ(bluez.notifying(kSessionScale), QStringList{QStringLiteral("ffe1")});
    EXPECT_EQ(deviceProperty(reply, QStringLiteral("org.bluez.GattCharacteristic1"), QStringLiteral("Notifying")), QVariant(true));

    ASSERT_EQ(sessionCall(other, kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("Connect")).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([this] { return bluez.isConnected(kSessionScale); }, 20000));
    EXPECT_EQ(bluez.notifying(kSessionScale), QStringList{QStringLiteral("ffe1")});
    EXPECT_TRUE(bluez.switchedOnThisLink(kSessionScale).isEmpty()) << "nobody asked on this link";
}

// The adapter powered off: discovery and connections are refused as BlueZ refuses them.
TEST_F(BluezSessionsTest, APoweredOffAdapterRefusesDiscoveryAndConnections)
{
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StartDiscovery")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([] { return deviceProperty(kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("RSSI")).isValid(); }, 20000));
    ASSERT_TRUE(bluez.setPowered(false));
    EXPECT_EQ(adapterCall(own(), QStringLiteral("StartDiscovery")).errorName(), QStringLiteral("org.bluez.Error.NotReady"));
    EXPECT_EQ(adapterCall(own(), QStringLiteral("StopDiscovery")).errorName(), QStringLiteral("org.bluez.Error.NotReady"));
    EXPECT_EQ(sessionCall(own(), kSessionDevice, QStringLiteral("org.bluez.Device1"), QStringLiteral("Connect")).errorName(),
              QStringLiteral("org.bluez.Error.Failed"));
}


// BlueZ answers a client's StartDiscovery and StopDiscovery once the controller has done them, and
// keeps the client on its list meanwhile: its next call before that answer is refused, and what
// the first asked for is what holds.
TEST_F(BluezSessionsTest, ACallWhileTheClientsLastOneWaitsForTheControllerIsRefused)
{
    struct Case {
        const char* first;
        const char* second;
        bool discoveringAfter;
    };
    const Case cases[] = {
        {"StopDiscovery", "StartDiscovery", false},
        {"StartDiscovery", "StopDiscovery", true},
    };
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StartDiscovery")).type(), QDBusMessage::ReplyMessage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        const auto send = [](const char* member) {
            return own().asyncCall(QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), kSessionAdapter,
                                                                 QStringLiteral("org.bluez.Adapter1"), QString::fromLatin1(member)));
        };
        QDBusPendingCallWatcher first(send(c.first));
        QDBusPendingCallWatcher second(send(c.second));
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.isFinished() && second.isFinished(); }, 20000));
        EXPECT_FALSE(first.isError()) << first.error().message().toStdString();
        EXPECT_EQ(second.error().name(), QStringLiteral("org.bluez.Error.InProgress"));
        EXPECT_EQ(second.error().message(), QStringLiteral("Operation already in progress"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return bluez.isDiscovering() == c.discoveringAfter; }, 20000));
    }
    // Once answered, the next call is taken.
    ASSERT_EQ(adapterCall(own(), QStringLiteral("StopDiscovery")).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !bluez.isDiscovering(); }, 20000));
}
