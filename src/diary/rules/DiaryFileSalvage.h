#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>

// What a diary file set aside as unreadable still holds: each entry of its XML that is still
// whole. A garbled entry is lost alone, and a file that lost its end loses only the entries that
// stood there.
namespace DiaryFileSalvage {

// The entries (dictionaries) readable in the bytes, in the order they stand; none when no whole
// entry is left.
QVariantList entriesIn(const QByteArray& bytes);

// The bytes of the newest copy of the file `name` in `folder` set aside as unreadable; empty when
// there is none.
QByteArray newestSetAsideCopy(const QString& folder, const QString& name);

} // namespace DiaryFileSalvage
