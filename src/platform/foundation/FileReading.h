#pragma once

#include <QByteArray>
#include <QString>

// The one way the app reads a file of its own whole: it tells a file that is not there from one
// the system cannot read just now (a failing disk, no descriptor left, a folder in its place) and
// from one that cannot be the app's (too large, a pipe). Only the first is "nothing there": a file unreadable now is kept as it
// is and read again later, never taken for damaged, moved aside or written over.
namespace FileReading {

enum class Outcome {
    Read,           // `bytes` holds the whole file
    Absent,         // no file at the path
    UnreadableNow,  // there, but every try to read it failed
    NotTheApps,     // there, but no file the app wrote: longer than the bound given, or no plain file
};

struct Result {
    Outcome outcome = Outcome::Absent;
    QByteArray bytes;
    QString error;  // why, for UnreadableNow

    bool isRead() const { return outcome == Outcome::Read; }
};

// The bound of a file read without one: far above any file the app writes.
constexpr qint64 kDefaultLargest = 64 * 1024 * 1024;
// How often a read that failed is tried again at once before the file counts as unreadable now:
// a single failed read (an interrupted call, a passing I/O error) must not count.
constexpr int kTries = 3;

Result read(const QString& path, qint64 largest = kDefaultLargest);

// What a reader of a file of the app's found once it judged the bytes (JsonFile, PropertyList):
// the file's content, no file, a file it must not write over, or a damaged file it set aside.
enum class Found {
    Read,           // the content is the file's
    Absent,         // no file: a write starts one
    UnreadableNow,  // there but unreadable now, or damaged and not movable aside: never write over it
    SetAside,       // damaged, now kept under another name (UnreadableFile): the content is empty
};

} // namespace FileReading
