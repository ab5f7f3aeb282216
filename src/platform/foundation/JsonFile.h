#pragma once

#include "platform/foundation/FileReading.h"

#include <QString>
#include <QVariantMap>

#include <functional>

// A small JSON object file of the app's, read through FileReading. A file the disk cannot read
// now is left as it is, and its reader must not write over it (it would replace what it could not
// read with what it knows); one that holds no JSON object is set aside whole (UnreadableFile) and
// reads as empty, so the next write starts a sound file.
namespace JsonFile {

using State = FileReading::Found;

struct Result {
    State state = State::Absent;
    QVariantMap map;
    QString aside;  // where a damaged file went
    QString error;  // why, for UnreadableNow

    // Whether a write of what the caller knows loses nothing that the file held.
    bool mayWriteOver() const { return state != State::UnreadableNow; }
};

// `beforeSetAside` runs before a damaged file moves, for the caller to note what the move owes.
Result readMap(const QString& path, qint64 largest = FileReading::kDefaultLargest,
               const std::function<void()>& beforeSetAside = {});

} // namespace JsonFile
