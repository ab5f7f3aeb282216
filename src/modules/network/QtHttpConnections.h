#pragma once

#include "platform/foundation/HttpConnections.h"

#include <memory>

class HttpClientThread;
class QNetworkAccessManager;

// The app's requests on a Qt Network access manager of this transport's own that lives on the
// HTTP client's thread (HttpClientThread), which does nothing else: the replies' bytes are read
// there and handed to the main thread no faster than it takes them (QtReplyReader), so however
// long the main thread is busy, no answer piles up for it beyond the reader's window and the
// caller's bound.
class QtHttpConnections : public HttpConnections
{
public:
    explicit QtHttpConnections(const HttpHoldUps& holdUps = {});
    ~QtHttpConnections() override;

    HttpReply* send(const HttpRequest& request, QObject* owner) override;
    void setDiskCache(const QString& directory, qint64 maximumBytes) override;
    void setTransferTimeout(int milliseconds) override;
    void endConnections() override;

private:
    HttpClientThread& m_clientThread;
    // Lives on the client thread.
    QNetworkAccessManager* m_manager;
    // Deleted first: replies left behind then leave their readers to the manager.
    std::unique_ptr<QObject> m_lifeline;
    const HttpHoldUps m_holdUps;
    // Whether this transport holds the client thread: from its first call there to its end.
    bool m_usesThread = false;
};
