#include "platform/foundation/HandedOnThread.h"

#include <pthread.h>

#include <utility>

namespace {
HandedOnThread* left = nullptr;
bool taken = false;
} // namespace

HandedOnThread::HandedOnThread(std::function<void()> job) : m_job(std::move(job))
{
    // Calls queued to the inbox run on the thread, in its loop once the job is done.
    m_inbox.moveToThread(this);
}

HandedOnThread* HandedOnThread::start(const QByteArray& name, std::function<void()> job)
{
    if (left)
        return left;
    // Never destroyed: the thread may still run while the program's static objects go.
    left = new HandedOnThread(std::move(job));
    left->setObjectName(QString::fromLatin1(name));
    left->QThread::start();
    return left;
}

QThread* HandedOnThread::take(const QByteArray& name)
{
    if (!left || taken)
        return nullptr;
    taken = true;
    left->rename(name);
    return left;
}

void HandedOnThread::rename(const QByteArray& name)
{
    // Qt names the system's thread after the object when it starts; this one runs already.
    setObjectName(QString::fromLatin1(name));
    QMetaObject::invokeMethod(&m_inbox, [name] {
        // The system keeps 15 bytes of a thread's name.
        pthread_setname_np(pthread_self(), name.left(15).constData());
    }, Qt::QueuedConnection);
}

void HandedOnThread::run()
{
    if (m_job)
        std::exchange(m_job, {})();
    exec();
}
