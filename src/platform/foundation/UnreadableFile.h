#pragma once

#include <QString>
#include <QStringList>

// A file of the app's that holds something it cannot read (cut short, overwritten with other
// bytes, of another kind) is kept for a look under its name + ".unreadable" (+ "-<time>" when that
// name is taken), and the app goes on as if the file were missing.
namespace UnreadableFile {

// Renames the file aside; returns the new path, or an empty text when the rename failed.
QString moveAside(const QString& path);
// Keeps the file as it is now under that name too, for a caller that writes what it could read of
// it back to the path; returns the new path, or an empty text when nothing could be kept.
QString keepCopyAside(const QString& path);
// The same for an SQLite database: its logs ("-wal", "-shm", "-journal") go aside with it, so that
// a new file at the path does not take them for its own.
QString moveDatabaseAside(const QString& path);
// The path moveAside() would give the file now, for a caller that notes it before the move.
QString freeAsidePath(const QString& path);
// moveDatabaseAside() to that path. The database goes first, its logs after it: logs found at
// the path without a database beside them are those a move left behind (or those of a database
// that is gone), and a second call moves them too; a database found at the path once something
// is at `aside` is a new one and stays. False when neither a database nor a log is at `aside`
// after the call.
bool moveDatabaseAsideTo(const QString& path, const QString& aside);
// Whether a file name is one moveAside() gave: a reader listing a folder passes over these.
bool isAsideName(const QString& fileName);
// The files this process has moved aside, by their old paths, oldest first.
QStringList movedByThisProcess();

} // namespace UnreadableFile
