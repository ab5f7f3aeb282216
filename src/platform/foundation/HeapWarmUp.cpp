#include "platform/foundation/HeapWarmUp.h"

#include "platform/foundation/HeapPolicy.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#if defined(__GLIBC__)
#include <sched.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUENVAR_FOREIGN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUENVAR_FOREIGN_HEAP 1
#endif
#endif

namespace {

constexpr std::uintptr_t pageSize = 4096;

struct Toucher {
    std::thread thread;
    bool started = false;
    ~Toucher()
    {
        if (thread.joinable())
            thread.join();
    }
};

Toucher& toucher()
{
    static Toucher t;
    return t;
}

// The free memory at the top of the C library's heap: a block taken there and given back marks
// where it starts, the program break where it ends.
HeapWarmUp::Range freeTop(std::size_t bytes)
{
#if defined(__GLIBC__) && !defined(QUENVAR_FOREIGN_HEAP)
    // Larger than what the heap keeps free when the program starts, so it comes from the top.
    void* probe = std::malloc(256 * 1024);
    if (probe == nullptr)
        return {};
    const auto begin = (reinterpret_cast<std::uintptr_t>(probe) + pageSize - 1) & ~(pageSize - 1);
    std::free(probe);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // A block from anywhere but just below the break (a tool's own allocator, a mapped block) is
    // not the heap's top.
    constexpr std::uintptr_t farthest = 256u << 20;
    if (begin >= end || end - begin > farthest)
        return {};
    return {begin, begin + std::min<std::uintptr_t>(bytes, end - begin)};
#else
    (void)bytes;
    return {};
#endif
}

} // namespace

HeapWarmUp::Range HeapWarmUp::start(std::size_t bytes)
{
    Toucher& t = toucher();
    if (t.started)
        return {};
    t.started = true;
    // The heap must not hand its top back to the system while the thread writes there.
    HeapPolicy::keepFreedHeapForReuse();
    const Range range = freeTop(bytes);
    if (range.isEmpty())
        return {};
    t.thread = std::thread([range] {
        for (std::uintptr_t page = range.begin; page < range.end; page += pageSize)
            __atomic_fetch_or(reinterpret_cast<unsigned char*>(page), 0, __ATOMIC_RELAXED);
    });
    return range;
}

void HeapWarmUp::wait()
{
    Toucher& t = toucher();
    if (t.thread.joinable())
        t.thread.join();
}

bool HeapWarmUp::pays()
{
#if defined(__GLIBC__)
    cpu_set_t usable;
    CPU_ZERO(&usable);
    return sched_getaffinity(0, sizeof usable, &usable) == 0 && CPU_COUNT(&usable) >= 3;
#else
    return false;
#endif
}
