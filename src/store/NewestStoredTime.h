#pragma once

#include "store/SqliteDatabase.h"

#include <QString>
#include <QVariant>

// The newest time among one person's stored measurements, for the duplicate check of a save: a
// download stores years of a person's measurements in one transaction, oldest first, and a time
// later than every stored one cannot be stored yet. Learnt with one query and kept up to date by
// the saves that report their rows, it is trusted only within the transaction it was learnt in
// and while nothing else was written there; no other connection writes within it.
class NewestStoredTime
{
public:
    // True when the person (their user id as the rows store it) surely has no row of that time,
    // a "yyyy-MM-dd HH:mm:ss" text. False tells nothing: the caller looks the row up.
    // `now`: the table's write stamp at the call.
    bool isSurelyNew(SqliteDatabase& db, const SqliteDatabase::WriteStamp& now, const QString& storedUserId,
                     const QString& time);
    // A row with these user id and time values was the last thing written, by the one write that
    // took the table from the stamp `before` to `after`. Known only if nothing else was written.
    void rowStored(const SqliteDatabase::WriteStamp& before, const SqliteDatabase::WriteStamp& after,
                   const QVariant& userId, const QVariant& time);

private:
    void learn(SqliteDatabase& db, const QString& storedUserId);
    // Takes the time of the person's new row in; false when it cannot be compared: then nothing
    // is known any more.
    bool learnTime(const QVariant& time);

    bool m_known = false;
    SqliteDatabase::WriteStamp m_stamp;  // the connection's, when the newest time was last right
    QString m_userId;
    bool m_hasTimes = false;
    QString m_newest;
};
