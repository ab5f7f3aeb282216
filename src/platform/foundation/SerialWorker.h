#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>

// One serial worker thread: tasks run there one after the other, in the order they were posted.
// A task hands its result to the main thread itself (MainQueue). The destructor waits for the
// running task and drops those not started.
class SerialWorker
{
public:
    explicit SerialWorker(const QString& threadName);
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void post(std::function<void()> task);
    // Waits until every task posted so far has run.
    void drain();

private:
    QThread m_thread;
    QObject* m_context;
};
