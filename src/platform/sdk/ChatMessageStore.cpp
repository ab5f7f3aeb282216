#include "platform/sdk/ChatMessageStore.h"

#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/SqliteReadingCopy.h"
#include "platform/foundation/UnreadableFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace {

using StatementGuard = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

void bindValues(sqlite3_stmt* statement, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool) {
            sqlite3_bind_int64(statement, i + 1, v.toLongLong());
        } else {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
}

bool step(sqlite3* db, const char* sql, const QVariantList& values, const std::function<void(sqlite3_stmt*)>& row)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    StatementGuard guard(statement, sqlite3_finalize);
    bindValues(statement, values);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        if (row)
            row(statement);
    return rc == SQLITE_DONE;
}

QString columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

ChatMessage messageFromRow(sqlite3_stmt* statement)
{
    // The whole message is kept as one document; the columns only index it.
    return ChatMessage::fromMap(Json::parse(columnText(statement, 0).toUtf8()).toMap());
}

const char kMessageColumns[] = "SELECT document FROM messages ";

bool isDamageCode(int code)
{
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// Whether SQLite finds the file no database, or a page of it damaged (a read that failed for
// another reason, a disk error, is no damage: the file is kept as it is).
bool isDamaged(sqlite3* db)
{
    bool damaged = false;
    const bool read = step(db, "PRAGMA quick_check(1)", {}, [&damaged](sqlite3_stmt* row) {
        damaged = columnText(row, 0) != QLatin1String("ok");
    });
    return read ? damaged : isDamageCode(sqlite3_errcode(db));
}

// The messages SQLite can still read of a damaged store's copy, one by one by their row, so that
// a damaged page loses only the messages on it.
QStringList readableDocuments(const QString& copy)
{
    QStringList documents;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return documents;
    }
    // A store cut short names more pages in its header than it holds: SQLite reads the pages that
    // are there only with this switch.
    step(db, "PRAGMA writable_schema=ON", {}, nullptr);
    qint64 highest = 0;
    step(db, "SELECT max(rowid) FROM messages", {}, [&highest](sqlite3_stmt* row) { highest = sqlite3_column_int64(row, 0); });
    QList<qint64> rows;
    const bool walked = step(db, "SELECT rowid FROM messages NOT INDEXED ORDER BY rowid", {},
                             [&rows](sqlite3_stmt* row) { rows.append(sqlite3_column_int64(row, 0)); });
    if (!walked) {
        for (qint64 rowid = rows.isEmpty() ? 1 : rows.last() + 1; rowid <= highest; ++rowid)
            rows.append(rowid);
    }
    for (const qint64 rowid : std::as_const(rows))
        step(db, "SELECT document FROM messages WHERE rowid = ?", {rowid},
             [&documents](sqlite3_stmt* row) { documents.append(columnText(row, 0)); });
    sqlite3_close(db);
    return documents;
}

} // namespace

ChatMessageStore::ChatMessageStore(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Looked at before SQLite opens it: a folder in its place cannot be opened, and SQLite would
    // delete the log of an empty file.
    const QFileInfo found(path);
    const bool lostBesideItsLog = found.exists() && (!found.isFile() || (found.size() == 0 && QFileInfo(path + QStringLiteral("-wal")).size() > 0));
    if (!lostBesideItsLog && open(path) && !isDamaged(m_db))
        return;
    // Damaged: set aside as it is, and what SQLite can still read of it comes into a new store.
    sqlite3_close(m_db);
    m_db = nullptr;
    const QString aside = UnreadableFile::moveDatabaseAside(path);
    if (aside.isEmpty() || !open(path))
        return;
    const QString copy = SqliteReadingCopy::make(aside);
    if (!copy.isEmpty()) {
        for (const QString& document : readableDocuments(copy))
            save(ChatMessage::fromMap(Json::parse(document.toUtf8()).toMap()));
    }
    SqliteReadingCopy::remove(copy);
    setAside().post();
}

ChangeNotice& ChatMessageStore::setAside()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}

bool ChatMessageStore::open(const QString& path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, 5000);
    run("PRAGMA journal_mode=WAL", {});
    run("CREATE TABLE IF NOT EXISTS messages (message_id TEXT PRIMARY KEY, chatter TEXT NOT NULL,"
        " is_group INTEGER NOT NULL, stamp INTEGER NOT NULL, unread INTEGER NOT NULL, document TEXT NOT NULL)",
        {});
    run("CREATE INDEX IF NOT EXISTS messages_by_time ON messages (chatter, is_group, stamp)", {});
    return true;
}

