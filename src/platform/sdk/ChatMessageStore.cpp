#include "platform/sdk/ChatMessageStore.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/KillPoint.h"
#include "platform/foundation/OwedSetAside.h"
#include "platform/foundation/SqliteReadingCopy.h"
#include "platform/foundation/SqliteVerdict.h"
#include "platform/foundation/UnreadableFile.h"
#include "platform/sdk/SdkLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutexLocker>

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <utility>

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

using Reading = SqliteVerdict::Reading;

// What SQLite reads of the file on one connection.
Reading readingOnce(const QString& path)
{
    sqlite3* db = nullptr;
    Reading reading = Reading::Failed;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        == SQLITE_OK)
        reading = SqliteVerdict::of(db);
    sqlite3_close(db);
    return reading;
}

// The file is taken for damaged only when SQLite says so twice, each time on a new connection: a
// read that failed once may come back as a page of zeros, and that is no damage. A store that
// no attempt could read is unreadable now.
Reading readingOf(const QString& path)
{
    // Looked at before SQLite opens it: a folder in its place cannot be opened, SQLite would
    // delete the log of an empty file, and it takes an empty file for a new store. A store is
    // never empty once made (open() makes it whole under another name), so an empty file is one
    // that lost what it held.
    const QFileInfo found(path);
    if (!found.exists() && !found.isSymLink())
        return Reading::Sound;
    if (!found.isFile() || found.size() == 0)
        return Reading::Damaged;
    constexpr int kAttempts = 3;
    int damaged = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const Reading reading = readingOnce(path);
        if (reading == Reading::Sound)
            return reading;
        if (reading == Reading::Damaged && ++damaged == 2)
            return reading;
    }
    return Reading::Failed;
}

sqlite3* openCopy(const QString& copy)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // A store cut short names more pages in its header than it holds: SQLite reads the pages that
    // are there only with this switch.
    step(db, "PRAGMA writable_schema=ON", {}, nullptr);
    return db;
}

// Behind a damaged page high in the table (its root above all) SQLite reaches none of the pages
// below it. Each page of the copy is then named to SQLite, in the copy's schema, as the root of
// a table of the messages' columns: a page of the table's rows gives them, any other fails its
// read. SQLite reads every row itself; the copy is thrown away after.
void readPageByPage(const QString& copy, QMap<qint64, QString>& documents)
{
    sqlite3* db = openCopy(copy);
    if (!db)
        return;
    qint64 pages = 0;
    step(db, "PRAGMA page_count", {}, [&pages](sqlite3_stmt* row) { pages = sqlite3_column_int64(row, 0); });
    bool named = step(db, "BEGIN", {}, nullptr);
    for (qint64 page = 2; named && page <= pages; ++page) {
        const QString table = QStringLiteral("page_%1").arg(page);
        named = step(db, "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('table', ?, ?, ?, ?)",
                     {table, table, page,
                      QStringLiteral("CREATE TABLE %1 (message_id, chatter, is_group, stamp, unread, document)").arg(table)},
                     nullptr);
    }
    named = named && step(db, "COMMIT", {}, nullptr);
    sqlite3_close(db);
    if (!named || !(db = openCopy(copy)))
        return;
    for (qint64 page = 2; page <= pages; ++page) {
        const QByteArray select = QStringLiteral("SELECT rowid, document FROM page_%1").arg(page).toUtf8();
        QMap<qint64, QString> found;
        const bool read = step(db, select.constData(), {}, [&found](sqlite3_stmt* row) {
            found.insert(sqlite3_column_int64(row, 0), columnText(row, 1));
        });
        if (!read)
            continue;
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            if (!documents.contains(it.key()))
                documents.insert(it.key(), it.value());
        }
    }
    sqlite3_close(db);
}

// The messages SQLite can still read of a damaged store's copy, by their row, one by one, so that
// a damaged page loses only the messages on it.
QStringList readableDocuments(const QString& copy)
{
    QMap<qint64, QString> documents;
    sqlite3* db = openCopy(copy);
    if (!db)
        return {};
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
             [&documents, rowid](sqlite3_stmt* row) { documents.insert(rowid, columnText(row, 0)); });
    sqlite3_close(db);
    if (!walked)
        readPageByPage(copy, documents);
    QStringList messages;
    for (const QString& document : std::as_const(documents)) {
        // A row of another table read as one of the messages' is no message.
        if (!ChatMessage::fromMap(Json::parse(document.toUtf8()).toMap()).messageId.isEmpty())
            messages.append(document);
    }
    return messages;
}

} // namespace

ChatMessageStore::ChatMessageStore(const QString& path) : m_path(path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QMutexLocker lock(&m_mutex);
    openOrSalvage();
}

