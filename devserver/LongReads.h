#pragma once

#include "ApiReply.h"
#include "DevServerDatabase.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Long answers (ApiReply::readLater) read off the thread that answers everyone else: on a few
// threads of their own, each read over a connection of its own to the data folder's file, opened
// when first needed and kept for the next. The envelope is written there too: what comes back is
// the reply and the body it goes out with.
//
// The reads wait in a line of bounded length, where each client (an address) holds a bounded
// share and the clients take turns: a crowd of one client's reads waits behind one read of each
// other client. A read whose client left before its turn is never made.
class LongReads
{
public:
    struct Done
    {
        ApiReply reply;
        QByteArray body;  // written by read(), not by readWith(), nor for a reply written to its file
        QString fault;  // why a read failed (the reply is then the server-fault envelope), or empty
        bool dropped = false;  // its client left before its turn: nothing was read
    };

    struct Limits
    {
        int threads = 2;
        int waiting = 256;          // reads waiting, of every client
        int waitingPerClient = 16;  // reads waiting of one client
    };

    // Set once the read's client is gone.
    using Left = std::shared_ptr<const std::atomic<bool>>;

    explicit LongReads(const QString& dataFolder);
    LongReads(const QString& dataFolder, const Limits& limits);
    // Waits for the reads under way; what they make goes nowhere.
    ~LongReads();
    LongReads(const LongReads&) = delete;
    LongReads& operator=(const LongReads&) = delete;

    // Queues `reply` for `client`, and hands what its reading made to `done` on `receiver`'s
    // thread, unless the receiver is gone by then. False, and nothing queued, when the line or
    // the client's share of it is full.
    bool read(const ApiReply& reply, const QString& client, Left left, QObject* receiver,
              std::function<void(const Done& done)> done);

    // Reads waiting for their turn now.
    int waitingNow();

    // Reads `reply` over `database` on the calling thread, its body left to the caller.
    static Done readWith(const ApiReply& reply, DevServerDatabase& database);

private:
    struct Job;

    // Takes the next client's oldest read and makes it.
    void runNext();
    // A connection no read holds, opened when there is none; null when the file cannot be opened
    // (`error` says why).
    std::unique_ptr<DevServerDatabase> takeConnection(QString* error);
    void giveBack(std::unique_ptr<DevServerDatabase> connection);

    const QString m_folder;
    const Limits m_limits;
    std::mutex m_lock;
    std::vector<std::unique_ptr<DevServerDatabase>> m_idle;  // under m_lock
    QHash<QString, std::deque<std::shared_ptr<Job>>> m_waiting;  // by client, under m_lock
    std::deque<QString> m_turns;  // the clients with reads waiting, next first; under m_lock
    int m_waitingCount = 0;       // under m_lock
    // Last, so that it is done before the connections go.
    QThreadPool m_threads;
};
