#pragma once

#include "store/KeptTableRows.h"
#include "store/SqliteDatabase.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

// A table of the account's relations kept by a server id in its key column, which the save keeps
// unique. Rows are read back as texts in the order of the columns; a NULL is a null QString.
class RelationTable
{
protected:
    // `keyColumn` is one of `columns`.
    RelationTable(const QString& table, const QString& keyColumn, const QStringList& columns);

    using Row = std::vector<QString>;
    // A stored value as text, NULL as an empty one.
    static QString text(const QString& stored) { return stored.isNull() ? QStringLiteral("") : stored; }
    // A stored value's leading integer; `whenNull` for NULL.
    static int integer(const QString& stored, int whenNull = 0);
    static float decimal(const QString& stored, float whenNull);

    bool exists(const QVariant& key) const;
    // Updates the rows holding the key among `values` (which follow columns()), or inserts one.
    void save(const QVariantList& values);
    // False when the statement could not run; changes() then tells nothing of this row.
    bool update(const QVariantList& values);
    // What a download of the whole list leaves, in one transaction: every item saved, with the
    // texts `row` gives for the columns, and every stored row whose key, in its "%d" form, is not
    // among the items' keys (`key`, the text `row` puts in the key column) removed. A row already
    // stored with the same values is left as it is. Each item's texts are made when it is stored,
    // one item after the other, and bound as they are.
    template <typename Item, typename Key>
    void saveList(const QList<Item>& items, void (*row)(const Item&, Row&), Key key)
    {
        saveList(
            items.size(), [&](qsizetype i) { return QVariant(std::invoke(key, items.at(i))); },
            [&](qsizetype i, Row& texts) { row(items.at(i), texts); });
    }
    // Calls `read` with every stored row, in the order they were added. The rows read or written
    // last are kept while nothing else writes the table, and read from there.
    void readRows(const std::function<void(const Row&)>& read) const;
    qsizetype storedRowCount() const;
    int columnIndex(const QString& column) const { return int(m_columns.indexOf(column)); }
    bool remove(const QString& key);
    // Removes every row whose key, in its "%d" form, is not among `kept`.
    void prune(const QSet<QString>& kept);
    void setColumn(const QString& column, const QString& value, const QString& key);

    static QString idKey(const QVariant& id);  // "%d" of the id's integer value
    // A row's texts put in place, each shared with the model it came from.
    template <typename... Texts>
    static void fill(Row& row, const Texts&... texts)
    {
        row.resize(sizeof...(Texts));
        size_t column = 0;
        ((row[column++] = texts), ...);
    }

private:
    void saveList(qsizetype count, const std::function<QVariant(qsizetype)>& keyAt,
                  const std::function<void(qsizetype, Row&)>& textsAt);
    // update() and the insert for a row of texts.
    bool updateTexts(const Row& texts);
    bool insertTexts(const Row& texts);
    std::shared_ptr<const KeptTableRows::Rows> storedRows() const;
    // Removes the rows as prune() does, from the table and from `rows`; false when a removal failed.
    bool keepOnly(const QSet<QString>& kept, KeptTableRows::Rows& rows);

    QString m_table;
    QString m_keyColumn;
    QStringList m_columns;
    int m_keyIndex;
    std::shared_ptr<SqliteDatabase> m_db;
    // Built once: a download saves a thousand rows. The update leaves the key as it is: a row
    // found by it holds it already, and an update of the column it finds rows by costs SQLite a
    // list of the rows first.
    QString m_updateSql;
    QString m_insertSql;
    QString m_selectSql;  // the columns, then whether the key is a text
};
