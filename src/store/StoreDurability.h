#pragma once

#include <functional>

// The main store's commits that do not wait for the disk, kept on it by the flush thread
// (DiskFlush): the store's log is written at once, so a kill of the app loses none of them, and
// only a power cut could take back those not yet flushed. The main thread commits and goes on;
// what must not happen before they are kept (an upload leaving with what they hold) waits for
// the answer.
class StoreDurability
{
public:
    // `kept(true)` on the main thread once every commit made to the open store so far is on the
    // disk: one wait for its log, and one for its folder the first time that log file is kept.
    // False when a flush failed: those commits may be lost in a power cut. While no descriptor
    // can be had to flush with, nothing is flushed, nor lost: the flush is made again after a
    // pause until it can be, and the answer waits for it.
    static void afterCommitsKept(std::function<void(bool kept)> kept);
    // The same, waiting here: for the end of the program.
    static bool keepCommitsNow();
    // The store's log, new at each start, is started now without a wait, and its header and its
    // folder's entry are kept on the disk by the flush thread: the first commit into it would
    // wait for them. Before the first weighing.
    static void startTheLog();
    // A store made anew at `database`, its log started, written without waiting for the disk:
    // its file, its log and their folder's entries are kept by the flush thread, ahead of any
    // commit kept after it.
    static void keepNewStore(const QString& database);
};
