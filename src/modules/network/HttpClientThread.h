#pragma once

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThread>

#include <functional>
#include <vector>

// The HTTP client's thread, one for the whole process: every transport's Qt Network manager lives
// on it, and its replies are read there. Each transport keeps a manager of its own (its disk
// cache, cookies, connections and time-out stay its own); only the thread is shared, so a start
// whose clients all send pays for one such thread, not one per client.
//
// The thread starts when its first user needs it and ends when the last user lets it go: a
// transport that ends its connections while another one's request runs leaves the thread to it,
// and the quit, which ends every transport, ends the thread. The thread is the start-up worker's
// where the start left one (HandedOnThread), so a start makes no thread for it. Main thread only.
class HttpClientThread
{
public:
    // How the last user's release ends the thread.
    enum class Ending {
        // The thread has ended when the release returns.
        Waited,
        // The thread ends once it has run what was posted to it before; nobody waits for that.
        // The quit ends it so: the program then ends with the process, and where it tears down
        // instead, the application's destruction waits for the thread first.
        Asked,
    };

    static HttpClientThread& shared();

    QThread* thread() { return m_thread; }
    // Starts the thread unless it runs, and counts `user` among those it runs for. A thread still
    // ending is waited for first.
    void use(const void* user);
    // `user` needs the thread no longer; the last user's release ends the thread.
    void release(const void* user, Ending ending = Ending::Waited);
    // Runs `call` on the thread after every call posted before it, and before anything posted to
    // the thread's objects after it. Calls posted before the thread has taken the first of them go
    // with it: a start's requests and their transports' settings, posted in one turn, wake the
    // thread once or twice, not once per call, each wake-up a switch to another processor.
    void post(std::function<void()> call);

private:
    HttpClientThread();
    void runPosted();
    void waitForAskedEnd();

    QThread* m_thread;
    QSet<const void*> m_users;
    QObject m_receiver;  // lives on the thread
    QMutex m_postedLock;
    std::vector<std::function<void()>> m_posted;
    bool m_runPosted = false;  // a run of the posted calls is on its way to the thread
    bool m_endAsked = false;
};
