#pragma once

#include <QByteArray>
#include <QVariantMap>


// The text of preferences.ini: the INI form QSettings reads and writes (every install so far
// wrote the file through QSettings, and a file written here reads the same through it).
//
// A key "a/b" is key "b" of section [a]; keys without a slash are in [General]. Flags and numbers
// are written as text and so read back as text ("true", "3"), as QSettings does; a text list is a
// comma-separated line; maps, dates and other values are Qt's binary form of the value, escaped,
// in "@Variant(...)".
namespace PreferencesText {

// What a file's bytes hold, line by line: a line that does not read (a NUL byte or bytes that are
// not UTF-8 in it, a value that does not decode, a section header garbled so) is lost alone, and
// every other line is kept. A last line without its line end was cut short by a write that never
// finished: it is lost, and so are the lines that came after it, however many they were.
struct Reading {
    QVariantMap values;
    int lostLines = 0;       // whole lines that do not read (with a garbled section, its entries)
    bool cutShort = false;   // the file ends inside a line: what followed it is gone uncounted
    bool damaged() const { return lostLines > 0 || cutShort; }
};
Reading read(const QByteArray& bytes);

QByteArray write(const QVariantMap& values);

} // namespace PreferencesText
