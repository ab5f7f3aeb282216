#pragma once

#include "ApiReply.h"
#include "DevServerDatabase.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Long answers (ApiReply::readLater) read off the thread that answers everyone else: on a few
// threads of their own, each read over a connection of its own to the data folder's file, opened
// when first needed and kept for the next. The envelope is written there too: what comes back is
// the reply and the body it goes out with.
class LongReads
{
public:
    struct Done
    {
        ApiReply reply;
        QByteArray body;  // written by read(), not by readWith()
        QString fault;  // why a read failed (the reply is then the server-fault envelope), or empty
    };

    explicit LongReads(const QString& dataFolder, int threads = 2);
    // Waits for the reads under way; what they make goes nowhere.
    ~LongReads();
    LongReads(const LongReads&) = delete;
    LongReads& operator=(const LongReads&) = delete;

    // Reads `reply` and hands what it made to `done` on `receiver`'s thread, unless the receiver
    // is gone by then.
    void read(const ApiReply& reply, QObject* receiver, std::function<void(const Done& done)> done);

    // Reads `reply` over `database` on the calling thread, its body left to the caller.
    static Done readWith(const ApiReply& reply, DevServerDatabase& database);

private:
    // A connection no read holds, opened when there is none; null when the file cannot be opened
    // (`error` says why).
    std::unique_ptr<DevServerDatabase> takeConnection(QString* error);
    void giveBack(std::unique_ptr<DevServerDatabase> connection);

    const QString m_folder;
    std::mutex m_lock;
    std::vector<std::unique_ptr<DevServerDatabase>> m_idle;  // under m_lock
    // Last, so that it is done before the connections go.
    QThreadPool m_threads;
};
