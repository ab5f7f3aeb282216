#pragma once

#include "platform/foundation/AlertOwed.h"

#include <QString>

#include <optional>

class SqliteDatabase;

// The store's write-ahead log as a start finds it. A log that holds bytes of which SQLite reads
// no commit (its header damaged, or naming the other byte order of its checksums, or garbage)
// is the store as SQLite reads it without that log, and the store's next commit would write over
// it. So SQLite is asked, on a copy, before it opens the store; a log it reads nothing of is set
// aside whole under a name of its own, kept as it is, and what SQLite reads of it then, on a
// copy, is taken back into the store, each weighing once, with its person.
//
// The take-back is noted as owed (naming the set-aside log) before the log is moved and the note
// goes only once it is committed; what the user is told of it is noted before that commit and
// stays until the alert is up: a kill or a full disk anywhere on the way leaves the next start to
// finish it.
class UnreadableStoreLog
{
public:
    explicit UnreadableStoreLog(const QString& storePath);

    enum class Log { Readable, Unreadable, Unknown };
    // What SQLite reads of the log beside the store, which nobody has open: Readable with the
    // committed frames it reads in `frames` (0 for no log or an empty one), Unreadable for a log
    // with bytes of which it reads no commit, Unknown when SQLite could not be asked.
    Log look(int* frames) const;

    // The set-aside store name (the log is that name + "-wal") a take-back is owed from, its
    // move finished where a kill interrupted it; empty when none is owed or the note cannot be
    // read now.
    QString owed() const;
    // Notes the take-back owed and moves the log aside. The set-aside name; empty when the note
    // could not be written or the log not moved (nothing is owed then, the log stays).
    QString setAside() const;
    // Takes the weighings never uploaded SQLite reads of the set-aside log into `store`, open at
    // the store's path, notes what the user is to be told and the take-back done. How many the
    // store did not hold and now does; -1 when nothing could be read or committed now (the
    // take-back stays owed).
    int takeBack(SqliteDatabase& store, const QString& aside) const;

    // How many weighings a committed take-back took back, noted until the user is told.
    std::optional<int> alertOwed() const;
    void alertTold() const;

private:
    QString m_storePath;
    QString m_notePath;
    AlertOwed m_alert;
};
