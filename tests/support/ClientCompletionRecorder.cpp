#include "support/ClientCompletionRecorder.h"

#include "platform/foundation/MainQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

ClientCompletionBlock ClientCompletionRecorder::block()
{
    return [this](const QVariant& result, const std::optional<ClientError>& error) {
        ++m_calls;
        m_result = result;
        m_error = error;
        m_onMainThread = MainQueue::isMainThread();
        m_insideCall = !m_callReturned;
    };
}

bool ClientCompletionRecorder::wait(int timeoutMilliseconds)
{
    m_callReturned = true;
    QDeadlineTimer deadline(timeoutMilliseconds);
    while (m_calls == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_calls > 0;
}
