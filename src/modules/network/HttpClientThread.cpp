#include "modules/network/HttpClientThread.h"

#include "platform/foundation/HandedOnThread.h"

#include <QCoreApplication>

#include <utility>

HttpClientThread& HttpClientThread::shared()
{
    // Never destroyed: a transport may still be deleted while the program's static objects go.
    static auto* instance = new HttpClientThread;
    return *instance;
}

HttpClientThread::HttpClientThread() : m_thread(HandedOnThread::take("HTTP client"))
{
    if (!m_thread) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("HTTP client"));
    }
    m_receiver.moveToThread(m_thread);
    // A thread left running handles queued work while the program's static objects are being
    // destroyed, and the exit crashes: an ending the quit asked for is over before they go.
    qAddPostRoutine([] { shared().waitForAskedEnd(); });
}

void HttpClientThread::use(const void* user)
{
    waitForAskedEnd();
    m_users.insert(user);
    if (!m_thread->isRunning())
        m_thread->start();
}

void HttpClientThread::release(const void* user, Ending ending)
{
    m_users.remove(user);
    if (!m_users.isEmpty() || !m_thread->isRunning() || m_endAsked)
        return;
    if (ending == Ending::Asked) {
        m_endAsked = true;
        // Behind what the users posted to the thread (their connections ended first).
        post([] { QThread::currentThread()->quit(); });
        return;
    }
    m_thread->quit();
    m_thread->wait();
}

void HttpClientThread::post(std::function<void()> call)
{
    bool wake = false;
    {
        const QMutexLocker locker(&m_postedLock);
        m_posted.push_back(std::move(call));
        wake = !std::exchange(m_runPosted, true);
    }
    if (wake)
        QMetaObject::invokeMethod(&m_receiver, [this] { runPosted(); }, Qt::QueuedConnection);
}

void HttpClientThread::runPosted()
{
    std::vector<std::function<void()>> calls;
    {
        const QMutexLocker locker(&m_postedLock);
        calls.swap(m_posted);
        m_runPosted = false;
    }
    for (const std::function<void()>& call : calls)
        call();
}

void HttpClientThread::waitForAskedEnd()
{
    if (std::exchange(m_endAsked, false))
        m_thread->wait();
}
