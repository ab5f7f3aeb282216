#include "store/SqliteDatabase.h"

#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "store/SqliteStatementCache.h"

#include <sqlite3.h>

#include <QVarLengthArray>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Writes the UTF-8 bytes of a text before `end` and returns how many; -1 when they do not fit.
// A UTF-16 unit takes at most three. Written unit by unit, without a buffer of its own; a text
// with a surrogate is encoded by Qt.
qsizetype writeUtf8(QStringView string, char* to, const char* end)
{
    if (end - to < string.size())
        return -1;
    const char16_t* from = string.utf16();
    char* const start = to;
    for (qsizetype i = 0; i < string.size(); ++i) {
        const char16_t unit = from[i];
        if (unit < 0x80) {
            if (to == end)
                return -1;
            *to++ = char(unit);
            continue;
        }
        if (unit >= 0xd800 && unit < 0xe000) {
            // Surrogates, paired or not, are left to Qt's encoder.
            const QByteArray utf8 = string.toUtf8();
            if (end - start < utf8.size())
                return -1;
            std::memcpy(start, utf8.constData(), size_t(utf8.size()));
            return utf8.size();
        }
        if (end - to < (unit < 0x800 ? 2 : 3))
            return -1;
        if (unit < 0x800) {
            *to++ = char(0xc0 | (unit >> 6));
        } else {
            *to++ = char(0xe0 | (unit >> 12));
            *to++ = char(0x80 | ((unit >> 6) & 0x3f));
        }
        *to++ = char(0x80 | (unit & 0x3f));
    }
    return to - start;
}

enum class BoundAs { Null, Integer, Real, Blob, String, OtherText };

BoundAs boundAs(const QVariant& value)
{
    // Asked of the type itself, without a call per question: a row binds dozens.
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QString>())  // nearly every value the store binds
        return BoundAs::String;
    if (!type.iface() || type == QMetaType::fromType<NullMarker>())  // nothing, or the null marker
        return BoundAs::Null;
    switch (type.id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return BoundAs::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return BoundAs::Real;
    case QMetaType::QByteArray:
        return BoundAs::Blob;
    default:
        return BoundAs::OtherText;
    }
}

// A text that is not a QString, as a text.
QByteArray describedText(const QVariant& value)
{
    return NumberText::describe(value).toUtf8();
}

quint64 nextSerial()
{
    static std::atomic<quint64> serial{0};
    return ++serial;
}

