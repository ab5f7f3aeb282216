#pragma once

#include <QString>

// A copy of an SQLite database set aside as damaged, with its log, for SQLite to read what it
// still can: the set-aside files stay as they were (SQLite would write into a log it reads). A
// database emptied, or something else in its place, is copied as an empty page, so that SQLite
// reads what the log still holds (it deletes the log of an empty file).
namespace SqliteReadingCopy {

// The copy's path; empty when it could not be made.
QString make(const QString& aside);
// Removes the copy and the logs SQLite made beside it.
void remove(const QString& copy);

} // namespace SqliteReadingCopy