void ChatMessageStore::openOrSalvage()
{
    const OwedSetAside salvage(m_path, QStringLiteral(".unreadable-salvage"));
    // A salvage a kill interrupted, or a damaged store set aside now.
    QString aside = salvage.owed();
    if (aside.isEmpty()) {
        switch (readingOf(m_path)) {
        case Reading::Sound:
            open(m_path);
            return;
        case Reading::Failed:
            // Kept as it is; the next call tries it again.
            if (!std::exchange(m_toldUnreadable, true))
                unreadableNow().post();
            return;
        case Reading::Damaged:
            // Told across a kill until the user has seen it.
            damagedAlert().note(QStringLiteral("chat store set aside"));
            aside = salvage.setAside("chat-store-salvage-owed", "chat-store-set-aside");
            if (aside.isEmpty())
                return;
            break;
        }
    }
    if (!open(m_path))
        return;
    const QString copy = SqliteReadingCopy::make(aside);
    const QStringList documents = copy.isEmpty() ? QStringList() : readableDocuments(copy);
    SqliteReadingCopy::remove(copy);
    // All at once: a kill on the way leaves the new store empty and the salvage owed.
    bool saved = step(m_db, "BEGIN IMMEDIATE", {}, nullptr);
    for (const QString& document : documents)
        saved = saved && insert(ChatMessage::fromMap(Json::parse(document.toUtf8()).toMap()));
    KillPoint::reach("chat-store-salvaged");
    if (!saved || !step(m_db, "COMMIT", {}, nullptr)) {
        step(m_db, "ROLLBACK", {}, nullptr);
        return;
    }
    KillPoint::reach("chat-store-salvage-committed");
    qCWarning(lcSdk).noquote() << "the damaged chat store was set aside as" << aside << "and"
                               << documents.size() << "messages kept";
    setAside().post();
    salvage.done();
}

ChangeNotice& ChatMessageStore::setAside()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}

AlertOwed ChatMessageStore::damagedAlert()
{
    return AlertOwed(AppHome::filePath(QStringLiteral("chat-store-damaged.alert-owed")));
}

ChangeNotice& ChatMessageStore::unreadableNow()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}

bool ChatMessageStore::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_db != nullptr;
}

namespace {

// Columns and index of the store, made on a connection to it.
void makeTable(sqlite3* db)
{
    step(db, "PRAGMA journal_mode=WAL", {}, nullptr);
    step(db,
         "CREATE TABLE IF NOT EXISTS messages (message_id TEXT PRIMARY KEY, chatter TEXT NOT NULL,"
         " is_group INTEGER NOT NULL, stamp INTEGER NOT NULL, unread INTEGER NOT NULL, document TEXT NOT NULL)",
         {}, nullptr);
    step(db, "CREATE INDEX IF NOT EXISTS messages_by_time ON messages (chatter, is_group, stamp)", {}, nullptr);
}

// A new store is made whole under another name and then given its own: SQLite makes its file
// empty first, and an empty file at the path would read as a store that lost its messages.
void makeNewStore(const QString& path)
{
    if (QFileInfo::exists(path))
        return;
    const QString fresh = path + QStringLiteral(".new");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(fresh + QLatin1String(suffix));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fresh.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        KillPoint::reach("chat-store-new-file-made");
        makeTable(db);
    }
    // The last connection's close moves the log into the file and removes it.
    sqlite3_close(db);
    KillPoint::reach("chat-store-new-file-filled");
    if (QFileInfo(fresh).size() > 0 && !QFileInfo::exists(fresh + QStringLiteral("-wal")))
        QFile::rename(fresh, path);
    QFile::remove(fresh);
}

} // namespace

bool ChatMessageStore::open(const QString& path)
{
    makeNewStore(path);
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, 5000);
    makeTable(m_db);
    return true;
}

ChatMessageStore::~ChatMessageStore()
{
    sqlite3_close(m_db);
}

bool ChatMessageStore::run(const char* sql, const QVariantList& values) const
{
    QMutexLocker lock(&m_mutex);
    return opened() && step(m_db, sql, values, nullptr);
}

QList<ChatMessage> ChatMessageStore::select(const char* sql, const QVariantList& values) const
{
    QList<ChatMessage> messages;
    QMutexLocker lock(&m_mutex);
    if (opened())
        step(m_db, sql, values, [&](sqlite3_stmt* row) { messages.append(messageFromRow(row)); });
    return messages;
}

bool ChatMessageStore::opened() const
{
    // A store unreadable at its opening is tried again at each use, until it can be read.
    if (!m_db)
        const_cast<ChatMessageStore*>(this)->openOrSalvage();
    return m_db != nullptr;
}

bool ChatMessageStore::insert(const ChatMessage& message)
{
    return step(m_db,
                "INSERT OR REPLACE INTO messages (message_id, chatter, is_group, stamp, unread, document)"
                " VALUES (?, ?, ?, ?, ?, ?)",
                {message.messageId, message.conversationChatter, int(message.isGroup), message.timestampMs(),
                 int(!message.isRead), QString::fromUtf8(Json::serialize(message.toMap()))},
                nullptr);
}

bool ChatMessageStore::save(const ChatMessage& message)
{
    QMutexLocker lock(&m_mutex);
    return opened() && insert(message);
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
    if (opened())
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
    if (!opened())
        return list;
    step(m_db,
         "SELECT chatter, is_group, SUM(unread) FROM messages GROUP BY chatter, is_group ORDER BY MIN(rowid)", {},
         [&](sqlite3_stmt* row) {
             list.append({columnText(row, 0), sqlite3_column_int(row, 1) != 0, sqlite3_column_int(row, 2)});
         });
    return list;
}
