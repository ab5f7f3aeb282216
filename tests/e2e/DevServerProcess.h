#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// The real dev server program on 127.0.0.1, started on a data folder. It can be killed and
// started again on the same port and folder, as a crashed or restarted server would be.
class DevServerProcess
{
public:
    explicit DevServerProcess(const QString& dataFolder);
    ~DevServerProcess();

    // From the next start on, answers to paths holding one of `pathParts` come `milliseconds`
    // late, after the server made its change.
    void setReplyDelay(int milliseconds, const QStringList& pathParts);

    // From the next start on, these options follow "--data" and "--port".
    void setOptions(const QStringList& options) { m_options = options; }
    // From the next start on, the program may hold no more than `count` file descriptors.
    void setOpenFileLimit(int count);

    // Starts the program (`port` 0: a free one) and waits for the port it prints. False on failure.
    bool start(quint16 port = 0);
    // Starts it on a free port and points the app's API setting at it, and the QQ stand-in's key
    // setting at the key it checks QQ tokens with.
    bool startForTheApp();
    // Kills it at once: nothing gets a chance to be flushed.
    void kill();
    // Asks it to end (SIGTERM), as a developer stops it; kills it when it does not.
    void stop();
    bool restart() { kill(); return start(m_port); }

    quint16 port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }
    QString apiBase() const;    // "http://127.0.0.1:N/api/"
    QString uploadUrl() const;  // "http://127.0.0.1:N/upload"
    // QQ's key, shared by the QQ stand-in and the server, in the data folder.
    QString qqKeyFile() const;
    // What it logged so far.
    QString log();

private:
    QString m_dataFolder;
    QStringList m_options;
    QProcess m_process;
    quint16 m_port = 0;
    QByteArray m_log;
};
