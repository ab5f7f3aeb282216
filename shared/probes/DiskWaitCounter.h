#pragma once

// The calls that waited for the disk and the time spent in them, kept by the definitions in
// DiskWaitCount.h: any source file of a program that includes that one once may read them.
#include <atomic>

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
