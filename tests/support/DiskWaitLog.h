#pragma once

// The program's waits for the disk while one lives, each with the path of its file or folder and
// whether the main thread waited: for tests of who waits for the disk, and for what. Counts only
// in a test program that includes probes/DiskWaitCount.h once.
#include "probes/DiskWaitCounter.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QThread>

#include <mutex>
#include <utility>
#include <vector>

struct DiskWait {
    QString path;
    bool onTheMainThread = false;
};

class DiskWaitLog
{
public:
    DiskWaitLog()
    {
        take();
        diskWaitFileListener() = &record;
    }
    ~DiskWaitLog() { diskWaitFileListener() = nullptr; }
    DiskWaitLog(const DiskWaitLog&) = delete;
    DiskWaitLog& operator=(const DiskWaitLog&) = delete;

    // The waits since the last take, in the order they began.
    static std::vector<DiskWait> take()
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        return std::exchange(state().seen, {});
    }
    // How many waits were seen since the last take, leaving them for it.
    static size_t count()
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        return state().seen.size();
    }

    // Their paths, sorted.
    static QStringList pathsOf(const std::vector<DiskWait>& waits)
    {
        QStringList paths;
        for (const DiskWait& wait : waits)
            paths.append(wait.path);
        paths.sort();
        return paths;
    }
    // The paths the main thread waited for, sorted.
    static QStringList onTheMainThread(const std::vector<DiskWait>& waits)
    {
        QStringList paths;
        for (const DiskWait& wait : waits) {
            if (wait.onTheMainThread)
                paths.append(wait.path);
        }
        paths.sort();
        return paths;
    }

    // The same but for SQLite's own flushes of the store at `store`: its file, its log and journal,
    // and its folder's entries of them. The store's connection commits on the main thread, and
    // SQLite flushes there when it makes the store and when a commit starts its log again.
    static QStringList onTheMainThreadButTheStores(const std::vector<DiskWait>& waits, const QString& store)
    {
        const QString folder = store.left(store.lastIndexOf(u'/'));
        QStringList paths = onTheMainThread(waits);
        paths.removeIf([&](const QString& path) { return path.startsWith(store) || path == folder; });
        return paths;
    }

private:
    struct State {
        std::mutex mutex;
        std::vector<DiskWait> seen;
    };
    static State& state()
    {
        static State waits;
        return waits;
    }
    static void record(int fd)
    {
        const bool main = QThread::currentThread() == QCoreApplication::instance()->thread();
        const QString path = QString::fromStdString(pathOfDescriptor(fd));
        std::lock_guard<std::mutex> lock(state().mutex);
        state().seen.push_back({path, main});
    }
};
