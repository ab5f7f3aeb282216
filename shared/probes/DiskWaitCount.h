#pragma once

// Counts the calls that wait for the disk (fdatasync, fsync, syncfs, sync_file_range) made by
// anything in the program: the app's own files, SQLite's and Qt's. The program defines these
// functions itself, so every library's call resolves to them before the C library's; each counts
// and goes to the kernel as the C library's would, or fails as a FailingDisk says. Writes,
// reads, opens, renames and links pass through here too, so that a FailingDisk can make them fail. Include this
// in one source file of a program only; the others read the count through DiskWaitCounter.h.
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include "probes/DiskWaitCounter.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <time.h>

namespace {

// Whether the descriptor's file (or folder) has a path holding `part`.
bool pathHolds(int fd, const char* part)
{
    return pathOfDescriptor(fd).find(part) != std::string::npos;
}

// Whether a wait for the descriptor fails now, with errno set when it does.
bool waitFails(int fd)
{
    const int error = FailingDisk::state().waitError.load(std::memory_order_acquire);
    if (error == 0)
        return false;
    const char* spared = FailingDisk::state().sparedPathPart;
    if (*spared && pathHolds(fd, spared))
        return false;
    const char* only = FailingDisk::state().onlyPathPart;
    if (*only && !pathHolds(fd, only))
        return false;
    FailingDisk::dropped(fd);
    errno = error;
    return true;
}

// Counts a call and the time it took.
template <typename Call>
int countedDiskWait(const char* name, int fd, Call call)
{
    diskWaits().fetch_add(1, std::memory_order_relaxed);
    if (const DiskWaitListener listener = diskWaitListener().load(std::memory_order_relaxed))
        listener(name);
    if (const DiskWaitFileListener listener = diskWaitFileListener().load(std::memory_order_relaxed))
        listener(fd);
    if (waitFails(fd))
        return -1;
    timespec start {};
    timespec end {};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    const int result = call();
    ::clock_gettime(CLOCK_MONOTONIC, &end);
    diskWaitNanoseconds().fetch_add((end.tv_sec - start.tv_sec) * 1000000000LL + (end.tv_nsec - start.tv_nsec),
                                    std::memory_order_relaxed);
    return result;
}

// Whether a write to the descriptor fails now, with errno set when it does.
bool writeFails(int fd)
{
    const int error = FailingDisk::state().writeError.load(std::memory_order_acquire);
    if (error == 0 || !pathHolds(fd, FailingDisk::state().writePathPart))
        return false;
    errno = error;
    return true;
}

// Whether giving a file the name `path` (a rename or a link that makes it) fails now, as a write
// to it would: a file written unnamed and then linked in (QSaveFile's) is written under no name.
bool namingFails(const char* path)
{
    const int error = FailingDisk::state().writeError.load(std::memory_order_acquire);
    if (error == 0 || !path || !std::strstr(path, FailingDisk::state().writePathPart))
        return false;
    errno = error;
    return true;
}

// Whether an open of `path` fails now, with errno set when it does.
bool openFails(const char* path)
{
    const int error = FailingDisk::state().openError.load(std::memory_order_acquire);
    if (error == 0 || path == nullptr || std::strstr(path, FailingDisk::state().openPathPart) == nullptr)
        return false;
    std::atomic<int>& left = FailingDisk::state().opensToRefuse;
    for (int now = left.load(); now >= 0; now = left.load()) {
        if (now == 0)
            return false;
        if (left.compare_exchange_weak(now, now - 1))
            break;
    }
    FailingDisk::state().refusedOpens.fetch_add(1);
    errno = error;
    return true;
}

// Whether a read from the descriptor fails now, with errno set when it does.
bool readFails(int fd)
{
    const int error = FailingDisk::state().readError.load(std::memory_order_acquire);
    if (error == 0 || !pathHolds(fd, FailingDisk::state().readPathPart))
        return false;
    std::atomic<int>& left = FailingDisk::state().readsToFail;
    int now = left.load();
    while (now >= 0) {
        if (now == 0)
            return false;
        if (left.compare_exchange_weak(now, now - 1))
            break;
    }
    FailingDisk::state().failedReads.fetch_add(1);
    errno = error;
    return true;
}

int openAt(int folder, const char* path, int flags, va_list more)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        mode = mode_t(va_arg(more, int));
    if (openFails(path))
        return -1;
    return int(::syscall(SYS_openat, folder, path, flags, mode));
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list more;
    va_start(more, flags);
    const int fd = openAt(AT_FDCWD, path, flags, more);
    va_end(more);
    return fd;
}

int open64(const char* path, int flags, ...)
{
    va_list more;
    va_start(more, flags);
    const int fd = openAt(AT_FDCWD, path, flags, more);
    va_end(more);
    return fd;
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list more;
    va_start(more, flags);
    const int fd = openAt(folder, path, flags, more);
    va_end(more);
    return fd;
}

int openat64(int folder, const char* path, int flags, ...)
{
    va_list more;
    va_start(more, flags);
    const int fd = openAt(folder, path, flags, more);
    va_end(more);
    return fd;
}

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

int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags)
{
    return countedDiskWait("sync_file_range", fd,
                           [=] { return int(::syscall(SYS_sync_file_range, fd, offset, count, flags)); });
}

ssize_t read(int fd, void* data, size_t size)
{
    if (readFails(fd))
        return -1;
    return ::syscall(SYS_read, fd, data, size);
}

ssize_t pread64(int fd, void* data, size_t size, off64_t offset)
{
    if (readFails(fd))
        return -1;
    return ::syscall(SYS_pread64, fd, data, size, offset);
}

ssize_t pread(int fd, void* data, size_t size, off_t offset)
{
    return pread64(fd, data, size, offset);
}

ssize_t write(int fd, const void* data, size_t size)
{
    if (writeFails(fd))
        return -1;
    return ::syscall(SYS_write, fd, data, size);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset)
{
    if (writeFails(fd))
        return -1;
    return ::syscall(SYS_pwrite64, fd, data, size, offset);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    return pwrite64(fd, data, size, offset);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) __THROW
{
    if (namingFails(to))
        return -1;
    return int(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) __THROW
{
    return renameat2(fromFolder, from, toFolder, to, 0);
}

int rename(const char* from, const char* to) __THROW
{
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) __THROW
{
    if (namingFails(to))
        return -1;
    return int(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

} // extern "C"
