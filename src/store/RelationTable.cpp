#include "store/RelationTable.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/QuenvarDBManager.h"
#include "store/StoreTransaction.h"

#include <QHash>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>

namespace {

QStringList without(QStringList columns, const QString& column)
{
    columns.removeAll(column);
    return columns;
}

// Whether a read gives the texts back as they are once written, an empty text for none at all
// (an empty text is stored as one, never as NULL): false for one with a lone surrogate.
bool readsBackAsWritten(std::vector<QString>& texts)
{
    bool exact = true;
    for (QString& text : texts) {
        if (text.isNull())
            text = QStringLiteral("");
        else if (!QStringView(text).isValidUtf16())
            exact = false;
    }
    return exact;
}

// Equal texts, a NULL equal only to a NULL.
bool sameTexts(const std::vector<QString>& a, const std::vector<QString>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].isNull() != b[i].isNull() || a[i] != b[i])
            return false;
    }
    return true;
}

// The rows each key text is stored in. A key is mostly in one row: one hash entry per key holds
// its last row, and each row names the row before it with the same key, if any.
class KeyPlaces
{
public:
    explicit KeyPlaces(qsizetype keys) { m_last.reserve(keys); }

    void add(const QString& key, int row)
    {
        if (m_earlier.size() <= size_t(row))
            m_earlier.resize(size_t(row) + 1, -1);
        const auto it = m_last.find(key);
        if (it == m_last.end()) {
            m_last.insert(key, row);
        } else {
            m_earlier[size_t(row)] = *it;
            *it = row;
        }
    }

    QVarLengthArray<int, 4> rowsOf(const QString& key) const
    {
        QVarLengthArray<int, 4> rows;
        for (int row = m_last.value(key, -1); row >= 0; row = m_earlier[size_t(row)])
            rows.append(row);
        return rows;
    }

private:
    QHash<QString, int> m_last;
    std::vector<int> m_earlier;
};

} // namespace

RelationTable::RelationTable(const QString& table, const QString& keyColumn, const QStringList& columns)
    : m_table(table), m_keyColumn(keyColumn), m_columns(columns), m_keyIndex(int(columns.indexOf(keyColumn))),
      m_db(QuenvarDBManager::defaultDBManager()->dataBase()),
      m_updateSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                      .arg(m_table, without(m_columns, m_keyColumn).join(QStringLiteral(" = ?, ")), m_keyColumn)),
      m_insertSql(QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                      .arg(m_table, m_columns.join(u','), QStringLiteral("?,").repeated(m_columns.size() - 1) + u'?')),
      m_selectSql(QStringLiteral("SELECT %1, typeof(%2) = 'text' FROM %3 ORDER BY id")
                      .arg(m_columns.join(u','), m_keyColumn, m_table))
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
    m_db->executeUpdateOf(m_table, m_insertSql, values);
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
    return m_db->executeUpdateOf(m_table, m_updateSql, arguments.constData(), arguments.size());
}

bool RelationTable::updateTexts(const Row& texts)
{
    QVarLengthArray<const QString*, 32> arguments;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (int(i) != m_keyIndex)
            arguments.append(&texts[i]);
    }
    arguments.append(&texts[size_t(m_keyIndex)]);
    return m_db->executeUpdateOfTexts(m_table, m_updateSql, arguments.constData(), arguments.size());
}

bool RelationTable::insertTexts(const Row& texts)
{
    QVarLengthArray<const QString*, 32> arguments;
    for (const QString& text : texts)
        arguments.append(&text);
    return m_db->executeUpdateOfTexts(m_table, m_insertSql, arguments.constData(), arguments.size());
}

