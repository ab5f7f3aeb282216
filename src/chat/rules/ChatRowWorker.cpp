#include "chat/rules/ChatRowWorker.h"

#include <QMetaObject>
#include <QSemaphore>

ChatRowWorker::ChatRowWorker() : m_context(new QObject)
{
    m_thread.setObjectName(QStringLiteral("chat rows"));
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

ChatRowWorker::~ChatRowWorker()
{
    m_thread.requestInterruption();
    m_thread.quit();
    m_thread.wait();
}

void ChatRowWorker::post(std::function<void()> task)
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

void ChatRowWorker::drain()
{
    QSemaphore done;
    post([&done] { done.release(); });
    done.acquire();
}
