#pragma once

// The calls that waited for the disk and the time spent in them, kept by the definitions in
// DiskWaitCount.h: any source file of a program that includes that one once may read them.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

inline std::atomic<long long>& diskWaits()
{
    static std::atomic<long long> count{0};
    return count;
}

// Nanoseconds, on every thread together.
inline std::atomic<long long>& diskWaitNanoseconds()
{
    static std::atomic<long long> spent{0};
    return spent;
}

// When set, called with the call's name ("fdatasync", "fsync" or "syncfs") as each wait begins,
// on the waiting thread: for tests that look at which waits came and in what order.
using DiskWaitListener = void (*)(const char* call);
inline std::atomic<DiskWaitListener>& diskWaitListener()
{
    static std::atomic<DiskWaitListener> listener{nullptr};
    return listener;
}

// When set, called with the descriptor each wait is for, as each wait begins, on the waiting
// thread: for benchmarks that tell whose file waited.
using DiskWaitFileListener = void (*)(int fd);
inline std::atomic<DiskWaitFileListener>& diskWaitFileListener()
{
    static std::atomic<DiskWaitFileListener> listener{nullptr};
    return listener;
}

// The path of the file or folder a descriptor is open on, as a listener above is given it; empty
// when it cannot be told.
inline std::string pathOfDescriptor(int fd)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    return length > 0 ? std::string(target, size_t(length)) : std::string();
}

// A disk that fails, for tests of what the program does then: while one lives, the waits for the
// disk fail with its error, or the writes to the files whose path holds a text do, as a full or
// failing disk makes them fail. The calls still reach DiskWaitCount.h's definitions in a program
// that includes it; elsewhere nothing fails.
class FailingDisk
{
public:
    struct State {
        std::atomic<int> waitError{0};
        char sparedPathPart[256] = {};  // waits for files whose path holds it still work
        std::atomic<int> writeError{0};
        char writePathPart[256] = {};
    };
    static State& state()
    {
        static State failing;
        return failing;
    }

    // Every fdatasync, fsync and syncfs fails with `error` (EIO, ENOSPC).
    static FailingDisk waits(int error) { return FailingDisk(error, nullptr, nullptr, 0); }
    // The same but for the waits for a file whose path holds `pathPart`.
    static FailingDisk waitsBut(const char* pathPart, int error) { return FailingDisk(error, pathPart, nullptr, 0); }
    // Every write to a file whose path holds `pathPart` fails with `error`.
    static FailingDisk writesTo(const char* pathPart, int error) { return FailingDisk(0, nullptr, pathPart, error); }

    FailingDisk(FailingDisk&& other) noexcept : m_active(other.m_active) { other.m_active = false; }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;
    ~FailingDisk() { heal(); }

    // The disk works again, before the end of the scope.
    void heal()
    {
        if (!m_active)
            return;
        m_active = false;
        state().waitError.store(0, std::memory_order_release);
        state().writeError.store(0, std::memory_order_release);
    }

private:
    FailingDisk(int waitError, const char* sparedPathPart, const char* writePathPart, int writeError) : m_active(true)
    {
        if (writePathPart) {
            std::strncpy(state().writePathPart, writePathPart, sizeof state().writePathPart - 1);
            state().writeError.store(writeError, std::memory_order_release);
        }
        if (waitError) {
            std::strncpy(state().sparedPathPart, sparedPathPart ? sparedPathPart : "",
                         sizeof state().sparedPathPart - 1);
            state().waitError.store(waitError, std::memory_order_release);
        }
    }

    bool m_active;
};
