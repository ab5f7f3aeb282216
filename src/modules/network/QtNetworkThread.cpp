#include "modules/network/QtNetworkThread.h"

#include <QNetworkAccessManager>

QtNetworkThread::QtNetworkThread() : m_context(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("quenvar network"));
    m_context->moveToThread(&m_thread);
}

QtNetworkThread::~QtNetworkThread()
{
    stop();
}

void QtNetworkThread::startIfStopped()
{
    if (!m_thread.isRunning())
        m_thread.start();
}

QNetworkAccessManager& QtNetworkThread::manager()
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager;
    return *m_manager;
}

void QtNetworkThread::post(Job job)
{
    if (m_stopped)
        return;
    startIfStopped();
    m_posted = true;
    QMetaObject::invokeMethod(
        m_context.get(), [this, job = std::move(job)] { job(manager()); }, Qt::QueuedConnection);
}

void QtNetworkThread::end()
{
    if (m_stopped || !m_thread.isRunning())
        return;
    // Clearing the connection cache is what quits and joins the manager's own thread.
    QMetaObject::invokeMethod(
        m_context.get(), [this] { if (m_manager) m_manager->clearConnectionCache(); },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void QtNetworkThread::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    if (m_posted) {
        startIfStopped();
        QThread* const home = QThread::currentThread();
        QMetaObject::invokeMethod(
            m_context.get(),
            [this, home] {
                delete m_manager;
                m_manager = nullptr;
                m_context->moveToThread(home);
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    m_context.reset();
}
