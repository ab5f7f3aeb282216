#include "api/HttpSession.h"

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NetworkThreads.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QThread>

#include <atomic>

namespace {
std::atomic<int> requestTimeout{HttpSession::defaultTimeoutMilliseconds};
} // namespace

HttpSession::HttpSession(QObject* parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    NetworkThreads::track(m_manager);
}

HttpSession::~HttpSession() = default;

void HttpSession::setDiskCache(const QString& directory, qint64 maximumBytes)
{
    if (directory.isEmpty()) {
        m_manager->setCache(nullptr);  // deletes the old cache
        m_cache = nullptr;
        return;
    }
    auto* cache = new QNetworkDiskCache;
    cache->setCacheDirectory(directory);
    cache->setMaximumCacheSize(maximumBytes);
    m_manager->setCache(cache);
    m_cache = cache;
}

int HttpSession::timeoutMilliseconds()
{
    return requestTimeout;
}

void HttpSession::setTimeoutMilliseconds(int milliseconds)
{
    requestTimeout = milliseconds;
}

std::shared_ptr<RequestTask> HttpSession::send(Starter start, AcceptedHandler onAccepted,
                                               FailureHandler onFailure)
{
    auto task = std::make_shared<RequestTask>();
    if (MainQueue::isMainThread() && thread() == QThread::currentThread()) {
        startOnMainThread(task, start, std::move(onAccepted), std::move(onFailure));
    } else {
        QPointer<HttpSession> self(this);
        MainQueue::post([self, task, start = std::move(start), onAccepted = std::move(onAccepted),
                         onFailure = std::move(onFailure)]() mutable {
            if (self)
                self->startOnMainThread(task, start, std::move(onAccepted), std::move(onFailure));
        });
    }
    return task;
}

void HttpSession::startOnMainThread(const std::shared_ptr<RequestTask>& task, const Starter& start,
                                    AcceptedHandler onAccepted, FailureHandler onFailure)
{
    m_manager->setTransferTimeout(timeoutMilliseconds());
    QNetworkReply* reply = start(*m_manager);
    task->attach(reply);
    connect(reply, &QNetworkReply::finished, this,
            [reply, task, onAccepted = std::move(onAccepted), onFailure = std::move(onFailure)] {
                reply->deleteLater();
                task->markFinished();
                JsonReplyReader::Outcome outcome = JsonReplyReader::read(reply);
                // Qt ends a timed-out transfer as if it had been cancelled; only the caller cancels.
                if (outcome.failure && outcome.failure->domain() == ClientError::networkErrorDomain()
                    && outcome.failure->code() == QNetworkReply::OperationCanceledError && !task->isCancelled()) {
                    outcome.failure = ClientError(
                        ClientError::networkErrorDomain(), QNetworkReply::TimeoutError,
                        {{ClientError::localizedDescriptionKey(), QStringLiteral("The request timed out.")}});
                }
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
