#pragma once

#include <QByteArray>
#include <QString>

// The write-ahead log SQLite keeps beside a database file (its name + "-wal"), read by hand.
//
// SQLite reads a log up to its first frame that fails its checksum and drops the rest without a
// word, drops a whole log whose header fails, and overwrites what it dropped at the next commit:
// damage in the log loses committed changes silently. Here every frame is checked on its own,
// against the checksum its predecessor stored, so the frames after a damaged one are still found
// and read.
class StoreLog
{
public:
    explicit StoreLog(QByteArray bytes);
    // The log beside a database file; empty when there is none.
    static StoreLog besideDatabase(const QString& databasePath);

    // Damage, not an unfinished write: a header SQLite cannot read in front of frames, or a sound
    // commit of the log's own generation after a frame of it that fails its check. An app killed
    // while it wrote leaves at most its last transaction unfinished, which SQLite rightly drops;
    // damage to the very last frame looks the same and is not told apart.
    bool isDamaged() const;

    // Writes into a database file's bytes the newest sound version of each page up to the log's
    // last sound commit, and sizes them (file and header) as that commit left the database: the
    // database as of that commit, readable without its log. Frames that fail their
    // check are passed over: their pages keep an earlier version. False when the log holds no
    // sound commit (the bytes are left as they were).
    bool applyTo(QByteArray& database) const;

private:
    QByteArray m_bytes;
};
