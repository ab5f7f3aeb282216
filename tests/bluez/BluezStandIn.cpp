#include "BluezStandIn.h"

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A system bus of the tests' own: anybody on it may own any name and call anything, as the
// tests play both bluetoothd and the app.
const char* const kBusConfiguration = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
)";

// Started once per program and kept until the application object goes: Qt keeps one system bus
// connection for the process, which would not come back after the bus went away.
struct PrivateSystemBus
{
    QTemporaryDir folder;
    std::unique_ptr<PrivateBus> bus;
};

QString busAddress()
{
    static const QString address = [] {
        static PrivateSystemBus* shared = new PrivateSystemBus;
        qAddPostRoutine([] {
            delete shared;
            shared = nullptr;
        });
        const QString configuration = shared->folder.filePath(QStringLiteral("bus.conf"));
        QFile file(configuration);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(QString::fromLatin1(kBusConfiguration).arg(shared->folder.path()).toUtf8());
        file.close();
        shared->bus = std::make_unique<PrivateBus>(configuration);
        const QString a = shared->bus->address();
        if (!a.isEmpty()) {
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", a.toUtf8());
            // No bluetoothd program to ask for its version here: Qt takes BlueZ's D-Bus API for
            // Bluetooth LE only from 5.42 on, so it is told which version it speaks to.
            qputenv("BLUETOOTH_FORCE_DBUS_LE_VERSION", "5.66");
        }
        return a;
    }();
    return address;
}

constexpr int kCallTimeoutMs = 5000;

} // namespace

bool BluezStandIn::available()
{
    return !busAddress().isEmpty();
}

BluezStandIn::BluezStandIn() = default;

BluezStandIn::~BluezStandIn()
{
    if (m_service.state() != QProcess::NotRunning) {
        m_service.terminate();
        if (!m_service.waitForFinished(3000))
            m_service.kill();
        m_service.waitForFinished(1000);
    }
}

bool BluezStandIn::start(int connectTimeoutMs)
{
    if (busAddress().isEmpty())
        return false;
    m_service.setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(&m_service, &QProcess::readyReadStandardError, [this] { m_log += m_service.readAllStandardError(); });
    m_service.start(QStringLiteral(QUENVAR_TEST_BLUEZ_PROGRAM),
                    {QStringLiteral("--connect-timeout"), QString::number(connectTimeoutMs)});
    if (!m_service.waitForStarted(5000))
        return false;
    if (!QTest::qWaitFor([this] { return m_service.canReadLine() || m_service.state() == QProcess::NotRunning; }, 10000))
        return false;
    if (m_service.readLine().trimmed() != "ready")
        return false;
    // Owning the name and being reachable through it happen in that order on the bus.
    return QTest::qWaitFor([] {
        return QDBusConnection::systemBus().interface()->isServiceRegistered(QStringLiteral("org.bluez")).value();
    }, 20000);
}

QString BluezStandIn::log()
{
    m_log += m_service.readAllStandardError();
    return QString::fromUtf8(m_log);
}

QDBusMessage BluezStandIn::control(const QString& member, const QList<QVariant>& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/test"),
                                                       QStringLiteral("org.quenvar.test.Bluez"), member);
    call.setArguments(arguments);
    return QDBusConnection::systemBus().call(call, QDBus::Block, kCallTimeoutMs);
}

bool BluezStandIn::done(const QString& member, const QList<QVariant>& arguments)
{
    const QDBusMessage reply = control(member, arguments);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        m_log += QStringLiteral("control %1 failed: %2\n").arg(member, reply.errorMessage()).toUtf8();
        return false;
    }
    return true;
}

bool BluezStandIn::addScale(const QString& model, const QString& address, int family)
{
    return done(QStringLiteral("AddScale"), {model, address, family});
}

bool BluezStandIn::stepOn(const QString& address, double weight, int impedance)
{
    return done(QStringLiteral("StepOn"), {address, weight, impedance});
}

bool BluezStandIn::switchScale(const QString& address, bool on)
{
    return done(QStringLiteral("SetInRange"), {address, on});
}

bool BluezStandIn::switchOffAfterFrames(const QString& address, int frames)
{
    return done(QStringLiteral("SwitchOffAfterFrames"), {address, frames});
}

bool BluezStandIn::switchOffAfterWeighing(const QString& address)
{
    return done(QStringLiteral("SwitchOffAfterWeighing"), {address});
}

bool BluezStandIn::dropLink(const QString& address)
{
    return done(QStringLiteral("DropLink"), {address});
}

bool BluezStandIn::switchOffAtNextConnect(const QString& address)
{
    return done(QStringLiteral("SwitchOffAtNextConnect"), {address});
}

bool BluezStandIn::otherProgramDiscovers(bool discovering, const QVariantMap& filter)
{
    return done(QStringLiteral("OtherProgramDiscovers"), {discovering, filter});
}

bool BluezStandIn::setPassersBy(bool on)
{
    return done(QStringLiteral("SetPassersBy"), {on});
}

