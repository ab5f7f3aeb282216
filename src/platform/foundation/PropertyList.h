#pragma once

#include "platform/foundation/FileReading.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// Property-list files, read and written as real XML plists. Binary plists are refused: the app
// never writes them, and libplist cannot read every corrupt one safely.
// Dictionaries are QVariantMap, arrays QVariantList, texts QString, integers qint64, reals double,
// booleans bool, data QByteArray and dates QDateTime.
namespace PropertyList {

// Writes atomically: a failed write leaves the old file as it was. Refuses (returns false and
// writes nothing) a value holding the null marker, nothing, a type a plist cannot hold, or a
// text or key holding U+0000 (it would be cut short there). A file that holds these very bytes
// already is left untouched, with no wait for the disk.
// `readsBackUnchanged`, when given, is set as readsBackUnchanged(value) would answer.
bool write(const QString& path, const QVariant& value, QString* error = nullptr, bool* readsBackUnchanged = nullptr);
// What the last write of a file wrote for each item of its top list or dictionary. Given to the
// next write of the same file, the items the new value still shares with the old one (the same
// texts and containers, not equal copies) are copied as written instead of being checked and
// written again: a weighing adds one point to files of hundreds. The bytes are those write()
// writes.
class WrittenItems
{
public:
    WrittenItems();
    ~WrittenItems();
    WrittenItems(const WrittenItems&);
    WrittenItems& operator=(const WrittenItems&);
    WrittenItems(WrittenItems&&) noexcept;
    WrittenItems& operator=(WrittenItems&&) noexcept;

    struct Items;

    // Lets go of the value the last write was given, so that its owner can add items to it in
    // place instead of copying it. Only for a value whose items all stay as they are until the
    // next write: items may be added (to a list only in front), none replaced or removed (a freed
    // text could come back at the same place and pass for the old item). False when another copy
    // shares what was written.
    bool letGoOfValue();
    // After letGoOfValue() of a dictionary: the keys its owner then adds, each not there before,
    // so that the next write puts them in without walking the rest.
    void willAddKeys(const QStringList& keys);

private:
    friend bool write(const QString& path, const QVariant& value, WrittenItems& written, bool* readsBackUnchanged);
    std::shared_ptr<const Items> m_items;
    // The items of the write before, emptied: their buffers, tens of kilobytes, are filled by the
    // next write instead of new ones. Used only while no copy shares them.
    std::shared_ptr<Items> m_spare;
};
// As write() above; `written` is read and replaced by what this write wrote.
bool write(const QString& path, const QVariant& value, WrittenItems& written, bool* readsBackUnchanged);

// An invalid QVariant when the file is missing or is not a property list.
QVariant read(const QString& path, QString* error = nullptr);
// As read(), for the app's own files: one that is there but holds no property list, or one whose
// root is not of `rootType` (when given), is moved aside (UnreadableFile) and reads as missing. A
// file the system cannot read now (FileReading) stays where it is and reads as nothing, with
// `found` UnreadableNow: the caller must not take that for missing, nor write over it. So does a
// damaged file that could not be moved aside. `beforeSetAside` runs before a damaged file moves:
// what the move owes (a rebuild, an alert) is noted there, so that a kill after it is not lost.
QVariant readOrMoveAside(const QString& path, QMetaType::Type rootType = QMetaType::UnknownType,
                         FileReading::Found* found = nullptr, const std::function<void()>& beforeSetAside = {});

// How deep containers may nest in a file that is read: the app's own go a few levels down, and
// a file nested many thousands deep would exhaust the stack of any reader that recurses.
constexpr int kMaxDepth = 64;

QByteArray toXml(const QVariant& value, QString* error = nullptr);
// The text libplist itself writes for the value (empty when it cannot hold it): toXml() gives the
// same bytes for every value that is not a tree of texts and flags alone.
QByteArray toXmlByLibplist(const QVariant& value, QString* error = nullptr);
// Whether a file written from the value reads back equal to it, types and all: containers of
// texts and flags. Numbers, dates and QStringLists come back as other types.
bool readsBackUnchanged(const QVariant& value);
QVariant fromData(const QByteArray& data, QString* error = nullptr);

} // namespace PropertyList
