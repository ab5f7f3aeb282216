#pragma once

#include <QByteArray>
#include <QThread>

#include <functional>

// A thread that does one job and then waits in an event loop for a later user to take it over.
// The start-up worker is one: once its warm-up is done it becomes the HTTP client's thread, so a
// start makes one thread where it made two, and the client's first allocations go to the warm
// heap the worker already has instead of a new one the system maps and faults in page by page.
class HandedOnThread final : public QThread
{
public:
    // Starts, once per process, the thread that runs `job` and then waits to be taken; later
    // calls return the first one. Its name is `name` until it is taken.
    static HandedOnThread* start(const QByteArray& name, std::function<void()> job);
    // The thread start() left, renamed `name` (also when it starts again after a quit); null when
    // none was started or it was taken already. It is the taker's now: it quits it, and starts it
    // again, as its own. Main thread.
    static QThread* take(const QByteArray& name);

protected:
    // The job on the first run only, then the event loop; a quit that came during the job ends
    // the run without a loop.
    void run() override;

private:
    explicit HandedOnThread(std::function<void()> job);
    void rename(const QByteArray& name);

    std::function<void()> m_job;
    QObject m_inbox;
};
