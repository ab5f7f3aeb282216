#include "store/RelationTable.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/QuenvarDBManager.h"
#include "store/StoreTransaction.h"

#include <vector>

RelationTable::RelationTable(const QString& table, const QString& keyColumn, const QStringList& columns)
    : m_table(table), m_keyColumn(keyColumn), m_columns(columns),
      m_db(QuenvarDBManager::defaultDBManager()->dataBase()),
      m_updateSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                      .arg(m_table, m_columns.join(QStringLiteral(" = ?, ")), m_keyColumn)),
      m_insertSql(QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                      .arg(m_table, m_columns.join(u','), QStringLiteral("?,").repeated(m_columns.size() - 1) + u'?'))
{
}

bool RelationTable::exists(const QVariant& key) const
{
    if (!key.isValid() || NullMarker::is(key))
        return false;
    SqliteResultSet rs = m_db->executeQuery(QStringLiteral("select count(*) from %1 where %2 = ?").arg(m_table, m_keyColumn),
                                            {NumberText::describe(key)});
    return rs.next() && rs.longLongForColumnIndex(0) != 0;
}

void RelationTable::save(const QString& key, const QVariantList& values)
{
    // The update finds a stored row through the key's index; only a new row costs a second statement.
    if (update(key, values) && m_db->changes() > 0)
        return;
    m_db->executeUpdate(m_insertSql, values);
}

bool RelationTable::update(const QString& key, const QVariantList& values)
{
    return m_db->executeUpdate(m_updateSql, QVariantList(values) << key);
}

QList<QVariantMap> RelationTable::rows() const
{
    QList<QVariantMap> all;
    SqliteResultSet rs = m_db->executeQuery(QStringLiteral("SELECT * FROM %1").arg(m_table));
    // Each row starts as a copy of one holding every column and is filled in its key order: a
    // thousand friends are then no sixteen thousand name lookups and map inserts.
    QVariantMap blank;
    for (const QString& column : m_columns)
        blank.insert(column, QVariant());
    std::vector<int> indexes;
    while (rs.next()) {
        if (indexes.empty()) {
            for (auto it = blank.cbegin(); it != blank.cend(); ++it)
                indexes.push_back(rs.columnIndexForName(it.key()));
        }
        QVariantMap row = blank;
        auto index = indexes.cbegin();
        for (auto it = row.begin(); it != row.end(); ++it, ++index) {
            const QString value = rs.sharedTextForColumnIndex(*index);
            if (!value.isNull())
                *it = QVariant(value);
        }
        all.append(row);
    }
    return all;
}

void RelationTable::remove(const QString& key)
{
    m_db->executeUpdate(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, m_keyColumn), {key});
}

void RelationTable::prune(const QSet<QString>& kept)
{
    const StoreTransaction batch(m_db);
    for (const QVariantMap& row : rows()) {
        const QString key = idKey(row.value(m_keyColumn));
        if (!kept.contains(key))
            remove(key);
    }
}

void RelationTable::setColumn(const QString& column, const QString& value, const QString& key)
{
    m_db->executeUpdate(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(m_table, column, m_keyColumn),
                        {value, key});
}

QString RelationTable::idKey(const QVariant& id)
{
    return NumberText::integer(NumberText::intValue(id));
}
