#pragma once

#include "api/ClientCompletionBlock.h"

#include <QVariant>

#include <optional>

// Records what a client completion received, and whether it ran on the main thread and after
// the call that started the request had returned.
class ClientCompletionRecorder
{
public:
    ClientCompletionRecorder() = default;
    ClientCompletionRecorder(const ClientCompletionRecorder&) = delete;
    ClientCompletionRecorder& operator=(const ClientCompletionRecorder&) = delete;

    // The block to hand the client; the recorder must outlive the request.
    ClientCompletionBlock block();
    // Spins the event loop until the block has run; call it once the request's call returned.
    bool wait(int timeoutMilliseconds = 5000);

    int calls() const { return m_calls; }
    const QVariant& result() const { return m_result; }
    const std::optional<ClientError>& error() const { return m_error; }
    bool ranOnMainThread() const { return m_onMainThread; }
    bool ranInsideCall() const { return m_insideCall; }

private:
    int m_calls = 0;
    QVariant m_result;
    std::optional<ClientError> m_error;
    bool m_callReturned = false;
    bool m_onMainThread = false;
    bool m_insideCall = false;
};
