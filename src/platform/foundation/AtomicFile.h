#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Replaces a file's bytes all at once: a reader, or the next launch after a kill or a power
// loss, finds either the old bytes or the new ones, never a mix. The new file is readable and
// writable by its owner only. The old file is held open across the rename and closed on
// BackgroundClose's thread: giving its blocks back may wait for the disk, and the writer need not.
namespace AtomicFile {

// Writes the bytes through QSaveFile: into a new file beside `path`, flushed to the disk before
// it is renamed over `path` (a failed flush fails the write, where QSaveFile would forget it),
// then the folder flushed, so the new name survives a power loss too. The folder must exist. On
// failure `error`, when given, says why, and `path` is untouched, except when only the folder's
// flush failed: `path` then holds the new bytes, which a power loss may take back.
// Within a DurableLater on the same thread nothing is flushed: the DurableLater does it; within
// a NoDiskWait nothing is flushed at all. Those scopes, and KeptOffThisThread, still write a new
// file of their own and rename it before its flush: their writers are to move to
// writeOffThisThread().
bool write(const QString& path, const char* data, qsizetype size, QString* error = nullptr);

// As write(), but a file private to its owner that already holds exactly these bytes is left as
// it is (only flushed as write() would flush it, which costs nothing when nothing is pending):
// for writers that often put the same bytes again. Reads the file only when its size matches.
// A file whose flush failed (flushFailed()) is written anew all the same.
bool writeUnlessHeld(const QString& path, const char* data, qsizetype size, QString* error = nullptr);

// Hands the bytes to the flush thread (DiskFlush), which writes them there as writeUnlessHeld()
// does, in the order asked and before any flush asked after: for the screen's thread, which must
// not wait for the disk. Until they are in the file, FileReading::read gives them. A write that
// fails there is said on standard error and counts as a failed flush of the file (flushFailed());
// `done(written)` then runs on the main thread.
void writeOffThisThread(const QString& path, QByteArray bytes, std::function<void(bool written)> done = nullptr);
// The bytes of the newest writeOffThisThread() of `path` not in the file yet; none when none is
// on its way.
std::optional<QByteArray> bytesOnTheirWay(const QString& path);

// While one lives, the writes on its thread wait for no disk: each file is replaced at once (a
// reader, or the next launch after a kill of the app, finds the new bytes), and each is flushed,
// its bytes and then its folder's entry, by makeDurable() or at the end of the outermost one: a
// wait a file and a folder, all of them back to back, where each write by itself would wait
// twice. A power loss before the flush may take back any of them, so whoever needs them kept
// records their writes in a journal and replays them.
class DurableLater
{
public:
    DurableLater();
    ~DurableLater();
    DurableLater(const DurableLater&) = delete;
    DurableLater& operator=(const DurableLater&) = delete;

    // Flushes every file written on this thread so far, an outer one's too: one that must be
    // kept before something else happens (an upload leaving) takes the others with it.
    // False when they may not all be on the disk, a write that failed included; once one
    // failed, every makeDurable() of the thread's DurableLaters says so until the outermost ends.
    bool makeDurable();
};

// While one lives, the writes on its thread do not wait for the disk at all: for files whose
// loss in a power cut is harmless, because what they say is kept elsewhere already (a store row
// committed to the disk, a journal that writes them again) and a reader after the cut sees
// through the older bytes. The system writes them back in its own time, or a flush made for them
// later keeps them. Inside a DurableLater its writes are flushed with the others, at no extra
// wait.
class NoDiskWait
{
public:
    NoDiskWait();
    ~NoDiskWait();
    NoDiskWait(const NoDiskWait&) = delete;
    NoDiskWait& operator=(const NoDiskWait&) = delete;

    // Whether every write on this thread since it began was made (a folder that was missing and
    // then made by the writer does not count against it).
    bool allWritten() const;

private:
    unsigned m_failedBefore;
};

// While one lives, the writes on its thread wait for no disk: each file is replaced at once (a
// reader, or the next launch after a kill of the app, finds the new bytes), and once the
// outermost ends the flush thread (DiskFlush) keeps them all, their bytes and then their folders'
// entries. For files that must outlive a power cut but whose writer must not wait for it: the
// screen's thread. A DurableLater within it keeps its own writes itself.
class KeptOffThisThread
{
public:
    KeptOffThisThread();
    ~KeptOffThisThread();
    KeptOffThisThread(const KeptOffThisThread&) = delete;
    KeptOffThisThread& operator=(const KeptOffThisThread&) = delete;
};

// Whether the file named `path` may not hold on the disk what reading it gives: a flush of it
// failed in this process, and no flush of bytes written anew under the name has worked since.
// Linux reports a failed flush once and marks the file's pages clean, so a later flush of the
// same file succeeds without writing them: only new bytes, in a new file, are kept again. Such
// a file is written anew before anything counts on it (writeUnlessHeld() does so by itself).
bool flushFailed(const QString& path);
// How a flush of `fd`, the file named `path`, went, for those that flush by path (DiskFlush):
// a failure is remembered, and a flush that kept a file written after it forgets it.
void noteFlush(const QByteArray& path, int fd, bool kept);

// Writes the file's bytes again, into a new file under its name (as write() does, flushed as it
// flushes): for a file an earlier run wrote and may have failed to flush. A missing file is left
// missing.
bool rewrite(const QString& path, QString* error = nullptr);

// Whether a file name is one of the new files write() makes beside its target
// ("<name>.<process>.<count>", or "<name>.<process>.<six letters or digits>"). A kill between the
// write and the rename leaves one behind: a reader listing a folder passes over these.
bool isTemporaryName(const QString& fileName);

// Removes the temporary files a killed write left in the folder (and, with `recursive`, in every
// folder below it), except those of a process still running: a write of that one may be under
// way. Returns how many went.
int removeLeftovers(const QString& folder, bool recursive);

} // namespace AtomicFile
