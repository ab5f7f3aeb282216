#pragma once

#include <QString>

#include <future>

// Replaces a file's bytes all at once: a reader, or the next launch after a kill or a power
// loss, finds either the old bytes or the new ones, never a mix. The new file is readable and
// writable by its owner only.
//
// QSaveFile does the same with some fifteen system calls a file (permission checks, a second
// link attempt, a chmod); a weighing replaces half a dozen files, so this does it in six. The old
// file is held open across the rename and closed on BackgroundClose's thread: giving its blocks
// back may wait for the disk, and the writer need not.
namespace AtomicFile {

// Writes the bytes to a new file beside `path`, flushes them to the disk, renames it over `path`
// and flushes the folder, so the new name survives a power loss too. The folder must exist. On
// failure `error`, when given, says why, and `path` is untouched, except when only the folder's
// flush failed: `path` then holds the new bytes, which a power loss may take back.
// Within a DurableLater on the same thread nothing is flushed: the DurableLater does it; within
// a NoDiskWait nothing is flushed at all.
bool write(const QString& path, const char* data, qsizetype size, QString* error = nullptr);

// As write(), but a file private to its owner that already holds exactly these bytes is left as
// it is (only flushed as write() would flush it, which costs nothing when nothing is pending):
// for writers that often put the same bytes again. Reads the file only when its size matches.
bool writeUnlessHeld(const QString& path, const char* data, qsizetype size, QString* error = nullptr);

// While one lives, the writes on its thread wait for no disk: each file is replaced at once (a
// reader, or the next launch after a kill of the app, finds the new bytes), and all of them are
// flushed together, with one wait for the disk per file system, by makeDurable() or at the end
// of the outermost one. A weighing replaces several files: each flushed by itself would make it
// wait for the disk as many times. A power loss before the flush may take back any of them, so
// whoever needs them kept records their writes in a journal and replays them.
class DurableLater
{
public:
    DurableLater();
    ~DurableLater();
    DurableLater(const DurableLater&) = delete;
    DurableLater& operator=(const DurableLater&) = delete;

    // Flushes every file written on this thread so far, an outer one's too: one that must be
    // kept before something else happens (an upload leaving) takes the others with it.
    // False when they may not all be on the disk; once a flush failed, every makeDurable() of
    // the thread's DurableLaters says so until the outermost ends.
    bool makeDurable();

    // For a store that writes on a thread of its own, called on the thread that asks for the
    // write: when a DurableLater lives on this thread, its flush first waits for `ended`, then
    // takes along the file system of `file` (which need not exist yet), and the store's write
    // need not wait for the disk itself. False when none lives here: the write must wait itself.
    static bool takeAlong(std::shared_future<void> ended, const QString& file);
};

// While one lives, the writes on its thread do not wait for the disk at all: for files whose
// loss in a power cut is harmless, because what they say is kept elsewhere already (a store row
// committed to the disk) and a reader after the cut sees through the older bytes. The system
// writes them back in its own time, or a flush made for other files takes them along. Inside a
// DurableLater its writes are flushed with the others, at no extra wait.
class NoDiskWait
{
public:
    NoDiskWait();
    ~NoDiskWait();
    NoDiskWait(const NoDiskWait&) = delete;
    NoDiskWait& operator=(const NoDiskWait&) = delete;
};

// Whether a file name is one of the new files write() makes beside its target
// ("<name>.<process>.<count>", or "<name>.<process>.<six letters or digits>"). A kill between the
// write and the rename leaves one behind: a reader listing a folder passes over these.
bool isTemporaryName(const QString& fileName);

// Removes the temporary files a killed write left in the folder (and, with `recursive`, in every
// folder below it), except those of a process still running: a write of that one may be under
// way. Returns how many went.
int removeLeftovers(const QString& folder, bool recursive);

} // namespace AtomicFile
