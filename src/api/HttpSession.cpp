#include "api/HttpSession.h"

#include "platform/foundation/DownloadRules.h"
#include "platform/foundation/HttpReply.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NetworkThreads.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace {
std::atomic<int> requestTimeout{HttpSession::defaultTimeoutMilliseconds};
std::atomic<qint64> replyBytesBound{HttpSession::defaultMaximumReplyBytes};
std::atomic<int> replyDeadline{HttpSession::defaultDeadlineMilliseconds};

ClientError networkFailure(HttpReply::Error code, const QString& description)
{
    return ClientError(ClientError::networkErrorDomain(), code, {{ClientError::localizedDescriptionKey(), description}});
}

} // namespace

HttpSession::HttpSession(QObject* parent)
    : QObject(parent), m_transport(new HttpTransport(this))
{
    NetworkThreads::track(m_transport);
}

HttpSession::~HttpSession() = default;

void HttpSession::setDiskCache(const QString& directory, qint64 maximumBytes)
{
    m_transport->setDiskCache(directory, maximumBytes);
}

int HttpSession::timeoutMilliseconds()
{
    return requestTimeout;
}

void HttpSession::setTimeoutMilliseconds(int milliseconds)
{
    requestTimeout = milliseconds;
}

qint64 HttpSession::maximumReplyBytes()
{
    return replyBytesBound;
}

int HttpSession::deadlineMilliseconds()
{
    return replyDeadline;
}

void HttpSession::setBounds(qint64 maximumReplyBytes, int deadlineMilliseconds)
{
    replyBytesBound = maximumReplyBytes;
    replyDeadline = deadlineMilliseconds;
}

std::shared_ptr<RequestTask> HttpSession::send(HttpRequest request, AcceptedHandler onAccepted,
                                               FailureHandler onFailure)
{
    auto task = std::make_shared<RequestTask>();
    if (MainQueue::isMainThread() && thread() == QThread::currentThread()) {
        startOnMainThread(task, request, std::move(onAccepted), std::move(onFailure));
    } else {
        QPointer<HttpSession> self(this);
        MainQueue::post([self, task, request = std::move(request), onAccepted = std::move(onAccepted),
                         onFailure = std::move(onFailure)]() mutable {
            if (self)
                self->startOnMainThread(task, request, std::move(onAccepted), std::move(onFailure));
        });
    }
    return task;
}

void HttpSession::startOnMainThread(const std::shared_ptr<RequestTask>& task, const HttpRequest& request,
                                    AcceptedHandler onAccepted, FailureHandler onFailure)
{
    m_transport->setTransferTimeout(timeoutMilliseconds());
    HttpRequest bounded = request;
    bounded.maximumReplyBytes = maximumReplyBytes();
    bounded.deadlineMilliseconds = deadlineMilliseconds();
    HttpReply* reply = m_transport->send(bounded);
    task->attach(reply);
    connect(reply, &HttpReply::finished, this,
            [reply, task, onAccepted = std::move(onAccepted), onFailure = std::move(onFailure)] {
                reply->deleteLater();
                task->markFinished();
                JsonReplyReader::Outcome outcome;
                // An answer past its bounds is read no further, whatever part of it came.
                if (DownloadRules::wasTooLarge(reply) && !task->isCancelled())
                    outcome.failure = networkFailure(HttpReply::UnknownNetworkError, QStringLiteral("The answer is too large."));
                else if (DownloadRules::wasTooLate(reply) && !task->isCancelled())
                    outcome.failure = networkFailure(HttpReply::TimeoutError, QStringLiteral("The request timed out."));
                else
                    outcome = JsonReplyReader::read(reply);
                // Qt ends a timed-out transfer as if it had been cancelled; only the caller cancels.
                if (outcome.failure && outcome.failure->domain() == ClientError::networkErrorDomain()
                    && outcome.failure->code() == HttpReply::OperationCanceledError && !task->isCancelled())
                    outcome.failure = networkFailure(HttpReply::TimeoutError, QStringLiteral("The request timed out."));
                // Callbacks always run as a task of their own, never inside the caller's frame.
                MainQueue::post([outcome = std::move(outcome), onAccepted, onFailure] {
                    if (outcome.accepted) {
                        if (onAccepted)
                            onAccepted(*outcome.accepted);
                    } else if (onFailure && outcome.failure) {
                        onFailure(*outcome.failure);
                    }
                });
            });
    if (task->isCancelled())
        reply->abort();  // cancelled before it started
}
