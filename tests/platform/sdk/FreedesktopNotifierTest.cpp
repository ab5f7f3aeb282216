// The desktop notifier against a notification service on a private bus of the test's own.
#include "platform/sdk/FreedesktopNotifier.h"

#include "support/PrivateBus.h"
#include "support/QtPrinters.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Answers Notify as a desktop's notification service does, keeping each call's arguments.
class NotificationService : public QDBusVirtualObject
{
public:
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("Notify"))
            return false;
        calls << message.arguments();
        connection.send(message.createReply(QVariant::fromValue(uint(calls.size()))));
        return true;
    }

    QList<QVariantList> calls;
};

TEST(FreedesktopNotifierTest, TheServiceGetsTheAppTitleAndBodyAndTheNotifierHearsItWasShown)
{
    PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon on this machine";
    QDBusConnection serviceSide = QDBusConnection::connectToBus(bus.address(), QStringLiteral("notification-service"));
    ASSERT_TRUE(serviceSide.isConnected());
    NotificationService service;
    ASSERT_TRUE(serviceSide.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &service));

    FreedesktopNotifier notifier(QStringLiteral("智能人体秤"), bus.address());
    std::optional<bool> shown;
    // No service on the bus yet: refused.
    notifier.notify(QStringLiteral("智能人体秤"), QStringLiteral("该称体重了"), [&](bool ok) { shown = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.has_value(); }, 5000));
    EXPECT_FALSE(*shown);

    ASSERT_TRUE(serviceSide.registerService(QStringLiteral("org.freedesktop.Notifications")));
    shown.reset();
    notifier.notify(QStringLiteral("智能人体秤"), QStringLiteral("该称体重了"), [&](bool ok) { shown = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.has_value(); }, 5000));
    EXPECT_TRUE(*shown);
    ASSERT_EQ(service.calls.size(), 1);
    const QVariantList& args = service.calls.first();
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args.at(0).toString(), "智能人体秤");
    EXPECT_EQ(args.at(1).toUInt(), 0u) << "a new notification, replacing none";
    EXPECT_EQ(args.at(3).toString(), "智能人体秤");
    EXPECT_EQ(args.at(4).toString(), "该称体重了");
    EXPECT_EQ(args.at(7).toInt(), -1) << "the desktop decides how long it shows";

    serviceSide.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("notification-service"));
}

} // namespace
