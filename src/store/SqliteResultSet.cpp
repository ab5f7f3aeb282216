#include "store/SqliteResultSet.h"

#include "platform/foundation/NullMarker.h"
#include "store/SqliteStatementCache.h"

#include <sqlite3.h>

#include <algorithm>

SqliteResultSet::SqliteResultSet(sqlite3_stmt* statement) : m_statement(statement) {}

SqliteResultSet::SqliteResultSet(sqlite3_stmt* statement, std::weak_ptr<SqliteStatementCache> cache,
                                 const QString& sql)
    : m_statement(statement), m_cache(std::move(cache)), m_sql(sql)
{
}

SqliteResultSet::~SqliteResultSet()
{
    close();
}

SqliteResultSet::SqliteResultSet(SqliteResultSet&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)),
      m_cache(std::move(other.m_cache)),
      m_sql(std::move(other.m_sql)),
      m_onRow(std::exchange(other.m_onRow, false)),
      m_failed(std::exchange(other.m_failed, false)),
      m_columnIndex(std::move(other.m_columnIndex)),
      m_sortedColumns(std::move(other.m_sortedColumns)),
      m_emptyRow(std::move(other.m_emptyRow)),
      m_lastTexts(std::move(other.m_lastTexts))
{
}

SqliteResultSet& SqliteResultSet::operator=(SqliteResultSet&& other) noexcept
{
    if (this != &other) {
        close();
        m_statement = std::exchange(other.m_statement, nullptr);
        m_cache = std::move(other.m_cache);
        m_sql = std::move(other.m_sql);
        m_onRow = std::exchange(other.m_onRow, false);
        m_failed = std::exchange(other.m_failed, false);
        m_columnIndex = std::move(other.m_columnIndex);
        m_sortedColumns = std::move(other.m_sortedColumns);
        m_emptyRow = std::move(other.m_emptyRow);
        m_lastTexts = std::move(other.m_lastTexts);
    }
    return *this;
}

bool SqliteResultSet::next()
{
    if (!m_statement) {
        m_failed = true;
        return false;
    }
    const int stepped = sqlite3_step(m_statement);
    m_onRow = stepped == SQLITE_ROW;
    m_failed = !m_onRow && stepped != SQLITE_DONE;
    return m_onRow;
}

void SqliteResultSet::close()
{
    if (m_statement) {
        if (const std::shared_ptr<SqliteStatementCache> cache = m_cache.lock())
            cache->giveBack(m_sql, m_statement);
        else
            sqlite3_finalize(m_statement);
    }
    m_statement = nullptr;
    m_cache.reset();
    m_onRow = false;
}

int SqliteResultSet::columnCount() const
{
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

int SqliteResultSet::columnIndexForName(const QString& name) const
{
    if (!m_statement)
        return -1;
    if (m_columnIndex.isEmpty()) {
        const int count = sqlite3_column_count(m_statement);
        for (int i = 0; i < count; ++i)
            m_columnIndex.insert(QString::fromUtf8(sqlite3_column_name(m_statement, i)).toLower(), i);
    }
    return m_columnIndex.value(name.toLower(), -1);
}

bool SqliteResultSet::hasRow(int index) const
{
    return m_statement && m_onRow && index >= 0 && index < sqlite3_column_count(m_statement);
}

QString SqliteResultSet::stringForColumn(const QString& name) const
{
    return stringForColumnIndex(columnIndexForName(name));
}

QString SqliteResultSet::stringForColumnIndex(int index) const
{
    if (!hasRow(index) || sqlite3_column_type(m_statement, index) == SQLITE_NULL)
        return QString();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    const int bytes = sqlite3_column_bytes(m_statement, index);
    // An empty text is still a text, not nothing.
    return text ? QString::fromUtf8(text, bytes) : QString(QLatin1String(""));
}

QByteArray SqliteResultSet::dataForColumn(const QString& name) const
{
    const int index = columnIndexForName(name);
    if (!hasRow(index) || sqlite3_column_type(m_statement, index) == SQLITE_NULL)
        return QByteArray();
    const void* blob = sqlite3_column_blob(m_statement, index);
    const int bytes = sqlite3_column_bytes(m_statement, index);
    return QByteArray(static_cast<const char*>(blob), bytes);
}

QByteArrayView SqliteResultSet::utf8ForColumnIndex(int index) const
{
    if (!hasRow(index))
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_statement, index)) : QByteArrayView();
}

