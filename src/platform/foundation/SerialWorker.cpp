#include "platform/foundation/SerialWorker.h"

#include <QMetaObject>
#include <QSemaphore>

SerialWorker::SerialWorker(const QString& threadName) : m_context(new QObject)
{
    m_thread.setObjectName(threadName);
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

SerialWorker::~SerialWorker()
{
    m_thread.requestInterruption();
    m_thread.quit();
    m_thread.wait();
}

void SerialWorker::post(std::function<void()> task)
{
    QThread* thread = &m_thread;
    QMetaObject::invokeMethod(
        m_context,
        [thread, task = std::move(task)] {
            if (!thread->isInterruptionRequested())
                task();
        },
        Qt::QueuedConnection);
}

void SerialWorker::drain()
{
    QSemaphore done;
    post([&done] { done.release(); });
    done.acquire();
}
