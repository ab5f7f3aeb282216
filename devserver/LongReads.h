#pragma once

#include "ApiReply.h"
#include "DevServerDatabase.h"

#include <QHash>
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
// other client. A full line still takes a read of a client that holds fewer places than another:
// the newest read of the client holding the most gives its place up (turned away), so that a
// few crowds filling the line never keep a newcomer out. A read whose client left before its
// turn is never made.
//
// What a read made is handed on from its reading thread, not posted back to the thread that
// answers the others: a read that takes long finds that thread asleep, and waking it for each
// answer cost it more than the request itself, more the longer the read.
class LongReads
{
public:
    struct Done
    {
        ApiReply reply;
        QByteArray body;  // written by read(), not by readWith(), nor for a reply written to its file
        QString fault;  // why a read failed (the reply is then the server-fault envelope), or empty
        bool dropped = false;  // its client left before its turn: nothing was read
        // Its place in a full line went to another client's read: nothing was read, and its
        // client is to be told the server is busy.
        bool turnedAway = false;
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
    // As stop().
    ~LongReads();
    LongReads(const LongReads&) = delete;
    LongReads& operator=(const LongReads&) = delete;

    // Queues `reply` for `client`, and hands what its reading made to `done` on the reading
    // thread (`done` touches only what is safe from there). False, and nothing queued, when the
    // client's share of the line is full, or the line is and no client holds more of it, or the
    // reads were stopped. A read turned away for it is handed to its `done` on this thread.
    bool read(const ApiReply& reply, const QString& client, Left left, std::function<void(const Done& done)> done);

    // Drops the reads still waiting, unmade and unhanded, refuses new ones, and waits for those
    // under way, whose `done` is still called: what `done` reaches must outlast this call.
    void stop();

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
    bool m_stopped = false;       // under m_lock
    // Last, so that it is done before the connections go.
    QThreadPool m_threads;
};
