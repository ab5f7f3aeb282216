#pragma once

#include <QObject>
#include <QSet>
#include <QThread>

// The HTTP client's thread, one for the whole process: every transport's Qt Network manager lives
// on it, and its replies are read there. Each transport keeps a manager of its own (its disk
// cache, cookies, connections and time-out stay its own); only the thread is shared, so a start
// whose clients all send pays for one such thread, not one per client.
//
// The thread starts when its first user needs it and ends when the last user lets it go: a
// transport that ends its connections while another one's request runs leaves the thread to it,
// and the quit, which ends every transport, ends the thread. Main thread only.
class HttpClientThread
{
public:
    // How the last user's release ends the thread.
    enum class Ending {
        // The thread has ended when the release returns.
        Waited,
        // The thread ends once it has run what was queued to it before; nobody waits for that.
        // The quit ends it so: the program then ends with the process, and where it tears down
        // instead, the application's destruction waits for the thread first.
        Asked,
    };

    static HttpClientThread& shared();

    QThread* thread() { return &m_thread; }
    // Starts the thread unless it runs, and counts `user` among those it runs for. A thread still
    // ending is waited for first.
    void use(const void* user);
    // `user` needs the thread no longer; the last user's release ends the thread.
    void release(const void* user, Ending ending = Ending::Waited);

private:
    HttpClientThread();
    void waitForAskedEnd();

    QThread m_thread;
    // Lives on the thread: what is queued to it runs there in order.
    QObject m_onThread;
    QSet<const void*> m_users;
    bool m_endAsked = false;
};