bool BluezStandIn::setPowered(bool powered)
{
    return done(QStringLiteral("SetPowered"), {powered});
}

bool BluezStandIn::removeAdapter()
{
    return done(QStringLiteral("RemoveAdapter"), {});
}

bool BluezStandIn::addAdapter()
{
    return done(QStringLiteral("AddAdapter"), {});
}

bool BluezStandIn::crashDaemon(int pauseMs)
{
    QDBusConnectionInterface* bus = QDBusConnection::systemBus().interface();
    m_crashedOwner = bus->serviceOwner(QStringLiteral("org.bluez")).value();
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/test"),
                                                       QStringLiteral("org.quenvar.test.Bluez"), QStringLiteral("Restart"));
    call << pauseMs;
    if (m_crashedOwner.isEmpty() || !QDBusConnection::systemBus().send(call))
        return false;
    return QTest::qWaitFor([&] { return bus->serviceOwner(QStringLiteral("org.bluez")).value() != m_crashedOwner; }, 10000);
}

bool BluezStandIn::waitForDaemon()
{
    QDBusConnectionInterface* bus = QDBusConnection::systemBus().interface();
    return QTest::qWaitFor([&] {
        const QString owner = bus->serviceOwner(QStringLiteral("org.bluez")).value();
        return !owner.isEmpty() && owner != m_crashedOwner;
    }, 15000);
}

bool BluezStandIn::setConnectTimeout(int milliseconds)
{
    return done(QStringLiteral("SetConnectTimeout"), {milliseconds});
}

bool BluezStandIn::setDisconnectHold(int milliseconds)
{
    return done(QStringLiteral("SetDisconnectHold"), {milliseconds});
}

bool BluezStandIn::useQuickTiming()
{
    return done(QStringLiteral("SetQuickTiming"), {true});
}

QString BluezStandIn::scanPhase()
{
    return control(QStringLiteral("ScanPhase")).arguments().value(0).toString();
}

QStringList BluezStandIn::scanPhases()
{
    return control(QStringLiteral("ScanPhases")).arguments().value(0).toStringList();
}

bool BluezStandIn::setRssi(const QString& address, int rssi)
{
    return done(QStringLiteral("SetRssi"), {address, rssi});
}

bool BluezStandIn::isRemembered(const QString& address)
{
    return control(QStringLiteral("IsRemembered"), {address}).arguments().value(0).toBool();
}

QString BluezStandIn::deviceName(const QString& address)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), QStringLiteral("/org/bluez/hci0/dev_") + QString(address).replace(u':', u'_'),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.bluez.Device1") << QStringLiteral("Name");
    const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, kCallTimeoutMs);
    return qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().toString();
}

bool BluezStandIn::setTwoDecimals(const QString& address, bool twoDecimals)
{
    return done(QStringLiteral("SetTwoDecimals"), {address, twoDecimals});
}

bool BluezStandIn::setLengthByteOffset(const QString& address, int offset)
{
    return done(QStringLiteral("SetLengthByteOffset"), {address, offset});
}

bool BluezStandIn::sendRaw(const QString& address, const QString& hexBytes, bool storedChannel)
{
    return done(QStringLiteral("SendRaw"), {address, hexBytes, storedChannel});
}

bool BluezStandIn::addStoredRecord(const QString& address, double weight, int impedance, qint64 msecsSinceEpoch)
{
    return done(QStringLiteral("AddStoredRecord"), {address, weight, impedance, impedance - 20, msecsSinceEpoch});
}

bool BluezStandIn::isConnected(const QString& address)
{
    return control(QStringLiteral("IsConnected"), {address}).arguments().value(0).toBool();
}

bool BluezStandIn::hasPendingConnect(const QString& address)
{
    return control(QStringLiteral("HasPendingConnect"), {address}).arguments().value(0).toBool();
}

int BluezStandIn::discoveryCallsWaiting()
{
    return control(QStringLiteral("DiscoveryCallsWaiting")).arguments().value(0).toInt();
}

bool BluezStandIn::isDiscovering()
{
    return control(QStringLiteral("IsDiscovering")).arguments().value(0).toBool();
}

QStringList BluezStandIn::writes(const QString& address)
{
    return control(QStringLiteral("Writes"), {address}).arguments().value(0).toStringList();
}

QStringList BluezStandIn::notifying(const QString& address)
{
    return control(QStringLiteral("Notifying"), {address}).arguments().value(0).toStringList();
}

QStringList BluezStandIn::switchedOnThisLink(const QString& address)
{
    return control(QStringLiteral("SwitchedOnThisLink"), {address}).arguments().value(0).toStringList();
}

qint64 BluezStandIn::lastDisconnectAnswered(const QString& address)
{
    return control(QStringLiteral("LastDisconnectAnswered"), {address}).arguments().value(0).toLongLong();
}

QStringList BluezStandIn::calls()
{
    return control(QStringLiteral("Calls")).arguments().value(0).toStringList();
}
