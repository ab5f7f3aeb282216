#include "platform/foundation/BackgroundClose.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <pthread.h>
#include <unistd.h>

namespace BackgroundClose {

namespace {

// So many files waiting is a writer faster than the disk: it closes the next one itself rather
// than hold more descriptors open.
constexpr size_t kMostWaiting = 64;

struct Closing {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable closed;
    std::vector<int> waiting;
    size_t unclosed = 0;  // waiting, or taken by the thread and not yet closed
    bool started = false;
};

// Built once and never destroyed: the thread may still run while the program ends.
Closing* closing = nullptr;

void run(Closing* c)
{
    std::vector<int> taken;
    std::unique_lock<std::mutex> lock(c->mutex);
    for (;;) {
        c->wake.wait(lock, [c] { return !c->waiting.empty(); });
        taken.swap(c->waiting);
        lock.unlock();
        for (const int fd : taken)
            ::close(fd);
        lock.lock();
        c->unclosed -= taken.size();
        taken.clear();
        if (c->unclosed == 0)
            c->closed.notify_all();
    }
}

// A forked child has none of its parent's threads, and the state may have been copied while the
// thread held the lock: it starts afresh and closes its copies of what was waiting.
void afterFork()
{
    Closing* const old = closing;
    closing = new Closing;
    for (const int fd : old->waiting)
        ::close(fd);
}

Closing& state()
{
    static const bool made = [] {
        closing = new Closing;
        ::pthread_atfork(nullptr, nullptr, afterFork);
        return true;
    }();
    (void)made;
    return *closing;
}

} // namespace

void close(int fd)
{
    if (fd < 0)
        return;
    Closing& c = state();
    std::unique_lock<std::mutex> lock(c.mutex);
    if (c.waiting.size() >= kMostWaiting) {
        lock.unlock();
        ::close(fd);
        return;
    }
    if (!c.started) {
        try {
            std::thread(run, &c).detach();
        } catch (const std::system_error&) {
            lock.unlock();
            ::close(fd);
            return;
        }
        c.started = true;
    }
    const bool wasEmpty = c.waiting.empty();
    c.waiting.push_back(fd);
    ++c.unclosed;
    // A thread busy closing, or already woken, takes this one on its next round.
    if (wasEmpty)
        c.wake.notify_one();
}

void waitUntilClosed()
{
    Closing& c = state();
    std::unique_lock<std::mutex> lock(c.mutex);
    c.closed.wait(lock, [&c] { return c.unclosed == 0; });
}

} // namespace BackgroundClose
