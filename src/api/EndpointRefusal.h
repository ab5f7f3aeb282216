#pragma once

#include "api/ClientCompletionBlock.h"
#include "api/RequestTask.h"

#include <QString>

#include <memory>

// Input an endpoint cannot send as the server expects it: the completion gets an error whose
// domain is the text to show, on the main thread as a new task, and no request goes out.
class EndpointRefusal
{
public:
    static void refuse(const ClientCompletionBlock& block, const QString& text);
    // The same for operations that answer a request task: a task that never runs.
    static std::shared_ptr<RequestTask> refuseTask(const ClientCompletionBlock& block, const QString& text);
};
