// The network state as NetworkManager tells it, against a stand-in NetworkManager on a private bus.
#include "platform/foundation/NetworkManagerState.h"

#include "support/PrivateBus.h"
#include "support/QtPrinters.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

namespace {

const QString kNetworkManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kNetworkManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");

// Answers the Properties.Get of NetworkManager's State as NetworkManager does. Runs in a thread
// of its own: the state asks with a blocking call.
class StandInNetworkManager : public QDBusVirtualObject
{
public:
    explicit StandInNetworkManager(uint state) : m_state(state) {}

    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QLatin1String("org.freedesktop.DBus.Properties") || message.member() != QLatin1String("Get")
            || message.arguments() != QVariantList{kNetworkManagerInterface, QStringLiteral("State")})
            return false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_asker = message.service();
        }
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(m_state))));
        return true;
    }
    // The unique name of the last connection that asked for the state.
    QString asker() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_asker;
    }

private:
    uint m_state;
    mutable std::mutex m_mutex;
    QString m_asker;
};

struct NetworkManagerOnBus {
    explicit NetworkManagerOnBus(const QString& address, uint state)
        : bus(QDBusConnection::connectToBus(address, QStringLiteral("stand-in-network-manager"))), service(state)
    {
        thread.start();
        service.moveToThread(&thread);
        bus.registerVirtualObject(kNetworkManagerPath, &service);
        registered = bus.registerService(kNetworkManagerInterface);
    }
    ~NetworkManagerOnBus()
    {
        bus.unregisterObject(kNetworkManagerPath);
        thread.quit();
        thread.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in-network-manager"));
    }
    void announce(uint state)
    {
        QDBusMessage changed = QDBusMessage::createSignal(kNetworkManagerPath, kNetworkManagerInterface,
                                                          QStringLiteral("StateChanged"));
        changed << state;
        bus.send(changed);
    }
    // Returns once the bus has passed on everything sent before.
    void settle()
    {
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }

    QDBusConnection bus;
    StandInNetworkManager service;
    QThread thread;
    bool registered = false;
};

TEST(NetworkManagerStateTest, OnlyAsleepDisconnectedAndDisconnectingAreUnreachable)
{
    const struct {
        uint state;
        bool reachable;
    } cases[] = {{0, true},   // unknown
                 {10, false}, // asleep: networking turned off
                 {20, false}, // disconnected
                 {30, false}, // disconnecting
                 {40, true},  // connecting
                 {50, true},  // connected, local only
                 {60, true},  // connected, site only
                 {70, true}}; // connected, global
    for (const auto& c : cases)
        EXPECT_EQ(NetworkManagerState::reachableInState(c.state), c.reachable) << "state " << c.state;
}

TEST(NetworkManagerStateTest, TheFirstAnswerAndEachAnnouncedChangeAreTold)
{
    PrivateBus privateBus;
    if (privateBus.address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon on this machine";
    NetworkManagerOnBus networkManager(privateBus.address(), 20);
    ASSERT_TRUE(networkManager.registered);

    NetworkManagerState state(privateBus.address());
    EXPECT_EQ(state.reachable(), std::optional<bool>(false)) << "asked at once, the disconnected state";

    QSignalSpy changes(&state, &NetworkManagerState::reachabilityChanged);
    networkManager.announce(70);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 1; }, 5000));
    EXPECT_EQ(changes.at(0).at(0).toBool(), true);
    EXPECT_EQ(state.reachable(), std::optional<bool>(true));

    // From one connection to another, and from one unreachable state to another: no change.
    networkManager.announce(60);
    networkManager.announce(30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 2; }, 5000));
    EXPECT_EQ(changes.at(1).at(0).toBool(), false);
    networkManager.announce(20);
    networkManager.announce(70);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 3; }, 5000));
    EXPECT_EQ(changes.at(2).at(0).toBool(), true) << "the disconnected state in between was no change";
}

TEST(NetworkManagerStateTest, AChangeSentStraightToTheAppByAnotherPeerIsNotHeard)
{
    PrivateBus privateBus;
    if (privateBus.address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon on this machine";
    NetworkManagerOnBus networkManager(privateBus.address(), 20);
    ASSERT_TRUE(networkManager.registered);
    NetworkManagerState state(privateBus.address());
    ASSERT_EQ(state.reachable(), std::optional<bool>(false));
    QSignalSpy changes(&state, &NetworkManagerState::reachabilityChanged);

    // Another peer names NetworkManager's path and interface in a signal addressed to the app.
    const QString peerName = QStringLiteral("pretending-peer");
    {
        QDBusConnection peer = QDBusConnection::connectToBus(privateBus.address(), peerName);
        QDBusMessage pretended = QDBusMessage::createTargetedSignal(
            networkManager.service.asker(), kNetworkManagerPath, kNetworkManagerInterface, QStringLiteral("StateChanged"));
        pretended << uint(70);
        ASSERT_TRUE(peer.send(pretended));
        // The bus has passed the signal on once it answers the peer's next call.
        peer.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }
    QDBusConnection::disconnectFromBus(peerName);

    // Then NetworkManager's own: still unreachable, then reachable. All of it waits on the app's
    // side before the app reads any, so the pretended change, if taken, shows among the changes.
    networkManager.announce(30);
    networkManager.announce(70);
    networkManager.settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() >= 1 && changes.last().at(0).toBool(); }, 5000));
    EXPECT_EQ(changes.count(), 1) << "the pretended change was taken for NetworkManager's";
}

TEST(NetworkManagerStateTest, WithoutNetworkManagerThereIsNoAnswerUntilItAnnouncesOne)
{
    PrivateBus privateBus;
    if (privateBus.address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon on this machine";

    NetworkManagerState state(privateBus.address());
    EXPECT_EQ(state.reachable(), std::nullopt);

    // Started later, its first announcement is heard; a reachable one changes nothing.
    NetworkManagerOnBus networkManager(privateBus.address(), 70);
    ASSERT_TRUE(networkManager.registered);
    QSignalSpy changes(&state, &NetworkManagerState::reachabilityChanged);
    networkManager.announce(70);
    networkManager.announce(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 1; }, 5000));
    EXPECT_EQ(changes.at(0).at(0).toBool(), false);
    EXPECT_EQ(state.reachable(), std::optional<bool>(false));
}

TEST(NetworkManagerStateTest, NoBusGivesNoAnswer)
{
    NetworkManagerState state(QStringLiteral("unix:path=/nonexistent/bus"));
    EXPECT_EQ(state.reachable(), std::nullopt);
}

} // namespace
