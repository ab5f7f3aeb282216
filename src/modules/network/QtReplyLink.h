#pragma once

#include <QMutex>

#include <memory>

class QNetworkReply;
class QtHttpReply;

// Joins a network reply on a QtNetworkThread to the caller's QtHttpReply: relays what the network
// reply says, in its order, to the caller's thread, until the caller lets go of it.
class QtReplyLink
{
public:
    explicit QtReplyLink(QtHttpReply* reply) : m_reply(reply) {}

    // The caller's thread: nothing told after this reaches the reply.
    void cut();

    // The network thread: relays `network`'s head, bytes, progress and end; deletes it once it
    // has ended.
    static void follow(const std::shared_ptr<QtReplyLink>& link, QNetworkReply* network);
    // The network thread: aborts the request unless it has ended.
    void abortRequest();

private:
    // The network thread: runs `change` with the reply on the reply's thread, unless cut by then.
    template <typename Change>
    void tell(Change&& change);

    QMutex m_mutex;
    QtHttpReply* m_reply;
    // The network thread's alone.
    QNetworkReply* m_network = nullptr;
};
