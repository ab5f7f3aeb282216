#pragma once

// The count of calls that waited for the disk, kept by the definitions in DiskWaitCount.h: any
// source file of a program that includes that one once may read it.
#include <atomic>

inline std::atomic<long long>& diskWaits()
{
    static std::atomic<long long> count{0};
    return count;
}
