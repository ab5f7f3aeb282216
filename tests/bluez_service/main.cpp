// A stand-in for bluetoothd on the bus DBUS_SYSTEM_BUS_ADDRESS names, for tests of the app's
// Bluetooth module: it owns "org.bluez" there and prints "ready" once it does.
//
//   quenvar-test-bluez [--connect-timeout MS]
//
// --connect-timeout: how long a Connect to a scale that does not advertise waits before it
// fails (20 s unless given: BlueZ waits that long; tests give less).
#include "BluezService.h"
#include "BluezTypes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <sys/prctl.h>

int main(int argc, char** argv)
{
    // Gone with the test that started it, even when the test crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    const QCommandLineOption connectTimeout(QStringLiteral("connect-timeout"),
                                            QStringLiteral("How long a Connect waits for a scale."),
                                            QStringLiteral("MS"), QStringLiteral("20000"));
    options.addOption(connectTimeout);
    options.process(app);
    bool ok = false;
    const int timeout = options.value(connectTimeout).toInt(&ok);
    if (!ok || timeout < 0) {
        QTextStream(stderr) << "bluez: --connect-timeout takes milliseconds\n";
        return 1;
    }

    registerBluezTypes();
    BluezService service;
    service.setConnectTimeout(timeout);
    QString error;
    if (!service.start(&error)) {
        QTextStream(stderr) << "bluez: " << error << "\n";
        return 2;
    }
    QTextStream(stdout) << "ready" << Qt::endl;
    return app.exec();
}
