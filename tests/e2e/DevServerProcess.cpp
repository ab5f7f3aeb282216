#include "DevServerProcess.h"

#include "platform/foundation/AppSettings.h"

#include <QDeadlineTimer>

#include <sys/resource.h>

DevServerProcess::DevServerProcess(const QString& dataFolder) : m_dataFolder(dataFolder) {}

DevServerProcess::~DevServerProcess()
{
    kill();
}

void DevServerProcess::setReplyDelay(int milliseconds, const QStringList& pathParts)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENVAR_DEVSERVER_DELAY"),
                       QStringLiteral("%1:%2").arg(milliseconds).arg(pathParts.join(QLatin1Char(','))));
    m_process.setProcessEnvironment(environment);
}

void DevServerProcess::setOpenFileLimit(int count)
{
    m_process.setChildProcessModifier([count] {
        const rlimit limit{rlim_t(count), rlim_t(count)};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
}

bool DevServerProcess::start(quint16 port)
{
    m_process.setProgram(QStringLiteral(QUENVAR_DEVSERVER_PROGRAM));
    m_process.setArguments(QStringList{QStringLiteral("--data"), m_dataFolder, QStringLiteral("--port"), QString::number(port),
                                       QStringLiteral("--qq-key-file"), qqKeyFile()}
                           + m_options);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return false;
    QDeadlineTimer deadline(10000);
    while (!m_process.canReadLine() && !deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running || !m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    if (!m_process.canReadLine())
        return false;
    bool ok = false;
    m_port = quint16(m_process.readLine().trimmed().toUInt(&ok));
    return ok && m_port != 0;
}

void DevServerProcess::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_log += m_process.readAllStandardError();
    m_process.kill();
    m_process.waitForFinished(10000);
    m_log += m_process.readAllStandardError();
}

void DevServerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        kill();
    m_log += m_process.readAllStandardError();
}

bool DevServerProcess::startForTheApp()
{
    if (!start())
        return false;
    AppSettings::set(QStringLiteral("api"), apiBase());
    AppSettings::set(QStringLiteral("qq-key-file"), qqKeyFile());
    return true;
}

QString DevServerProcess::qqKeyFile() const
{
    return m_dataFolder + QStringLiteral("/qq.key");
}

QString DevServerProcess::apiBase() const
{
    return QStringLiteral("http://127.0.0.1:%1/api/").arg(m_port);
}

QString DevServerProcess::uploadUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/upload").arg(m_port);
}

QString DevServerProcess::log()
{
    m_log += m_process.readAllStandardError();
    return QString::fromUtf8(m_log);
}
