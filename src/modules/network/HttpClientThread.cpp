#include "modules/network/HttpClientThread.h"

#include "platform/foundation/HandedOnThread.h"

HttpClientThread& HttpClientThread::shared()
{
    // Never destroyed: a transport may still be deleted while the program's static objects go.
    static auto* instance = new HttpClientThread;
    return *instance;
}

HttpClientThread::HttpClientThread() : m_thread(HandedOnThread::take("HTTP client"))
{
    if (m_thread)
        return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("HTTP client"));
}

void HttpClientThread::use(const void* user)
{
    m_users.insert(user);
    if (!m_thread->isRunning())
        m_thread->start();
}

void HttpClientThread::release(const void* user)
{
    m_users.remove(user);
    if (!m_users.isEmpty() || !m_thread->isRunning())
        return;
    m_thread->quit();
    m_thread->wait();
}
