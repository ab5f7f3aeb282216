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
