#pragma once

#include "store/SqliteDatabase.h"

#include <QFile>
#include <QString>

// The single number `sql` selects from a copy of the SQLite file at `path` taken alone, without
// its log: what a start that finds no log reads. -1 when the copy cannot be made, opened or asked.
inline int countInTheFileAlone(const QString& path, const QString& sql)
{
    const QString alone = path + QStringLiteral("-alone");
    for (const char* part : {"", "-wal", "-shm"})
        QFile::remove(alone + QLatin1String(part));
    if (!QFile::copy(path, alone))
        return -1;
    SqliteDatabase copy(alone);
    if (!copy.open())
        return -1;
    SqliteResultSet rows = copy.executeQuery(sql);
    return rows.next() ? rows.intForColumnIndex(0) : -1;
}
