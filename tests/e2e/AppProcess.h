#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

class DevServerProcess;

// The real app program, offscreen, on a home folder of its own and against a running dev
// server, as the run command starts it. It can be started again on the same home.
class AppProcess
{
public:
    AppProcess(const QString& home, const DevServerProcess& server);
    ~AppProcess();

    // Another copy of the program to start (the build's by default).
    void setProgram(const QString& path) { m_program = path; }
    // Starts the program with these arguments added to the home and server ones, and these
    // variables added to the test's environment. False when it does not start.
    bool start(const QStringList& arguments, const QProcessEnvironment& variables = {});
    // Waits for the program to end by itself. False when it still runs after `milliseconds`.
    bool waitForEnd(int milliseconds);
    // It ended on SIGKILL, as a crash or the system would end it.
    bool wasKilled() const;
    // It ended by itself with exit code 0.
    bool endedWell() const;
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }
    // Kills it at once.
    void kill();
    // Sends it SIGTERM, as a session's end or a shutdown does.
    void terminate();
    // What it printed so far, both streams.
    QString log();
    // For a failure message: how it ended (exit code, or the signal that ended it) or that it
    // still runs, its arguments, and what it printed.
    std::string report();

private:
    QString m_program;
    QString m_home;
    QString m_apiBase;
    QString m_uploadUrl;
    QProcess m_process;
    QByteArray m_log;
};
