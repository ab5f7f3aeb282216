#pragma once

// Counts the calls that wait for the disk (fdatasync, fsync, syncfs) made by anything in the
// program: the app's own files, SQLite's and Qt's. The program defines these functions itself,
// so every library's call resolves to them before the C library's; each counts and goes to the
// kernel as the C library's would. Include this in one source file of a program only; the
// others read the count through DiskWaitCounter.h.
#include <sys/syscall.h>
#include <unistd.h>

#include "probes/DiskWaitCounter.h"

#include <time.h>

namespace {

// Counts a call and the time it took.
template <typename Call>
int countedDiskWait(const char* name, int fd, Call call)
{
    diskWaits().fetch_add(1, std::memory_order_relaxed);
    if (const DiskWaitListener listener = diskWaitListener().load(std::memory_order_relaxed))
        listener(name);
    if (const DiskWaitFileListener listener = diskWaitFileListener().load(std::memory_order_relaxed))
        listener(fd);
    timespec start {};
    timespec end {};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    const int result = call();
    ::clock_gettime(CLOCK_MONOTONIC, &end);
    diskWaitNanoseconds().fetch_add((end.tv_sec - start.tv_sec) * 1000000000LL + (end.tv_nsec - start.tv_nsec),
                                    std::memory_order_relaxed);
    return result;
}

} // namespace

extern "C" {

int fdatasync(int fd)
{
    return countedDiskWait("fdatasync", fd, [fd] { return int(::syscall(SYS_fdatasync, fd)); });
}

int fsync(int fd)
{
    return countedDiskWait("fsync", fd, [fd] { return int(::syscall(SYS_fsync, fd)); });
}

int syncfs(int fd) __THROW
{
    return countedDiskWait("syncfs", fd, [fd] { return int(::syscall(SYS_syncfs, fd)); });
}

} // extern "C"
