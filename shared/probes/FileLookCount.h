#pragma once

// Tells a listener of every look at a file by its name (`stat`) made on the program's main thread,
// by anything in the program: the app's own, SQLite's, Qt's. The program defines `stat` itself,
// so every library's call resolves to it before the C library's; each goes to the kernel as the C
// library's would. Include this in one source file of a program only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

using FileLookListener = void (*)(const char* path);
inline std::atomic<FileLookListener>& fileLookListener()
{
    static std::atomic<FileLookListener> listener{nullptr};
    return listener;
}

extern "C" {

int stat(const char* __restrict path, struct stat* __restrict status) __THROW
{
    if (const FileLookListener listener = fileLookListener().load(std::memory_order_relaxed)) {
        if (::gettid() == ::getpid())
            listener(path);
    }
    return ::fstatat(AT_FDCWD, path, status, 0);
}

} // extern "C"
