#pragma once

#include <QString>

#include <functional>

// The main store's commits are kept on the disk by SQLite, off the main thread. The store's
// connection commits into its write-ahead log with synchronous=NORMAL, which waits for no disk:
// a kill of the app loses none of them, and only a power cut could take back those not yet
// kept. The main thread commits and goes on; what must not happen before they are kept (an
// upload leaving with what they hold) waits for the answer. The keeping is a checkpoint SQLite
// makes on a connection of its own on the flush thread (DiskFlush): SQLite flushes its log,
// copies it back into the file and flushes the file, all through its own files.
class StoreDurability
{
public:
    // `kept(true)` on the main thread once every commit made to the open store so far is on the
    // disk. False when SQLite's checkpoint failed: those commits may be lost in a power cut.
    // While it cannot copy every frame now (another connection reading an older state, or
    // copying itself) or no descriptor can be had, nothing is lost: the checkpoint is asked
    // again after a pause until it can be made, and the answer waits for it.
    static void afterCommitsKept(std::function<void(bool kept)> kept);
    // The same, waiting here, once; true without an open store: for the end of the program.
    static bool keepCommitsNow();
    // Closes the flush thread's connection to the store at `path`: every close of the app's own
    // connection to it does it first, so that the store's own close is the last, which SQLite
    // makes copy the log back and remove it.
    static void release(const QString& path);
};
