#pragma once

#include "store/QuenvarDBManager.h"
#include "store/SqliteDatabase.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Small readers over the shared connection, for checking what the table classes wrote.
namespace StoreTestSupport {

inline SqliteDatabase& db()
{
    return *QuenvarDBManager::defaultDBManager()->dataBase();
}

inline int rowCount(const QString& table)
{
    SqliteResultSet rs = db().executeQuery(QStringLiteral("SELECT count(*) FROM ") + table);
    return rs.next() ? rs.intForColumnIndex(0) : -1;
}

// One column of every row, in id order; a NULL reads as a null QString.
inline QStringList column(const QString& table, const QString& name)
{
    QStringList values;
    SqliteResultSet rs = db().executeQuery(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(name, table));
    while (rs.next())
        values.append(rs.stringForColumnIndex(0));
    return values;
}

inline QStringList tableNames()
{
    QStringList names;
    SqliteResultSet rs = db().executeQuery(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name != 'sqlite_sequence' ORDER BY name"));
    while (rs.next())
        names.append(rs.stringForColumnIndex(0));
    return names;
}

} // namespace StoreTestSupport
