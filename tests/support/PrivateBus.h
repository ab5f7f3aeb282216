#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

// A dbus-daemon of the test's own, with the session bus's configuration or the one given; no
// address when the machine has none. It ends with the test program, even one that crashes.
class PrivateBus
{
public:
    explicit PrivateBus(const QString& configurationFile = QString())
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty())
            return;
        m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        const QString configuration = configurationFile.isEmpty() ? QStringLiteral("--session")
                                                                  : QStringLiteral("--config-file=") + configurationFile;
        m_daemon.start(program, {configuration, "--nofork", "--print-address"});
        if (!m_daemon.waitForStarted(5000) || !QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, 5000))
            return;
        m_address = QString::fromLatin1(m_daemon.readLine().trimmed());
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
