#pragma once

#include <QSet>
#include <QThread>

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
    static HttpClientThread& shared();

    QThread* thread() { return m_thread; }
    // Starts the thread unless it runs, and counts `user` among those it runs for.
    void use(const void* user);
    // `user` needs the thread no longer; the last user's release ends the thread and waits for it.
    void release(const void* user);

private:
    HttpClientThread();

    QThread* m_thread;
    QSet<const void*> m_users;
};
