#include "support/ClientCompletionRecorder.h"

#include "platform/foundation/MainQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

ClientCompletionRecorder::ClientCompletionRecorder()
    : m_record(std::make_shared<Record>())
{
}

ClientCompletionRecorder::~ClientCompletionRecorder() = default;

ClientCompletionBlock ClientCompletionRecorder::block()
{
    std::weak_ptr<Record> weakRecord = m_record;
    return [weakRecord](const QVariant& result, const std::optional<ClientError>& error) {
        const std::shared_ptr<Record> record = weakRecord.lock();
        if (!record)
            return;
        ++record->calls;
        record->result = result;
        record->error = error;
        record->onMainThread = MainQueue::isMainThread();
        record->insideCall = !record->callReturned;
    };
}

bool ClientCompletionRecorder::wait(int timeoutMilliseconds)
{
    m_record->callReturned = true;
    QDeadlineTimer deadline(timeoutMilliseconds);
    while (m_record->calls == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_record->calls > 0;
}