void RelationTable::saveList(qsizetype count, const std::function<QVariant(qsizetype)>& keyAt,
                             const std::function<void(qsizetype, Row&)>& textsAt)
{
    const StoreTransaction batch(m_db);
    // The rows as they will be once written, kept for the next read when every write went as
    // foreseen.
    std::shared_ptr<const KeptTableRows::Rows> before = storedRows();
    KeptTableRows::forget(m_table);
    auto after = before.use_count() == 1 ? std::const_pointer_cast<KeptTableRows::Rows>(before)
                                          : std::make_shared<KeptTableRows::Rows>(*before);
    before.reset();
    // Into an empty table nothing is removed: the listed keys are gathered only when rows are stored.
    bool foreseen = true;
    if (!after->texts.empty()) {
        QSet<QString> kept;
        kept.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            kept.insert(idKey(keyAt(i)));
        foreseen = keepOnly(kept, *after);
    }
    after->texts.reserve(after->texts.size() + size_t(count));
    after->keyIsText.reserve(after->keyIsText.size() + size_t(count));
    // Where each key is stored: the update finds a row only by the same text of its key, so for a
    // key no row holds the insert comes at once.
    KeyPlaces places(qsizetype(after->texts.size()) + count);
    for (size_t r = 0; r < after->texts.size(); ++r) {
        if (after->keyIsText[r])
            places.add(after->texts[r][size_t(m_keyIndex)], int(r));
    }
    Row texts;
    for (qsizetype i = 0; i < count; ++i) {
        textsAt(i, texts);
        if (texts.size() != size_t(m_columns.size())) {
            foreseen = false;
            continue;
        }
        const bool known = readsBackAsWritten(texts);
        // A text key is found by the text the row reads back.
        const QString key = texts[size_t(m_keyIndex)];
        const QVarLengthArray<int, 4> stored = places.rowsOf(key);
        if (!stored.isEmpty()) {
            if (known && std::all_of(stored.begin(), stored.end(),
                                     [&](int r) { return sameTexts(after->texts[size_t(r)], texts); }))
                continue;
            if (updateTexts(texts) && m_db->changes() > 0) {
                foreseen = foreseen && known && m_db->changes() == stored.size();
                for (auto it = stored.begin(); known && it != stored.end(); ++it)
                    after->texts[size_t(*it)] = texts;
                continue;
            }
        }
        if (!insertTexts(texts) || !known) {
            foreseen = false;
            continue;
        }
        places.add(key, int(after->texts.size()));
        after->texts.push_back(std::move(texts));
        after->keyIsText.push_back(true);
    }
    if (foreseen)
        KeptTableRows::keep(m_table, m_db->writeStampOf(m_table), std::move(after));
}

void RelationTable::readRows(const std::function<void(const Row&)>& read) const
{
    const std::shared_ptr<const KeptTableRows::Rows> stored = storedRows();
    for (const Row& row : stored->texts)
        read(row);
}

qsizetype RelationTable::storedRowCount() const
{
    return qsizetype(storedRows()->texts.size());
}

std::shared_ptr<const KeptTableRows::Rows> RelationTable::storedRows() const
{
    const SqliteDatabase::WriteStamp stamp = m_db->writeStampOf(m_table);
    if (std::shared_ptr<const KeptTableRows::Rows> kept = KeptTableRows::find(m_table, stamp))
        return kept;
    auto rows = std::make_shared<KeptTableRows::Rows>();
    const int count = int(m_columns.size());
    {
        SqliteResultSet rs = m_db->executeQuery(m_selectSql);
        while (rs.next()) {
            Row row(static_cast<size_t>(count));
            for (int c = 0; c < count; ++c)
                row[size_t(c)] = rs.sharedTextForColumnIndex(c);
            rows->texts.push_back(std::move(row));
            rows->keyIsText.push_back(rs.longLongForColumnIndex(count) != 0);
        }
    }
    KeptTableRows::keep(m_table, stamp, rows);
    return rows;
}

bool RelationTable::remove(const QString& key)
{
    return m_db->executeUpdateOf(m_table, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, m_keyColumn), {key});
}

void RelationTable::prune(const QSet<QString>& kept)
{
    KeptTableRows::Rows rows = *storedRows();
    keepOnly(kept, rows);
}

bool RelationTable::keepOnly(const QSet<QString>& kept, KeptTableRows::Rows& rows)
{
    const StoreTransaction batch(m_db);
    // A row goes by the "%d" form of its key, and with it every row holding that form as its key;
    // a row without a key is never removed.
    bool removedAll = true;
    QSet<QString> removed;
    for (const Row& row : rows.texts) {
        const QString& key = row[size_t(m_keyIndex)];
        if (key.isNull())
            continue;
        const QString listed = idKey(key);
        if (!kept.contains(listed) && !removed.contains(listed)) {
            removedAll = remove(listed) && removedAll;
            removed.insert(listed);
        }
    }
    if (removed.isEmpty())
        return removedAll;
    size_t left = 0;
    for (size_t r = 0; r < rows.texts.size(); ++r) {
        if (rows.keyIsText[r] && removed.contains(rows.texts[r][size_t(m_keyIndex)]))
            continue;
        if (left != r) {
            rows.texts[left] = std::move(rows.texts[r]);
            rows.keyIsText[left] = rows.keyIsText[r];
        }
        ++left;
    }
    rows.texts.resize(left);
    rows.keyIsText.resize(left);
    return removedAll;
}

void RelationTable::setColumn(const QString& column, const QString& value, const QString& key)
{
    m_db->executeUpdateOf(m_table, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(m_table, column, m_keyColumn),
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
