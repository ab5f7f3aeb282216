#include "store/SqliteDatabase.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/SqliteStatementCache.h"

#include <sqlite3.h>

namespace {

bool bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (!value.isValid() || NullMarker::is(value))
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, index, sqlite3_int64(value.toULongLong())) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return sqlite3_bind_blob64(statement, index, data.constData(), sqlite3_uint64(data.size()),
                                   SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        QString described;
        if (value.typeId() != QMetaType::QString)
            described = NumberText::describe(value);
        const QString& string =
            value.typeId() == QMetaType::QString ? *static_cast<const QString*>(value.constData()) : described;
        // Most values are short plain ASCII: no UTF-8 copy on the heap for those.
        char ascii[128];
        if (string.size() <= qsizetype(sizeof ascii)) {
            qsizetype i = 0;
            for (; i < string.size() && string.at(i).unicode() < 0x80; ++i)
                ascii[i] = char(string.at(i).unicode());
            if (i == string.size())
                return sqlite3_bind_text(statement, index, ascii, int(i), SQLITE_TRANSIENT) == SQLITE_OK;
        }
        const QByteArray text = string.toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }
    }
}

} // namespace

SqliteDatabase::SqliteDatabase(const QString& path) : m_path(path) {}

SqliteDatabase::~SqliteDatabase()
{
    close();
}

bool SqliteDatabase::open()
{
    if (m_handle)
        return true;
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &handle, flags, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(handle);
        return false;
    }
    m_handle = handle;
    m_statements = std::make_shared<SqliteStatementCache>();
    return true;
}

void SqliteDatabase::close()
{
    // Idle statements go first; a result set still open finalizes its own statement, and
    // close_v2 defers the real close until it has.
    m_statements.reset();
    if (m_handle)
        sqlite3_close_v2(m_handle);
    m_handle = nullptr;
}

sqlite3_stmt* SqliteDatabase::prepare(const QString& sql, const QVariantList& arguments)
{
    if (!m_handle)
        return nullptr;
    sqlite3_stmt* statement = m_statements->take(sql);
    if (!statement) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK
            || !statement) {
            sqlite3_finalize(statement);
            return nullptr;
        }
    }
    bool bound = sqlite3_bind_parameter_count(statement) == arguments.size();
    for (int i = 0; bound && i < arguments.size(); ++i)
        bound = bindValue(statement, i + 1, arguments.at(i));
    if (!bound) {
        m_statements->giveBack(sql, statement);
        return nullptr;
    }
    return statement;
}

bool SqliteDatabase::executeUpdate(const QString& sql, const QVariantList& arguments)
{
    sqlite3_stmt* statement = prepare(sql, arguments);
    if (!statement)
        return false;
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement);
    m_statements->giveBack(sql, statement);
    return rc == SQLITE_DONE;
}

SqliteResultSet SqliteDatabase::executeQuery(const QString& sql, const QVariantList& arguments)
{
    sqlite3_stmt* statement = prepare(sql, arguments);
    if (!statement)
        return SqliteResultSet();
    return SqliteResultSet(statement, m_statements, sql);
}

qint64 SqliteDatabase::lastInsertRowId() const
{
    return m_handle ? sqlite3_last_insert_rowid(m_handle) : 0;
}

int SqliteDatabase::changes() const
{
    return m_handle ? sqlite3_changes(m_handle) : 0;
}

QString SqliteDatabase::lastErrorMessage() const
{
    return m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QStringLiteral("database not open");
}

bool SqliteDatabase::beginTransaction()
{
    return executeUpdate(QStringLiteral("BEGIN EXCLUSIVE TRANSACTION"));
}

bool SqliteDatabase::commit()
{
    return executeUpdate(QStringLiteral("COMMIT TRANSACTION"));
}

bool SqliteDatabase::rollback()
{
    return executeUpdate(QStringLiteral("ROLLBACK TRANSACTION"));
}

bool SqliteDatabase::inTransaction() const
{
    return m_handle && !sqlite3_get_autocommit(m_handle);
}
