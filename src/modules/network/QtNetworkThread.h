#pragma once

#include <QThread>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QObject;

// A thread of its own with a Qt Network access manager living on it. Building a request, starting
// it and reading its answer cost the network library a few hundred thousand instructions (most of
// them its own connections made by signal name); here they run beside the caller's thread
// instead of inside it. Started by the first job, main thread only.
class QtNetworkThread
{
public:
    using Job = std::function<void(QNetworkAccessManager&)>;

    QtNetworkThread();
    ~QtNetworkThread();
    QtNetworkThread(const QtNetworkThread&) = delete;
    QtNetworkThread& operator=(const QtNetworkThread&) = delete;

    // Runs `job` on the thread, after every job posted before it; starts the thread when it is
    // not running. Once stopped, jobs are dropped.
    void post(Job job);
    // Ends the manager's connections and the thread once the jobs posted so far have run; a later
    // job starts it again with the same manager.
    void end();
    // Runs the jobs posted so far, deletes the manager (its requests with it) and ends the thread
    // for good.
    void stop();

private:
    void startIfStopped();
    // Runs on the thread.
    QNetworkAccessManager& manager();

    QThread m_thread;
    // Lives on the thread: the jobs are its queued calls.
    std::unique_ptr<QObject> m_context;
    // Made by the first job, on the thread.
    QNetworkAccessManager* m_manager = nullptr;
    bool m_posted = false;
    bool m_stopped = false;
};
