#include "store/StoreLogCopiedBack.h"

#include "platform/foundation/FileReading.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The mark is an empty file; anything longer is none of ours.
constexpr qint64 kMostMarkBytes = 0;

} // namespace

StoreLogCopiedBack::StoreLogCopiedBack(const QString& storePath) : m_path(storePath + QStringLiteral(".log-copied-back")) {}

bool StoreLogCopiedBack::mark() const
{
    QFile file(m_path);
    return file.open(QIODevice::WriteOnly);
}

void StoreLogCopiedBack::clear() const
{
    QFile::remove(m_path);
}

std::optional<bool> StoreLogCopiedBack::marked() const
{
    const FileReading::Result mark = FileReading::read(m_path, kMostMarkBytes);
    switch (mark.outcome) {
    case FileReading::Outcome::Read:
        return true;
    case FileReading::Outcome::Absent:
    case FileReading::Outcome::NotTheApps:  // something else in its place: no mark of ours
        return false;
    case FileReading::Outcome::UnreadableNow:
        // A folder in its place is nobody's mark; anything else is asked again at a later start.
        if (QFileInfo(m_path).isDir())
            return false;
        return std::nullopt;
    }
    return std::nullopt;
}
