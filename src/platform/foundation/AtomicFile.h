#pragma once

#include <QString>

// Replaces a file's bytes all at once: a reader, or the next launch after a kill or a power
// loss, finds either the old bytes or the new ones, never a mix. The new file is readable and
// writable by its owner only.
//
// QSaveFile does the same with some fifteen system calls a file (permission checks, a second
// link attempt, a chmod); a weighing replaces half a dozen files, so this does it in five.
namespace AtomicFile {

// Writes the bytes to a new file beside `path`, flushes them to the disk and renames it over
// `path`. The folder must exist. On failure `path` is untouched and `error`, when given, says why.
bool write(const QString& path, const char* data, qsizetype size, QString* error = nullptr);

// Whether a file name is one of the new files write() makes beside its target
// ("<name>.<process>.<count>", or "<name>.<process>.<six letters or digits>"). A kill between the
// write and the rename leaves one behind: a reader listing a folder passes over these.
bool isTemporaryName(const QString& fileName);

// Removes the temporary files a killed write left in the folder (and, with `recursive`, in every
// folder below it), except those of a process still running: a write of that one may be under
// way. Returns how many went.
int removeLeftovers(const QString& folder, bool recursive);

} // namespace AtomicFile
