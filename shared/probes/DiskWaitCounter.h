#pragma once

// The calls that waited for the disk and the time spent in them, kept by the definitions in
// DiskWaitCount.h: any source file of a program that includes that one once may read them.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
//
// As Linux does, a failed wait for a file drops what it was to write: the file's pages are marked
// clean, so a later wait for the same file succeeds without writing them. Such a file is lost on
// the disk (lostOnTheDisk()) until its name holds another file; a power cut would take it back.
// Reads fail only while a readsOf() lives, for the files it names.
class FailingDisk
{
public:
    // A file by its device, inode and change time (a reused inode has a later one).
    struct FileOnTheDisk {
        dev_t device = 0;
        ino_t inode = 0;
        long long changedSeconds = 0;
        long long changedNanoseconds = 0;
        bool operator==(const FileOnTheDisk& other) const
        {
            return device == other.device && inode == other.inode && changedSeconds == other.changedSeconds &&
                   changedNanoseconds == other.changedNanoseconds;
        }
        static FileOnTheDisk of(const struct stat& status)
        {
            return {status.st_dev, status.st_ino, (long long)status.st_ctim.tv_sec, (long long)status.st_ctim.tv_nsec};
        }
    };
    struct State {
        std::atomic<int> waitError{0};
        char sparedPathPart[256] = {};  // waits for files whose path holds it still work
        char onlyPathPart[256] = {};    // when set, only waits for files whose path holds it fail
        std::atomic<int> writeError{0};
        char writePathPart[256] = {};
        std::mutex lostMutex;
        std::vector<FileOnTheDisk> lost;  // the files a failed wait was for
        std::atomic<int> openError{0};
        char openPathPart[256] = {};
        std::atomic<int> refusedOpens{0};
        std::atomic<int> readError{0};
        char readPathPart[256] = {};
        std::atomic<int> readsToFail{0};  // how many reads are left to fail; below 0: every one
        std::atomic<int> failedReads{0};
        std::atomic<int> opensToRefuse{-1};  // how many more opens fail; -1: all of them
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
    // Every open of a path holding `pathPart` fails with `error`: EMFILE or ENFILE, as when the
    // process's or the system's descriptors are all taken, or EIO, as a failing disk. With
    // `times`, only that many of them fail, the first ones.
    static FailingDisk opensOf(const char* pathPart, int error, int times = -1)
    {
        FailingDisk disk(0, nullptr, nullptr, 0);
        std::strncpy(state().openPathPart, pathPart, sizeof state().openPathPart - 1);
        state().refusedOpens.store(0);
        state().opensToRefuse.store(times);
        state().openError.store(error, std::memory_order_release);
        return disk;
    }
    // The reads of a file whose path holds `pathPart` fail with `error` (EIO): the first `count`
    // of them, or every one for a count below 0.
    static FailingDisk readsOf(const char* pathPart, int error, int count = -1)
    {
        FailingDisk disk(0, nullptr, nullptr, 0);
        std::strncpy(state().readPathPart, pathPart, sizeof state().readPathPart - 1);
        state().failedReads.store(0);
        state().readsToFail.store(count);
        state().readError.store(error, std::memory_order_release);
        return disk;
    }
    // How many reads failed so since the last readsOf().
    static int failedReads() { return state().failedReads.load(); }
    // How many opens failed so since the last opensOf().
    static int refusedOpens() { return state().refusedOpens.load(); }
    // Only the waits for the files whose path holds `pathPart` fail.
    static FailingDisk waitsFor(const char* pathPart, int error) { return FailingDisk(error, nullptr, nullptr, 0, pathPart); }

    // Whether the file named `path` is one a failed wait dropped the bytes of (since the last
    // FailingDisk began): the disk may not hold what reading it gives.
    static bool lostOnTheDisk(const std::string& path)
    {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0)
            return false;
        std::lock_guard<std::mutex> lock(state().lostMutex);
        const std::vector<FileOnTheDisk>& lost = state().lost;
        return std::find(lost.begin(), lost.end(), FileOnTheDisk::of(status)) != lost.end();
    }
    // Called by the failing wait for a regular file.
    static void dropped(int fd)
    {
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
            return;
        std::lock_guard<std::mutex> lock(state().lostMutex);
        state().lost.push_back(FileOnTheDisk::of(status));
    }
    // Every write to a file whose path holds `pathPart` fails with `error`, and so does every
    // rename or link that would give a file such a path.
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
        state().openError.store(0, std::memory_order_release);
        state().readError.store(0, std::memory_order_release);
        state().onlyPathPart[0] = '\0';
    }

private:
    FailingDisk(int waitError, const char* sparedPathPart, const char* writePathPart, int writeError,
                const char* onlyPathPart = "")
        : m_active(true)
    {
        {
            std::lock_guard<std::mutex> lock(state().lostMutex);
            state().lost.clear();
        }
        std::strncpy(state().onlyPathPart, onlyPathPart, sizeof state().onlyPathPart - 1);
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
