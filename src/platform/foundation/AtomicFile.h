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

} // namespace AtomicFile