ChatMessageStore::~ChatMessageStore()
{
    sqlite3_close(m_db);
}

bool ChatMessageStore::run(const char* sql, const QVariantList& values) const
{
    QMutexLocker lock(&m_mutex);
    return m_db && step(m_db, sql, values, nullptr);
}

QList<ChatMessage> ChatMessageStore::select(const char* sql, const QVariantList& values) const
{
    QList<ChatMessage> messages;
    QMutexLocker lock(&m_mutex);
    if (m_db)
        step(m_db, sql, values, [&](sqlite3_stmt* row) { messages.append(messageFromRow(row)); });
    return messages;
}

bool ChatMessageStore::save(const ChatMessage& message)
{
    const bool unread = !message.isRead;
    return run("INSERT OR REPLACE INTO messages (message_id, chatter, is_group, stamp, unread, document)"
               " VALUES (?, ?, ?, ?, ?, ?)",
               {message.messageId, message.conversationChatter, int(message.isGroup), message.timestampMs(),
                int(unread), QString::fromUtf8(Json::serialize(message.toMap()))});
}

bool ChatMessageStore::remove(const QString& messageId)
{
    return run("DELETE FROM messages WHERE message_id = ?", {messageId});
}

bool ChatMessageStore::removeConversation(const QString& chatter, bool isGroup)
{
    return run("DELETE FROM messages WHERE chatter = ? AND is_group = ?", {chatter, int(isGroup)});
}

std::optional<ChatMessage> ChatMessageStore::message(const QString& messageId) const
{
    const QList<ChatMessage> found =
        select("SELECT document FROM messages WHERE message_id = ?", {messageId});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<ChatMessage> ChatMessageStore::messagesBefore(const QString& chatter, bool isGroup, qint64 beforeMs,
                                                    int count) const
{
    if (count <= 0)
        return {};
    QList<ChatMessage> newestFirst =
        select("SELECT document FROM messages WHERE chatter = ? AND is_group = ? AND stamp < ?"
               " ORDER BY stamp DESC, rowid DESC LIMIT ?",
               {chatter, int(isGroup), beforeMs, count});
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

std::optional<ChatMessage> ChatMessageStore::latestMessage(const QString& chatter, bool isGroup) const
{
    const QList<ChatMessage> found =
        select("SELECT document FROM messages WHERE chatter = ? AND is_group = ? ORDER BY stamp DESC, rowid DESC"
               " LIMIT 1",
               {chatter, int(isGroup)});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

int ChatMessageStore::messageCount(const QString& chatter, bool isGroup) const
{
    int count = 0;
    QMutexLocker lock(&m_mutex);
    if (m_db)
        step(m_db, "SELECT COUNT(*) FROM messages WHERE chatter = ? AND is_group = ?", {chatter, int(isGroup)},
             [&](sqlite3_stmt* row) { count = sqlite3_column_int(row, 0); });
    return count;
}

void ChatMessageStore::markAllAsRead(const QString& chatter, bool isGroup)
{
    const QList<ChatMessage> unread =
        select("SELECT document FROM messages WHERE chatter = ? AND is_group = ? AND unread = 1", {chatter, int(isGroup)});
    for (ChatMessage message : unread) {
        message.isRead = true;
        save(message);
    }
}

QList<ChatMessage> ChatMessageStore::messagesBeingDelivered() const
{
    return select("SELECT document FROM messages WHERE unread = 0 AND json_extract(document, '$.deliveryState') = ?"
                  " ORDER BY stamp, rowid",
                  {int(ChatMessage::DeliveryState::Delivering)});
}

QList<ChatConversation> ChatMessageStore::conversations() const
{
    QList<ChatConversation> list;
    QMutexLocker lock(&m_mutex);
    if (!m_db)
        return list;
    step(m_db,
         "SELECT chatter, is_group, SUM(unread) FROM messages GROUP BY chatter, is_group ORDER BY MIN(rowid)", {},
         [&](sqlite3_stmt* row) {
             list.append({columnText(row, 0), sqlite3_column_int(row, 1) != 0, sqlite3_column_int(row, 2)});
         });
    return list;
}
