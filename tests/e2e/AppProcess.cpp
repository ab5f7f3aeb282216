#include "AppProcess.h"

#include "DevServerProcess.h"

#include <csignal>
#include <cstring>

AppProcess::AppProcess(const QString& home, const DevServerProcess& server)
    : m_program(QStringLiteral(QUENVAR_APP_PROGRAM)), m_home(home), m_apiBase(server.apiBase()), m_uploadUrl(server.uploadUrl())
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

AppProcess::~AppProcess()
{
    kill();
}

bool AppProcess::start(const QStringList& arguments, const QProcessEnvironment& variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENVAR_HOME"), m_home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The network counts as reachable: the sandbox's network backend may say otherwise.
    environment.insert(QStringLiteral("QUENVAR_NO_NETWORK_BACKEND"), QStringLiteral("1"));
    environment.insert(variables);
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(m_program);
    m_process.setArguments(QStringList{QStringLiteral("--api"), m_apiBase, QStringLiteral("--cloud-upload"), m_uploadUrl}
                           + arguments);
    m_process.start();
    return m_process.waitForStarted(10000);
}

bool AppProcess::waitForEnd(int milliseconds)
{
    m_process.waitForFinished(milliseconds);
    return !isRunning();
}

bool AppProcess::wasKilled() const
{
    return !isRunning() && m_process.exitStatus() == QProcess::CrashExit && m_process.exitCode() == SIGKILL;
}

bool AppProcess::endedWell() const
{
    return !isRunning() && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

void AppProcess::terminate()
{
    m_process.terminate();
}

void AppProcess::kill()
{
    if (!isRunning())
        return;
    m_process.kill();
    m_process.waitForFinished(10000);
}

std::string AppProcess::report()
{
    QString state;
    if (isRunning())
        state = QStringLiteral("still running");
    else if (m_process.exitStatus() == QProcess::CrashExit)
        state = QStringLiteral("ended by signal %1 (%2)").arg(m_process.exitCode()).arg(QString::fromLocal8Bit(strsignal(m_process.exitCode())));
    else
        state = QStringLiteral("exited with code %1").arg(m_process.exitCode());
    return QStringLiteral("the app %1; arguments: %2\n--- its output ---\n%3--- end of its output ---")
        .arg(state, m_process.arguments().join(QLatin1Char(' ')), log())
        .toStdString();
}

QString AppProcess::log()
{
    m_log += m_process.readAll();
    return QString::fromUtf8(m_log);
}
