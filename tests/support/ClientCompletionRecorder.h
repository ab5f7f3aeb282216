#pragma once

#include "api/ClientCompletionBlock.h"

#include <QVariant>

#include <memory>
#include <optional>

// Records what a client completion received, and whether it ran on the main thread and after
// the call that started the request had returned.
class ClientCompletionRecorder
{
public:
    ClientCompletionRecorder();
    ~ClientCompletionRecorder();
    ClientCompletionRecorder(const ClientCompletionRecorder&) = delete;
    ClientCompletionRecorder& operator=(const ClientCompletionRecorder&) = delete;

    // The block to hand the client. A reply that comes after the recorder is gone is dropped,
    // so a test may end before a request it started has answered.
    ClientCompletionBlock block();
    // Spins the event loop until the block has run; call it once the request's call returned.
    bool wait(int timeoutMilliseconds = 5000);

    int calls() const { return m_record->calls; }
    const QVariant& result() const { return m_record->result; }
    const std::optional<ClientError>& error() const { return m_record->error; }
    bool ranOnMainThread() const { return m_record->onMainThread; }
    bool ranInsideCall() const { return m_record->insideCall; }

private:
    struct Record
    {
        int calls = 0;
        QVariant result;
        std::optional<ClientError> error;
        bool callReturned = false;
        bool onMainThread = false;
        bool insideCall = false;
    };

    std::shared_ptr<Record> m_record;
};
