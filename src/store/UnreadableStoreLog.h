#pragma once

#include "platform/foundation/AlertOwed.h"

#include <QString>

#include <optional>

class SqliteDatabase;

// The store's write-ahead log as a start finds it. A log that holds bytes of which SQLite reads
// no commit (its header damaged, or naming the other byte order of its checksums, or garbage)
// is the store as SQLite reads it without that log, and the store's next commit would write over
// it; unless those bytes are frames already copied back into the file (StoreLogCopiedBack). So SQLite is asked, on a copy, before it opens the store; a log it reads nothing of is set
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

    // What a start finds of the log beside the store, asked of SQLite while the store is this
    // process's alone (another process that has it open is using its log: nothing is asked).
    struct Found {
        int framesRead = -1;  // the committed frames SQLite reads of it; -1 when not asked
        QString aside;        // where a log SQLite reads nothing of was set aside
        // False when the store must not be opened now: SQLite could not be asked, or a log it
        // reads nothing of could not be set aside (the store's first commit would write over it),
        // or whether such a log was all copied back cannot be told now (StoreLogCopiedBack).
        bool openable = true;
    };
    Found setAsideIfUnreadable() const;

    // The set-aside store name (the log is that name + "-wal") a take-back is owed from, its
    // move finished where a kill interrupted it; empty when none is owed; nothing when the note
    // cannot be read now (the store is not opened then, so no second log is noted over it).
    std::optional<QString> owed() const;
    // Takes the weighings never uploaded SQLite reads of the set-aside log into `store`, open at
    // the store's path, notes what the user is to be told and the take-back done. How many the
    // store did not hold and now does; -1 when nothing could be read or committed now (the
    // take-back stays owed).
    int takeBack(SqliteDatabase& store, const QString& aside) const;

    // How many weighings a committed take-back took back, noted until the user is told.
    std::optional<int> alertOwed() const;
    void alertTold() const;

private:
    // Notes the take-back owed and moves the log aside. The set-aside name; empty when the note
    // could not be written or the log not moved (nothing is owed then, the log stays).
    QString setAside() const;

    QString m_storePath;
    QString m_notePath;
    AlertOwed m_alert;
};
