#pragma once

#include "platform/foundation/AlertOwed.h"
#include "platform/foundation/OwedSetAside.h"

#include <QString>

#include <optional>

class SqliteDatabase;

// The store found damaged is set aside, and its measurements never uploaded come into the new
// store in its place. What is carried is what SQLite itself reads from the set-aside store and
// its log (through a copy of both), taken row by row, so that a damaged page loses only the rows
// on it, and each weighing once: by its person and time, and by the identifier its upload goes
// under. The carried rows are detached from their person, as the sign-out wipe leaves them.
//
// The take-over is noted as owed (beside the store, naming the set-aside file) before the store
// is moved, and the note goes only once the carried rows are committed, all in one transaction:
// an app killed anywhere on the way finds the take-over owed at its next start and does it again,
// and a weighing already carried is not carried twice. What the user is told of it is noted
// before the commit and stays until the alert is up.
class StoreTakeOver
{
public:
    explicit StoreTakeOver(const QString& storePath);

    // The set-aside store a take-over is owed from, its move finished where a kill interrupted
    // it; empty when none is owed.
    QString owed() const;
    // Notes the take-over owed and moves the store and its logs aside. The set-aside path; empty
    // when the store could not be moved (nothing is owed then).
    QString setAside() const;
    // Carries the weighings into `store`, the new store open at the path, and notes the take-over
    // done. How many weighings of the set-aside store the new store holds; -1 when the carried
    // rows could not be committed (the take-over stays owed).
    int carryInto(SqliteDatabase& store, const QString& aside) const;
    // How many weighings a committed take-over kept, noted with its commit until the user is
    // told (alertTold()); nothing when no alert is owed.
    std::optional<int> alertOwed() const;
    void alertTold() const;

private:
    QString m_storePath;
    OwedSetAside m_owed;
    AlertOwed m_alert;
};
