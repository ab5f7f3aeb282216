#pragma once

#include "platform/foundation/HttpHoldUps.h"

#include <QObject>
#include <QString>
#include <QtPlugin>

class HttpReply;
struct HttpRequest;

// What sends requests for an HttpTransport: the network library's connections, disk cache and
// threads. It lives in the network module, loaded at the first request, so the library and what it
// brings stay out of start-up.
class HttpConnections
{
public:
    virtual ~HttpConnections() = default;
    // The reply is a child of `owner`.
    virtual HttpReply* send(const HttpRequest& request, QObject* owner) = 0;
    // An empty folder removes the cache.
    virtual void setDiskCache(const QString& directory, qint64 maximumBytes) = 0;
    virtual void setTransferTimeout(int milliseconds) = 0;
    // Asks the connection threads to end once they have run what was queued to them, and waits
    // for none of it; a later request starts them again.
    virtual void endConnections() = 0;
};

// The network module's entry: makes the connections of one transport.
class HttpConnectionsMaker
{
public:
    virtual ~HttpConnectionsMaker() = default;
    virtual HttpConnections* createConnections(const HttpHoldUps& holdUps) = 0;
    // Sets up, on the calling thread, what the network library sets up once per process at its
    // first use, so that the connections made next find it done.
    virtual void prepareProcess() = 0;
};

#define QuenvarHttpConnectionsMaker_iid "org.quenvar.HttpConnectionsMaker/4"
Q_DECLARE_INTERFACE(HttpConnectionsMaker, QuenvarHttpConnectionsMaker_iid)
