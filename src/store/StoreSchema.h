#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The five tables of the main database, in the order they are created. Never altered once made:
// a table is created in this shape or left as it is.
class StoreSchema
{
public:
    struct Column {
        QString name;
        QString declaredType;  // empty: declared without a type
    };
    struct Table {
        QString name;
        QList<Column> columns;  // after "id"
        QStringList columnNames() const;
    };

    static const QList<Table>& tables();
    static const Table& table(const QString& name);
    static QString createStatement(const Table& table);

    static const QString databaseFileName;          // "quenvar3.1.1.sqlite"
    static const QString previousDatabaseFileName;  // "quenvar.sqlite"
};
