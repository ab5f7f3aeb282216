#include "modules/network/HttpClientThread.h"

#include <QCoreApplication>

#include <utility>

HttpClientThread& HttpClientThread::shared()
{
    // Never destroyed: a transport may still be deleted while the program's static objects go.
    static auto* instance = new HttpClientThread;
    return *instance;
}

HttpClientThread::HttpClientThread()
{
    m_thread.setObjectName(QStringLiteral("HTTP client"));
    m_onThread.moveToThread(&m_thread);
    // A thread left running handles queued work while the program's static objects are being
    // destroyed, and the exit crashes: an ending the quit asked for is over before they go.
    qAddPostRoutine([] { shared().waitForAskedEnd(); });
}

void HttpClientThread::use(const void* user)
{
    waitForAskedEnd();
    m_users.insert(user);
    if (!m_thread.isRunning())
        m_thread.start();
}

void HttpClientThread::release(const void* user, Ending ending)
{
    m_users.remove(user);
    if (!m_users.isEmpty() || !m_thread.isRunning() || m_endAsked)
        return;
    if (ending == Ending::Asked) {
        m_endAsked = true;
        // Queued behind what the users asked of the thread (their connections ended first).
        QMetaObject::invokeMethod(&m_onThread, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
        return;
    }
    m_thread.quit();
    m_thread.wait();
}

void HttpClientThread::waitForAskedEnd()
{
    if (std::exchange(m_endAsked, false))
        m_thread.wait();
}
