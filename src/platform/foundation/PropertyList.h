#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Property-list files, read and written as real XML plists. Binary plists are refused: the app
// never writes them, and libplist cannot read every corrupt one safely.
// Dictionaries are QVariantMap, arrays QVariantList, texts QString, integers qint64, reals double,
// booleans bool, data QByteArray and dates QDateTime.
namespace PropertyList {

// Writes atomically: a failed write leaves the old file as it was. Refuses (returns false and
// writes nothing) a value holding the null marker, nothing, a type a plist cannot hold, or a
// text or key holding U+0000 (it would be cut short there).
// `readsBackUnchanged`, when given, is set as readsBackUnchanged(value) would answer.
bool write(const QString& path, const QVariant& value, QString* error = nullptr, bool* readsBackUnchanged = nullptr);
// An invalid QVariant when the file is missing or is not a property list.
QVariant read(const QString& path, QString* error = nullptr);

QByteArray toXml(const QVariant& value, QString* error = nullptr);
// Whether a file written from the value reads back equal to it, types and all: containers of
// texts and flags. Numbers, dates and QStringLists come back as other types.
bool readsBackUnchanged(const QVariant& value);
QVariant fromData(const QByteArray& data, QString* error = nullptr);

} // namespace PropertyList
