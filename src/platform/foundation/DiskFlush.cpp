#include "platform/foundation/DiskFlush.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/MainQueue.h"

#include <QFile>
#include <QSet>
#include <QThreadPool>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

namespace DiskFlush {

namespace {

// The flush thread: one, kept for the program's life, so flushes keep their order.
QThreadPool* flushThread()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        p->setObjectName(QStringLiteral("quenvar.diskflush"));
        return p;
    }();
    return pool;
}

// The flushes asked for and not yet run. finish() waits for none to be left; it leaves the thread
// be, where the pool's own wait would also end and join it (a quit after a flush waited for the
// thread's end, its stack released and every processor's page tables flushed with it).
struct Pending {
    std::mutex mutex;
    std::condition_variable none;
    int count = 0;
};

Pending& pending()
{
    static auto* flushes = new Pending;
    return *flushes;
}

bool keep(const QString& path, int flags, int (*sync)(int))
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return errno == ENOENT;
    const bool kept = sync(fd) == 0;
    const int code = errno;
    // What a failed flush of a file dropped is not on the disk, whatever a later flush of it says.
    if (!(flags & O_DIRECTORY))
        AtomicFile::noteFlush(name, fd, kept);
    ::close(fd);
    errno = code;
    return kept;
}

} // namespace

bool keepFile(const QString& path)
{
    return keep(path, 0, ::fdatasync);
}

bool keepFolder(const QString& path)
{
    return keep(path, O_DIRECTORY, ::fsync);
}

bool now(const Files& what)
{
    bool kept = true;
    QSet<QString> seen;
    for (const QString& file : what.files) {
        if (!seen.contains(file)) {
            seen.insert(file);
            kept = keepFile(file) && kept;
        }
    }
    // The entries after the bytes they name.
    for (const QString& folder : what.folders) {
        if (!seen.contains(folder)) {
            seen.insert(folder);
            kept = keepFolder(folder) && kept;
        }
    }
    return kept;
}

void later(std::function<bool()> work, std::function<void(bool kept)> done)
{
    {
        const std::lock_guard<std::mutex> lock(pending().mutex);
        ++pending().count;
    }
    flushThread()->start([work = std::move(work), done = std::move(done)]() mutable {
        {
            // What the flush holds goes with it, before finish() can return.
            const std::function<bool()> flush = std::move(work);
            const std::function<void(bool)> answer = std::move(done);
            const bool kept = flush();
            if (answer)
                MainQueue::post([answer, kept] { answer(kept); });
        }
        const std::lock_guard<std::mutex> lock(pending().mutex);
        if (--pending().count == 0)
            pending().none.notify_all();
    });
}

void later(const Files& what, std::function<void(bool kept)> done)
{
    later([what] { return now(what); }, std::move(done));
}

void finish()
{
    std::unique_lock<std::mutex> lock(pending().mutex);
    pending().none.wait(lock, [] { return pending().count == 0; });
}

} // namespace DiskFlush
