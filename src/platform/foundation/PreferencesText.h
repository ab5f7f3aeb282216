#pragma once

#include <QByteArray>
#include <QVariantMap>

#include <optional>

// The text of preferences.ini: the INI form QSettings reads and writes (every install so far
// wrote the file through QSettings, and a file written here reads the same through it).
//
// A key "a/b" is key "b" of section [a]; keys without a slash are in [General]. Flags and numbers
// are written as text and so read back as text ("true", "3"), as QSettings does; a text list is a
// comma-separated line; maps, dates and other values are Qt's binary form of the value, escaped,
// in "@Variant(...)".
namespace PreferencesText {

// The values of a file's bytes. None when the bytes are not text at all (a NUL byte, or not
// UTF-8): a file overwritten with something else. A last line without its line end was cut short
// by a write that never finished, and is left out. `damaged`, when given, tells whether the file
// lost entries so: a last line cut short, or a value that cannot be read.
std::optional<QVariantMap> read(const QByteArray& bytes, bool* damaged = nullptr);

QByteArray write(const QVariantMap& values);

} // namespace PreferencesText