// Binds the text, lent from the room at `free` when it fits (which then moves past it), copied
// by SQLite otherwise.
int bindText(sqlite3_stmt* statement, int parameter, const QString& text, char*& free, const char* end)
{
    const qsizetype bytes = free ? writeUtf8(text, free, end) : -1;
    if (bytes >= 0) {
        // A pointer even for an empty text, or SQLite binds NULL.
        const int rc = sqlite3_bind_text(statement, parameter, free, int(bytes), SQLITE_STATIC);
        free += bytes;
        return rc;
    }
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(statement, parameter, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

using LentArguments = QVarLengthArray<const QVariant*, 32>;

LentArguments lentFrom(const QVariantList& arguments)
{
    LentArguments pointers(arguments.size());
    for (qsizetype i = 0; i < arguments.size(); ++i)
        pointers[i] = &arguments.at(i);
    return pointers;
}

} // namespace

bool SqliteDatabase::bindArguments(sqlite3_stmt* statement, const QVariant* const* arguments, qsizetype count,
                                   bool textsOutliveStep, quint64& valued)
{
    if (sqlite3_bind_parameter_count(statement) != count)
        return false;
    // Lent texts go into one buffer with room for all of them made first, so none moves once
    // bound; the caller runs the statement before the next binding reuses it. Texts of a
    // statement run later, and the few values described as texts, are copied by SQLite.
    QVarLengthArray<BoundAs, 32> kinds(count);
    qsizetype room = 0;
    for (qsizetype i = 0; i < count; ++i) {
        kinds[i] = arguments[i] ? boundAs(*arguments[i]) : BoundAs::Null;
        if (kinds[i] == BoundAs::String)
            room += 3 * static_cast<const QString*>(arguments[i]->constData())->size();
    }
    if (textsOutliveStep)
        m_texts.resize(room);
    char* free = textsOutliveStep ? m_texts.data() : nullptr;
    const quint64 before = valued;
    valued = 0;
    for (int i = 0; i < count; ++i) {
        const quint64 bit = i < 64 ? quint64(1) << i : 0;
        if (kinds[i] == BoundAs::Null) {
            // A parameter left without a value by the statement's last use is NULL already.
            if ((before & bit) && sqlite3_bind_null(statement, i + 1) != SQLITE_OK)
                return false;
            continue;
        }
        valued |= bit;
        const QVariant& value = *arguments[i];
        int rc = SQLITE_ERROR;
        switch (kinds[i]) {
        case BoundAs::Null:
            break;
        case BoundAs::Integer:
            rc = value.typeId() == QMetaType::ULong || value.typeId() == QMetaType::ULongLong
                     ? sqlite3_bind_int64(statement, i + 1, sqlite3_int64(value.toULongLong()))
                     : sqlite3_bind_int64(statement, i + 1, value.toLongLong());
            break;
        case BoundAs::Real:
            rc = sqlite3_bind_double(statement, i + 1, value.toDouble());
            break;
        case BoundAs::Blob: {
            const QByteArray data = value.toByteArray();
            rc = sqlite3_bind_blob64(statement, i + 1, data.constData(), sqlite3_uint64(data.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case BoundAs::String:
            rc = bindText(statement, i + 1, *static_cast<const QString*>(value.constData()), free,
                          m_texts.constData() + room);
            break;
        case BoundAs::OtherText: {
            const QByteArray utf8 = describedText(value);
            rc = sqlite3_bind_text(statement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

SqliteDatabase::SqliteDatabase(const QString& path) : m_path(path), m_serial(nextSerial()) {}

SqliteDatabase::~SqliteDatabase()
{
    close();
}

bool SqliteDatabase::open()
{
    if (m_handle)
        return true;
    sqlite3* handle = nullptr;
    // One thread at a time uses a connection (its statement cache and lent texts need that too), so
    // SQLite's own lock around every call, a lock and an unlock per column read, guards nothing.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &handle, flags, nullptr) != SQLITE_OK) {
        m_openSystemError = handle ? sqlite3_system_errno(handle) : ENOMEM;
        sqlite3_close_v2(handle);
        return false;
    }
    m_handle = handle;
    ++m_statementsRun;
    m_statements = std::make_shared<SqliteStatementCache>();
    return true;
}

void SqliteDatabase::close()
{
    // Idle statements go first; a result set still open finalizes its own statement, and
    // close_v2 defers the real close until it has.
    m_statements.reset();
    ++m_statementsRun;
    if (m_handle)
        sqlite3_close_v2(m_handle);
    m_handle = nullptr;
}

sqlite3_stmt* SqliteDatabase::statementFor(const QString& sql, quint64& kept)
{
    if (!m_handle)
        return nullptr;
    sqlite3_stmt* statement = m_statements->take(sql, &kept);
    if (!statement) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK
            || !statement) {
            sqlite3_finalize(statement);
            return nullptr;
        }
    }
    return statement;
}

sqlite3_stmt* SqliteDatabase::prepare(const QString& sql, const QVariant* const* arguments, qsizetype count,
                                      bool textsOutliveStep, std::optional<quint64>& valued)
{
    quint64 kept = 0;
    sqlite3_stmt* statement = statementFor(sql, kept);
    if (!statement)
        return nullptr;
    if (!bindArguments(statement, arguments, count, textsOutliveStep, kept)) {
        m_statements->giveBack(sql, statement);
        return nullptr;
    }
    valued = count <= 64 ? std::optional<quint64>(kept) : std::nullopt;
    return statement;
}

bool SqliteDatabase::executeUpdate(const QString& sql, const QVariantList& arguments)
{
    const LentArguments pointers = lentFrom(arguments);
    return executeUpdate(sql, pointers.constData(), pointers.size());
}

bool SqliteDatabase::executeUpdate(const QString& sql, const QVariant* const* arguments, qsizetype count)
{
    ++m_statementsRun;
    // Run before anything else binds: the texts need no copy.
    std::optional<quint64> valued;
    sqlite3_stmt* statement = prepare(sql, arguments, count, true, valued);
    if (!statement)
        return false;
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement);
    m_statements->giveBack(sql, statement, valued);
    return rc == SQLITE_DONE;
}

bool SqliteDatabase::hasRow(const QString& sql, const QVariantList& arguments)
{
    const LentArguments pointers = lentFrom(arguments);
    return hasRow(sql, pointers.constData(), pointers.size());
}

bool SqliteDatabase::hasRow(const QString& sql, const QVariant* const* arguments, qsizetype count)
{
    // Stepped once and given back at once: the texts need no copy.
    std::optional<quint64> valued;
    sqlite3_stmt* statement = prepare(sql, arguments, count, true, valued);
    if (!statement)
        return false;
    const bool row = sqlite3_step(statement) == SQLITE_ROW;
    m_statements->giveBack(sql, statement, valued);
    return row;
}

SqliteResultSet SqliteDatabase::executeQuery(const QString& sql, const QVariantList& arguments)
{
    // Its rows are read later, after other statements may have bound theirs: texts are copied.
    // The result set gives it back cleared.
    const LentArguments pointers = lentFrom(arguments);
    std::optional<quint64> valued;
    sqlite3_stmt* statement = prepare(sql, pointers.constData(), pointers.size(), false, valued);
    if (!statement)
        return SqliteResultSet();
    return SqliteResultSet(statement, m_statements, sql);
}

bool SqliteDatabase::executeUpdateOf(const QString& table, const QString& sql, const QVariantList& arguments)
{
    const LentArguments pointers = lentFrom(arguments);
    return executeUpdateOf(table, sql, pointers.constData(), pointers.size());
}

bool SqliteDatabase::executeUpdateOf(const QString& table, const QString& sql, const QVariant* const* arguments,
                                     qsizetype count)
{
    const qint64 before = m_handle ? qint64(sqlite3_total_changes64(m_handle)) : 0;
    const bool done = executeUpdate(sql, arguments, count);
    countAsWriteOf(table, before);
    return done;
}

bool SqliteDatabase::executeUpdateOfTexts(const QString& table, const QString& sql, const QString* const* texts,
                                          qsizetype count)
{
    const qint64 before = m_handle ? qint64(sqlite3_total_changes64(m_handle)) : 0;
    ++m_statementsRun;
    quint64 kept = 0;
    sqlite3_stmt* statement = statementFor(sql, kept);
    bool bound = statement && sqlite3_bind_parameter_count(statement) == count;
    if (bound) {
        // Run before anything else binds: the texts are lent, one after the other.
        qsizetype room = 0;
        for (qsizetype i = 0; i < count; ++i)
            room += 3 * texts[i]->size();
        m_texts.resize(room);
        char* free = m_texts.data();
        for (qsizetype i = 0; bound && i < count; ++i)
            bound = bindText(statement, int(i) + 1, *texts[i], free, m_texts.constData() + room) == SQLITE_OK;
    }
    int rc = SQLITE_ERROR;
    if (bound) {
        rc = sqlite3_step(statement);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(statement);
    }
    if (statement) {
        // Every parameter holds a value now; after a failed binding they are all cleared.
        std::optional<quint64> valued;
        if (bound && count <= 64)
            valued = count == 64 ? ~quint64(0) : (quint64(1) << count) - 1;
        m_statements->giveBack(sql, statement, valued);
    }
    countAsWriteOf(table, before);
    return rc == SQLITE_DONE;
}

void SqliteDatabase::countAsWriteOf(const QString& table, qint64 before)
{
    if (!m_handle)
        return;
    const qint64 changed = qint64(sqlite3_total_changes64(m_handle)) - before;
    if (changed != qint64(sqlite3_changes64(m_handle)))
        return;  // more than the statement's own rows: counted for every table
    const qsizetype place = placeOfTable(table);
    TableWrites& own = place >= 0 ? m_writesByTable[size_t(place)] : m_writesByTable.emplace_back(TableWrites{table});
    for (TableWrites* writes : {&own, &m_tableWrites}) {
        ++writes->statements;
        writes->rowsChanged += changed;
    }
}

qsizetype SqliteDatabase::placeOfTable(const QString& table) const
{
    for (size_t i = 0; i < m_writesByTable.size(); ++i) {
        // The callers name their tables by a kept text: mostly the very same characters.
        const QString& known = m_writesByTable[i].table;
        if (known.constData() == table.constData() || known == table)
            return qsizetype(i);
    }
    return -1;
}

SqliteDatabase::WriteStamp SqliteDatabase::writeStamp() const
{
    // A rollback or a schema change counts as no change in SQLite's own total; the statements
    // run through executeUpdate catch those, SQLite's total a write made by a query.
    return {m_serial, m_statementsRun, m_handle ? qint64(sqlite3_total_changes64(m_handle)) : 0};
}

SqliteDatabase::WriteStamp SqliteDatabase::writeStampOf(const QString& table) const
{
    WriteStamp stamp = writeStamp();
    const qsizetype place = placeOfTable(table);
    const TableWrites* own = place >= 0 ? &m_writesByTable[size_t(place)] : nullptr;
    stamp.statementsRun += (own ? own->statements : 0) - m_tableWrites.statements;
    stamp.rowsChanged += (own ? own->rowsChanged : 0) - m_tableWrites.rowsChanged;
    return stamp;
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

bool SqliteDatabase::lastCallFailed() const
{
    if (!m_handle)
        return true;
    const int code = sqlite3_errcode(m_handle);
    return code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE;
}

bool SqliteDatabase::lastErrorIsDamage() const
{
    return m_handle && SqliteVerdict::isDamage(sqlite3_errcode(m_handle));
}

SqliteVerdict::Reading SqliteDatabase::reading()
{
    ++m_statementsRun;
    return SqliteVerdict::of(m_handle);
}

int SqliteDatabase::lastSystemError() const
{
    return m_handle ? sqlite3_system_errno(m_handle) : m_openSystemError;
}

void SqliteDatabase::setCheckpointOnClose(bool checkpoint)
{
    if (m_handle)
        sqlite3_db_config(m_handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checkpoint ? 0 : 1, nullptr);
}

bool SqliteDatabase::beginTransaction()
{
    const bool begun = executeUpdate(QStringLiteral("BEGIN EXCLUSIVE TRANSACTION"));
    if (begun)
        --m_statementsRun;  // nothing read through this connection changes
    return begun;
}

bool SqliteDatabase::beginReadTransaction()
{
    const bool begun = executeUpdate(QStringLiteral("BEGIN DEFERRED TRANSACTION"));
    if (begun)
        --m_statementsRun;
    return begun;
}

bool SqliteDatabase::commit()
{
    // A commit that fails may have rolled the transaction back: only a kept one changes nothing.
    const bool committed = executeUpdate(QStringLiteral("COMMIT TRANSACTION"));
    if (committed)
        --m_statementsRun;
    bringBackTheSetting();
    return committed;
}

const char* SqliteDatabase::toTheDiskSetting() { return "PRAGMA synchronous=FULL"; }

int SqliteDatabase::synchronousSetting() const
{
    int setting = -1;
    sqlite3_exec(
        m_handle, "PRAGMA synchronous",
        [](void* found, int, char** values, char**) {
            *static_cast<int*>(found) = values[0] ? std::atoi(values[0]) : -1;
            return 0;
        },
        &setting, nullptr);
    return setting;
}

bool SqliteDatabase::beginTransactionToTheDisk()
{
    if (!m_handle)
        return beginTransaction();
    // The setting cannot change within a transaction: it is set before, and read at the commit.
    const int setting = synchronousSetting();
    if (sqlite3_exec(m_handle, toTheDiskSetting(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    m_settingAfterTransaction = setting;
    const bool begun = beginTransaction();
    if (!begun)
        bringBackTheSetting();
    return begun;
}

void SqliteDatabase::bringBackTheSetting()
{
    if (m_settingAfterTransaction < 0 || !m_handle || !sqlite3_get_autocommit(m_handle))
        return;
    const std::string back = "PRAGMA synchronous=" + std::to_string(std::exchange(m_settingAfterTransaction, -1));
    sqlite3_exec(m_handle, back.c_str(), nullptr, nullptr, nullptr);
}

bool SqliteDatabase::rollback()
{
    const bool rolledBack = executeUpdate(QStringLiteral("ROLLBACK TRANSACTION"));
    bringBackTheSetting();
    return rolledBack;
}

bool SqliteDatabase::inTransaction() const
{
    return m_handle && !sqlite3_get_autocommit(m_handle);
}

SqliteDatabase::Checkpoint SqliteDatabase::checkpoint()
{
    if (!m_handle || inTransaction())
        return Checkpoint::Failed;
    int inLog = -1;
    int copied = -1;
    if (sqlite3_wal_checkpoint_v2(m_handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, &inLog, &copied) != SQLITE_OK) {
        const int code = sqlite3_errcode(m_handle) & 0xff;
        return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Checkpoint::Partly : Checkpoint::Failed;
    }
    if (inLog < 0)
        return Checkpoint::Whole;  // no write-ahead log
    return copied == inLog ? Checkpoint::Whole : Checkpoint::Partly;
}

bool SqliteDatabase::fileHasMoved() const
{
    int moved = 0;
    return !m_handle || sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved;
}
