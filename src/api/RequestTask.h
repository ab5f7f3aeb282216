#pragma once

#include <QPointer>

#include <atomic>
#include <memory>

class HttpReply;

// A started request. A caller that keeps it may cancel it from any thread; the request then ends
// on the failure path with the HTTP layer's cancellation error.
class RequestTask : public std::enable_shared_from_this<RequestTask>
{
public:
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    bool isFinished() const { return m_finished; }

private:
    friend class HttpSession;
    // Main thread only.
    void attach(HttpReply* reply);
    void markFinished();

    QPointer<HttpReply> m_reply;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_finished{false};
};
