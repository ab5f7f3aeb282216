#pragma once

#include "platform/foundation/HttpConnections.h"

#include <QThread>

#include <functional>
#include <memory>

class QNetworkAccessManager;

// The app's requests on a Qt Network access manager that lives on a thread of its own, the HTTP
// client's, which does nothing else: the replies' bytes are read there and handed to the main
// thread no faster than it takes them (QtReplyReader), so however long the main thread is busy,
// no answer piles up for it beyond the reader's window and the caller's bound.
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
    // Runs `call` on the client thread, started if need be, and waits for it.
    void runOnClientThread(const std::function<void()>& call);
    // Runs `call` on the client thread, started if need be, without waiting: the thread's calls
    // and requests run in the order they were made, so every request sent after it finds it done.
    void postToClientThread(const std::function<void()>& call);

    QThread m_thread;
    // Lives on m_thread.
    QNetworkAccessManager* m_manager;
    // Deleted first: replies left behind then leave their readers to the manager.
    std::unique_ptr<QObject> m_lifeline;
    const HttpHoldUps m_holdUps;
};
