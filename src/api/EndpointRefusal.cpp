#include "api/EndpointRefusal.h"

#include "platform/foundation/MainQueue.h"

void EndpointRefusal::refuse(const ClientCompletionBlock& block, const QString& text)
{
    if (!block)
        return;
    MainQueue::post([block, text] { block(QVariant(), ClientError(text, 0)); });
}

std::shared_ptr<RequestTask> EndpointRefusal::refuseTask(const ClientCompletionBlock& block, const QString& text)
{
    refuse(block, text);
    return std::make_shared<RequestTask>();
}
