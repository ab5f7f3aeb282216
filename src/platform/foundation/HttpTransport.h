#pragma once

#include "platform/foundation/HttpHoldUps.h"

#include <QObject>
#include <QString>

#include <memory>

class HttpConnections;
class HttpReply;
class NetworkModule;
struct HttpRequest;

// Sends HTTP requests for the app. The network library behind it is loaded at the first request
// (the network module), so a launch sends nothing before its first window and loads none of it.
// Without the module every request fails a moment later with UnknownNetworkError, saying why.
// Redirects are followed within http and https, never from https to http, for a few hops. Main
// thread only.
class HttpTransport : public QObject
{
    Q_OBJECT
public:
    // Sends with `module`'s connections (not owned), the installed module's when null.
    explicit HttpTransport(QObject* parent = nullptr, const NetworkModule* module = nullptr);
    ~HttpTransport() override;

    // The reply is a child of this transport.
    HttpReply* send(const HttpRequest& request);

    // Kept until the first request when nothing was sent yet; an empty folder removes the cache.
    void setDiskCache(const QString& directory, qint64 maximumBytes);
    // For requests that set no time-out of their own; 0 is none.
    void setTransferTimeout(int milliseconds);
    // Asks the connection threads, if any were started, to end; waits for none of them.
    void endConnections();
    // Tests only, before the first request.
    void setHoldUps(const HttpHoldUps& holdUps) { m_holdUps = holdUps; }

private:
    HttpConnections* connections();

    const NetworkModule* m_module;
    std::unique_ptr<HttpConnections> m_connections;
    QString m_cacheDirectory;
    qint64 m_cacheBytes = 0;
    int m_timeoutMilliseconds = 0;
    bool m_cacheSet = false;
    bool m_timeoutSet = false;
    HttpHoldUps m_holdUps;
};
