#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// SQLite's index of a store's write-ahead log, the "-shm" file beside it, which its connections
// share: its header counts the log's frames of committed transactions. An app killed leaves it
// behind with its own count; the next connection's SQLite reads the log anew and counts again
// (SqliteDatabase::committedFramesInLog). Fewer then than the killed app counted: SQLite could
// not read commits the app made (the log torn or damaged at its end).
namespace StoreLogIndex {

// The committed frames the index beside the store counts; nothing when there is no index or its
// header is not one SQLite finished writing (its two copies differ, or it is not initialised).
// Only while no connection of this process has the store open: closing the descriptor read
// through would drop that connection's locks on the index.
std::optional<quint32> committedFrames(const QString& storePath);

// The same, of the index's first bytes (headerBytes of them) as a connection maps them: the
// first of its regions, regionBytes long.
constexpr int headerBytes = 96;
constexpr int regionBytes = 32 * 1024;
std::optional<quint32> committedFramesInHeader(const QByteArray& header);

} // namespace StoreLogIndex
