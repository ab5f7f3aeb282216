#pragma once

#include <QString>
#include <QStringList>

// A file of the app's that holds something it cannot read (cut short, overwritten with other
// bytes, of another kind) is kept for a look under its name + ".unreadable" (+ "-<time>" when that
// name is taken), and the app goes on as if the file were missing.
namespace UnreadableFile {

// Renames the file aside; returns the new path, or an empty text when the rename failed.
QString moveAside(const QString& path);
// The same for an SQLite database: its logs ("-wal", "-shm", "-journal") go aside with it, so that
// a new file at the path does not take them for its own.
QString moveDatabaseAside(const QString& path);
// Whether a file name is one moveAside() gave: a reader listing a folder passes over these.
bool isAsideName(const QString& fileName);
// The files this process has moved aside, by their old paths, oldest first.
QStringList movedByThisProcess();

} // namespace UnreadableFile
