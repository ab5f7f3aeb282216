#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The tables of the main database, in the order they are created, and the indexes over them. A
// table is never altered once made: created in this shape or left as it is. A table or index
// missing from a stored database (added by a later version) is simply created.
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
    struct Index {
        QString name;
        QString table;
        QStringList columns;
    };

    static const QList<Table>& tables();
    static const Table& table(const QString& name);
    static QString createStatement(const Table& table);
    static const QList<Index>& indexes();
    static QString createStatement(const Index& index);

    static const QString databaseFileName;          // "quenvar3.1.1.sqlite"
    static const QString previousDatabaseFileName;  // "quenvar.sqlite"
};
