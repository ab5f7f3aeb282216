#pragma once

#include <QString>
#include <QStringList>

class HttpConnectionsMaker;

// The network module (Qt Network and what it brings), loaded from the first of `folders` that
// holds it; the reason in `error()` when none does or it cannot be loaded.
class NetworkModule
{
public:
    explicit NetworkModule(const QStringList& folders);

    // The module beside the program, loaded at the first call; a missing one is said once on
    // stderr.
    static const NetworkModule& installed();
    static QString fileName();
    // Loads the installed module and has it set up, on the calling thread, what the network
    // library sets up once per process (HttpConnectionsMaker::prepareProcess). The start-up worker
    // does it before the first window, so the first request finds the module and the library
    // ready instead of doing both on the main thread.
    static void prepareInstalled();

    HttpConnectionsMaker* maker() const { return m_maker; }
    const QString& error() const { return m_error; }

private:
    HttpConnectionsMaker* m_maker = nullptr;
    QString m_error;
};
