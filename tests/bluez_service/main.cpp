// A stand-in for bluetoothd on the bus DBUS_SYSTEM_BUS_ADDRESS names, for tests of the app's
// Bluetooth module: it owns "org.bluez" there and prints "ready" once it does.
#include "BluezService.h"
#include "BluezTypes.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QTextStream>

#include <csignal>
#include <sys/prctl.h>

int main(int argc, char** argv)
{
    // Gone with the test that started it, even when the test crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    registerBluezTypes();
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        QTextStream(stderr) << "bluez: no bus at DBUS_SYSTEM_BUS_ADDRESS: " << bus.lastError().message() << "\n";
        return 2;
    }
    BluezService service(bus);
    if (!bus.registerVirtualObject(QStringLiteral("/"), &service, QDBusConnection::SubPath)
        || !bus.registerService(QStringLiteral("org.bluez"))) {
        QTextStream(stderr) << "bluez: cannot own org.bluez: " << bus.lastError().message() << "\n";
        return 3;
    }
    QTextStream(stdout) << "ready" << Qt::endl;
    return app.exec();
}
