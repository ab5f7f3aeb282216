#pragma once

#include "store/SqliteDatabase.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// A table of the account's relations kept by a server id in its key column, which the save keeps
// unique. Rows are read back as column name to text; a NULL is nothing (an invalid QVariant).
class RelationTable
{
protected:
    RelationTable(const QString& table, const QString& keyColumn, const QStringList& columns);

    bool exists(const QVariant& key) const;
    // Updates the row with that key, or inserts one; values follow columns().
    void save(const QString& key, const QVariantList& values);
    // False when the statement could not run; changes() then tells nothing of this row.
    bool update(const QString& key, const QVariantList& values);
    QList<QVariantMap> rows() const;
    void remove(const QString& key);
    // Removes every row whose key, in its "%d" form, is not among `kept`.
    void prune(const QSet<QString>& kept);
    void setColumn(const QString& column, const QString& value, const QString& key);

    static QString idKey(const QVariant& id);  // "%d" of the id's integer value

private:
    QString m_table;
    QString m_keyColumn;
    QStringList m_columns;
    std::shared_ptr<SqliteDatabase> m_db;
    // Built once: a download saves a thousand rows.
    QString m_updateSql;
    QString m_insertSql;
};
