#include "store/RelationTable.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/QuenvarDBManager.h"
#include "store/StoreTransaction.h"

#include <QVarLengthArray>

namespace {

QStringList without(QStringList columns, const QString& column)
{
    columns.removeAll(column);
    return columns;
}

} // namespace

RelationTable::RelationTable(const QString& table, const QString& keyColumn, const QStringList& columns)
    : m_table(table), m_keyColumn(keyColumn), m_columns(columns), m_keyIndex(int(columns.indexOf(keyColumn))),
      m_db(QuenvarDBManager::defaultDBManager()->dataBase()),
      m_updateSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                      .arg(m_table, without(m_columns, m_keyColumn).join(QStringLiteral(" = ?, ")), m_keyColumn)),
      m_insertSql(QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                      .arg(m_table, m_columns.join(u','), QStringLiteral("?,").repeated(m_columns.size() - 1) + u'?')),
      m_selectSql(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(m_columns.join(u','), m_table))
{
    Q_ASSERT(m_keyIndex >= 0);
}

bool RelationTable::exists(const QVariant& key) const
{
    if (!key.isValid() || NullMarker::is(key))
        return false;
    SqliteResultSet rs = m_db->executeQuery(QStringLiteral("select count(*) from %1 where %2 = ?").arg(m_table, m_keyColumn),
                                            {NumberText::describe(key)});
    return rs.next() && rs.longLongForColumnIndex(0) != 0;
}

void RelationTable::save(const QVariantList& values)
{
    // The update finds a stored row through the key's index; only a new row costs a second statement.
    if (update(values) && m_db->changes() > 0)
        return;
    m_db->executeUpdate(m_insertSql, values);
}

bool RelationTable::update(const QVariantList& values)
{
    if (values.size() != m_columns.size())
        return false;
    QVarLengthArray<const QVariant*, 32> arguments;
    for (int i = 0; i < values.size(); ++i) {
        if (i != m_keyIndex)
            arguments.append(&values.at(i));
    }
    const QVariant key = values.at(m_keyIndex).toString();
    arguments.append(&key);
    return m_db->executeUpdate(m_updateSql, arguments.constData(), arguments.size());
}

void RelationTable::saveList(const QList<QVariantList>& rows)
{
    const StoreTransaction batch(m_db);
    QSet<QString> kept;
    for (const QVariantList& values : rows)
        kept.insert(idKey(values.value(m_keyIndex)));
    QSet<QString> stored = keepOnly(kept);
    for (const QVariantList& values : rows) {
        // The update finds a row only by the same text of its key: for a key no row holds, the
        // insert comes at once.
        const QString key = values.value(m_keyIndex).toString();
        if (stored.contains(key) && update(values) && m_db->changes() > 0)
            continue;
        m_db->executeUpdate(m_insertSql, values);
        stored.insert(key);
    }
}

void RelationTable::readRows(const std::function<void(const Row&)>& read) const
{
    SqliteResultSet rs = m_db->executeQuery(m_selectSql);
    Row row(size_t(m_columns.size()));
    while (rs.next()) {
        for (size_t c = 0; c < row.size(); ++c)
            row[c] = rs.sharedTextForColumnIndex(int(c));
        read(row);
    }
}

void RelationTable::remove(const QString& key)
{
    m_db->executeUpdate(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, m_keyColumn), {key});
}

void RelationTable::prune(const QSet<QString>& kept)
{
    keepOnly(kept);
}

QSet<QString> RelationTable::keepOnly(const QSet<QString>& kept)
{
    const StoreTransaction batch(m_db);
    // A row without a key is never removed: no key is NULL in SQL's eyes.
    QSet<QString> stored;
    SqliteResultSet rs =
        m_db->executeQuery(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL").arg(m_keyColumn, m_table));
    while (rs.next())
        stored.insert(rs.stringForColumnIndex(0));
    rs.close();
    // A row goes by the "%d" form of its key, and with it every row holding that form as its key.
    QSet<QString> removed;
    for (const QString& key : std::as_const(stored)) {
        const QString listed = idKey(key);
        if (!kept.contains(listed) && !removed.contains(listed)) {
            remove(listed);
            removed.insert(listed);
        }
    }
    for (const QString& key : std::as_const(removed))
        stored.remove(key);
    return stored;
}

void RelationTable::setColumn(const QString& column, const QString& value, const QString& key)
{
    m_db->executeUpdate(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(m_table, column, m_keyColumn),
                        {value, key});
}

int RelationTable::integer(const QString& stored, int whenNull)
{
    return stored.isNull() ? whenNull : NumberText::intValue(stored);
}

float RelationTable::decimal(const QString& stored, float whenNull)
{
    return stored.isNull() ? whenNull : NumberText::floatValue(stored);
}

QString RelationTable::idKey(const QVariant& id)
{
    return NumberText::integer(NumberText::intValue(id));
}
