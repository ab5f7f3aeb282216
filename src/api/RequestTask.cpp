#include "api/RequestTask.h"

#include "platform/foundation/HttpReply.h"
#include "platform/foundation/MainQueue.h"

void RequestTask::cancel()
{
    if (m_finished || m_cancelled.exchange(true))
        return;
    // The reply belongs to the main thread; a task not started yet is aborted when it starts.
    MainQueue::post([self = shared_from_this()] {
        if (self->m_reply && self->m_reply->isRunning())
            self->m_reply->abort();
    });
}

void RequestTask::attach(HttpReply* reply)
{
    m_reply = reply;
}

void RequestTask::markFinished()
{
    m_finished = true;
}
