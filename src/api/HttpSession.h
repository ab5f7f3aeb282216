#pragma once

#include "api/ClientError.h"
#include "api/JsonReplyReader.h"
#include "api/RequestTask.h"
#include "platform/foundation/HttpRequest.h"

#include <QObject>

#include <functional>
#include <memory>

class HttpTransport;

// One HTTP session: a transport, optionally with a disk cache, that runs requests on
// the main thread and hands their replies, read by the JSON reader, to callbacks that run on the
// main thread as new tasks. Requests may be started from any thread.
class HttpSession : public QObject
{
    Q_OBJECT
public:
    using AcceptedHandler = std::function<void(const JsonReplyReader::Reply&)>;
    using FailureHandler = std::function<void(const ClientError&)>;

    explicit HttpSession(QObject* parent = nullptr);
    ~HttpSession() override;

    // A disk cache of `maximumBytes` in `directory`; an empty directory removes the cache.
    void setDiskCache(const QString& directory, qint64 maximumBytes);

    // The request goes out from the main thread.
    std::shared_ptr<RequestTask> send(HttpRequest request, AcceptedHandler onAccepted, FailureHandler onFailure);

    // The time-out of every request, 15 s unless a test shortens it.
    static int timeoutMilliseconds();
    static void setTimeoutMilliseconds(int milliseconds);
    static constexpr int defaultTimeoutMilliseconds = 15000;

    // Every answer is bounded: past its bytes or its deadline (from the moment it was sent,
    // however slowly its bytes come) the request fails as a lost connection does, with the
    // network domain's code TimeoutError or, for the size, UnknownNetworkError. Tests lower them.
    static qint64 maximumReplyBytes();
    static int deadlineMilliseconds();
    static void setBounds(qint64 maximumReplyBytes, int deadlineMilliseconds);
    static constexpr qint64 defaultMaximumReplyBytes = 16 * 1024 * 1024;
    static constexpr int defaultDeadlineMilliseconds = 60000;

private:
    void startOnMainThread(const std::shared_ptr<RequestTask>& task, const HttpRequest& request,
                           AcceptedHandler onAccepted, FailureHandler onFailure);

    HttpTransport* m_transport;
};
