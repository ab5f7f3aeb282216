#pragma once

#include <QString>

#include <functional>

// The main store's commits that do not wait for the disk, kept on it by the flush thread
// (DiskFlush): the store's log is written at once, so a kill of the app loses none of them, and
// only a power cut could take back those not yet flushed. The main thread commits and goes on;
// what must not happen before they are kept (an upload leaving with what they hold) waits for
// the answer. Each flush goes through a connection SQLite opens for it, on its own descriptors
// (SqliteDatabase::keepCommitted): one of ours on the store, once closed, would drop the locks
// SQLite holds on it, and another program opening and closing the store would delete its log.
class StoreDurability
{
public:
    // `kept(true)` on the main thread once every commit made to the open store so far is on the
    // disk: one wait for its log, and one for its folder's entry of it, which SQLite adds at the
    // first wait of a connection for a log it opened.
    // False when a flush failed: those commits may be lost in a power cut. While no descriptor
    // can be had to flush with, nothing is flushed, nor lost: the flush is made again after a
    // pause until it can be, and the answer waits for it.
    static void afterCommitsKept(std::function<void(bool kept)> kept);
    // The same, waiting here: for the end of the program.
    static bool keepCommitsNow();
    // The store's log, empty at a start after a quit, is started without a wait at the first
    // write of the run, and its header and its folder's entry are kept on the disk by the flush
    // thread: that write would wait for them. A run that writes nothing leaves it empty, as the
    // quit left it (StoreLogCheckpoint::atEnd), and the next start has no log to check.
    static void startTheLog();
    // A store made anew at `database`, its log started, written without waiting for the disk:
    // its file, its log and their folder's entries are kept by the flush thread, ahead of any
    // commit kept after it.
    static void keepNewStore(const QString& database);
};
