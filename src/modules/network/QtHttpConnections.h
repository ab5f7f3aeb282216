#pragma once

#include "platform/foundation/HttpConnections.h"

#include <memory>

class QtNetworkThread;

// The app's requests on a Qt Network access manager that lives on a thread of its own: the
// caller's thread hands each request over and is told of its answer (QtHttpReply).
class QtHttpConnections : public HttpConnections
{
public:
    QtHttpConnections();
    ~QtHttpConnections() override;

    HttpReply* send(const HttpRequest& request, QObject* owner) override;
    void setDiskCache(const QString& directory, qint64 maximumBytes) override;
    void setTransferTimeout(int milliseconds) override;
    void endConnections() override;

private:
    std::shared_ptr<QtNetworkThread> m_thread;
    // For requests that set none of their own.
    int m_timeoutMilliseconds = 0;
};