qint64 SqliteResultSet::longLongForColumnIndex(int index) const
{
    return hasRow(index) ? sqlite3_column_int64(m_statement, index) : 0;
}

bool SqliteResultSet::columnIsNull(const QString& name) const
{
    const int index = columnIndexForName(name);
    return !hasRow(index) || sqlite3_column_type(m_statement, index) == SQLITE_NULL;
}

QVariant SqliteResultSet::objectForColumnIndex(int index) const
{
    if (!hasRow(index))
        return QVariant();
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_statement, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, index));
    case SQLITE_BLOB: {
        const void* blob = sqlite3_column_blob(m_statement, index);
        return QVariant(QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(m_statement, index)));
    }
    case SQLITE_NULL:
        return NullMarker::value();
    default:
        return QVariant(stringForColumnIndex(index));
    }
}

QString SqliteResultSet::sharedTextForColumnIndex(int index) const
{
    if (!m_statement || !m_onRow || index < 0)
        return QString();
    if (m_lastTexts.empty())
        m_lastTexts.resize(size_t(sqlite3_column_count(m_statement)));
    if (size_t(index) >= m_lastTexts.size())
        return QString();
    // A text column gives no text only for NULL; the type is not asked, each call takes the lock.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    return text ? repeatedText(index, text, sqlite3_column_bytes(m_statement, index)) : QString();
}

QString SqliteResultSet::repeatedTextForColumnIndex(int index) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    if (!text)
        return QString(QLatin1String(""));
    return repeatedText(index, text, sqlite3_column_bytes(m_statement, index));
}

QString SqliteResultSet::repeatedText(int index, const char* text, int bytes) const
{
    LastText& last = m_lastTexts[size_t(index)];
    // The same bytes decode to the same text. Compared inline: the texts are a few bytes long.
    bool same = !last.text.isNull() && last.bytes.size() == size_t(bytes);
    for (int i = 0; same && i < bytes; ++i)
        same = last.bytes[size_t(i)] == text[i];
    if (!same) {
        last.bytes.assign(text, size_t(bytes));
        last.text = QString::fromUtf8(text, bytes);
    }
    return last.text;
}

QVariantMap SqliteResultSet::resultDictionary() const
{
    if (!m_statement || !m_onRow)
        return QVariantMap();
    if (m_sortedColumns.empty()) {
        const int count = sqlite3_column_count(m_statement);
        for (int i = 0; i < count; ++i)
            m_sortedColumns.emplace_back(QString::fromUtf8(sqlite3_column_name(m_statement, i)), i);
        // A name given twice keeps its last column, as inserting in column order did.
        std::stable_sort(m_sortedColumns.begin(), m_sortedColumns.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto kept = std::unique(m_sortedColumns.rbegin(), m_sortedColumns.rend(),
                                      [](const auto& a, const auto& b) { return a.first == b.first; });
        m_sortedColumns.erase(m_sortedColumns.begin(), kept.base());
        for (const auto& [name, index] : m_sortedColumns)
            m_emptyRow.insert(m_emptyRow.cend(), name, QVariant());
        m_lastTexts.resize(size_t(count));
    }
    // Every row has the same keys: a copy of the empty row is the whole tree at once, without a
    // key comparison, and its values are then filled in key order.
    static const QVariant null = NullMarker::value();
    QVariantMap row = m_emptyRow;
    auto slot = row.begin();
    for (const auto& [name, index] : m_sortedColumns) {
        switch (sqlite3_column_type(m_statement, index)) {
        case SQLITE_TEXT:
            slot.value() = QVariant(repeatedTextForColumnIndex(index));
            break;
        case SQLITE_NULL:
            slot.value() = null;
            break;
        default:
            slot.value() = objectForColumnIndex(index);
            break;
        }
        ++slot;
    }
    return row;
}
