#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Waits for the disk on a thread of its own, so that whoever asks does not: the main thread hands
// over what must be kept and goes on drawing. Flushes run one after another in call order, and
// each keeps exactly what it names, one wait a file or folder: no flush of a whole file system
// (which would wait for every other program's writes too).
namespace DiskFlush {

// Files named by path: a file replaced since it was written is kept as it is now, which holds
// what was written before when its writer rewrites the whole (read, changed, written back). A
// missing file has nothing to keep.
struct Files {
    QStringList files;    // their bytes
    QStringList folders;  // their entries: a file made, replaced or removed in them
};

// Keeps them on the flush thread; `done(kept)` runs on the main thread afterwards, false when a
// flush failed: what it covered may then be lost in a power cut.
void later(const Files& what, std::function<void(bool kept)> done);
// Runs `work` on the flush thread after what was asked before; its answer goes to `done` on the
// main thread. For flushes that decide there what they keep.
void later(std::function<bool()> work, std::function<void(bool kept)> done);
// Keeps them here, waiting: for the end of the program, when nobody waits for the screen.
bool now(const Files& what);
// Waits until every flush asked for so far has run; their answers still come on the main thread.
void finish();

// One file's bytes, one folder's entries: for work on the flush thread. True when missing. False
// with errno EMFILE or ENFILE when no descriptor could be had: nothing was flushed then, and
// nothing lost, a later flush keeps it all.
bool keepFile(const QString& path);
bool keepFolder(const QString& path);

} // namespace DiskFlush
