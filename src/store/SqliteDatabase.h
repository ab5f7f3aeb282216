#pragma once

#include "platform/foundation/SqliteVerdict.h"
#include "store/SqliteResultSet.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SqliteStatementCache;

struct sqlite3;
struct sqlite3_stmt;

// One connection to an SQLite file. Values reach SQL only through `?` markers bound in order:
// nothing and the null marker bind as NULL, numbers as numbers, data as blobs, the rest as text.
// Statements are prepared once per SQL text and kept for the next use.
// Not thread-safe by itself; one thread at a time (see SqliteQueue).
class SqliteDatabase
{
public:
    explicit SqliteDatabase(const QString& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens the file, creating it when missing. True when open.
    bool open();
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    const QString& path() const { return m_path; }

    // A statement that returns no rows. False when it could not be prepared, bound or run.
    bool executeUpdate(const QString& sql, const QVariantList& arguments = {});
    // The same with the arguments lent, `count` of them: a caller that holds its values elsewhere
    // binds them without copying each into a list first. A null pointer binds as NULL.
    bool executeUpdate(const QString& sql, const QVariant* const* arguments, qsizetype count);
    // A query; an empty result set (next() is false) when it cannot be prepared or bound.
    SqliteResultSet executeQuery(const QString& sql, const QVariantList& arguments = {});
    // True when the query gives a row; false also when it cannot be prepared or bound. Without a
    // result set: a check before every save of a download asks it thousands of times.
    bool hasRow(const QString& sql, const QVariantList& arguments);
    bool hasRow(const QString& sql, const QVariant* const* arguments, qsizetype count);

    // The same for a statement that writes `table` and nothing else: reads of other tables,
    // remembered with their table's stamp, stay valid. A statement that changed more rows than its
    // own (a trigger) counts as a write to every table.
    bool executeUpdateOf(const QString& table, const QString& sql, const QVariantList& arguments = {});
    bool executeUpdateOf(const QString& table, const QString& sql, const QVariant* const* arguments, qsizetype count);
    // The same with every argument a text; a null one is bound as an empty text, as
    // executeUpdateOf() binds it.
    bool executeUpdateOfTexts(const QString& table, const QString& sql, const QString* const* texts, qsizetype count);

    // Changes whenever something may have been written through this connection (and differs
    // between connections): a read remembered with its stamp is still what the file holds while
    // the stamp is unchanged, as long as this connection is the file's only writer. Beginning and
    // committing a transaction change nothing read through the connection.
    struct WriteStamp {
        quint64 connection = 0;
        qint64 statementsRun = -1;
        qint64 rowsChanged = -1;
        bool operator==(const WriteStamp& other) const
        {
            return connection == other.connection && statementsRun == other.statementsRun
                   && rowsChanged == other.rowsChanged;
        }
    };
    WriteStamp writeStamp() const;
    // Changes with every write but those of executeUpdateOf to other tables.
    WriteStamp writeStampOf(const QString& table) const;

    qint64 lastInsertRowId() const;
    int changes() const;
    QString lastErrorMessage() const;
    // Whether the last call through the connection failed (a query that found nothing did not).
    bool lastCallFailed() const;
    // Whether the file is no database or its pages are damaged (what the last failure said).
    bool lastErrorIsDamage() const;
    // SQLite's check of the file and its log, as every store of the app is opened with.
    SqliteVerdict::Reading reading();
    // The system's error number behind the last failure (of an open that failed too).
    int lastSystemError() const;
    // Whether this connection, closed last, copies the log into the file and deletes the log, as
    // SQLite does by default. Off, its close leaves the file and the log as they are.
    void setCheckpointOnClose(bool checkpoint);

    bool beginTransaction();
    // A transaction that only reads: its reads see one state of the file, and its begin and
    // commit change no stamp.
    bool beginReadTransaction();
    bool commit();
    // A transaction whose commit waits until it is on the disk, whatever the connection's setting
    // for other commits (a write-ahead log without a wait keeps every commit through a crash of
    // the app, but not always the last ones through a power loss). Its end brings the
    // connection's setting back.
    bool beginTransactionToTheDisk();
    // The setting such a commit runs with, for a program that compares one with it.
    static const char* toTheDiskSetting();
    bool rollback();
    // True between BEGIN and its COMMIT or ROLLBACK.
    bool inTransaction() const;

    // Asks SQLite to copy its write-ahead log back into the file now (a passive checkpoint: it
    // waits for no other connection, nor holds up their commits). With this connection's
    // synchronous setting NORMAL or FULL, SQLite flushes the log before the copy and the file
    // after it: once every frame is back, every commit any connection made to the file is on the
    // disk. Outside a transaction only. Partly when a reader of an older state, or another
    // checkpoint under way, kept some frames in the log; Failed when SQLite could not copy.
    // A file not in write-ahead mode is Whole: its commits waited for the disk themselves.
    enum class Checkpoint { Whole, Partly, Failed };
    Checkpoint checkpoint();
    // Whether the file this connection opened was since moved aside or removed (SQLite's own
    // test): a file made anew at the path is another file.
    bool fileHasMoved() const;

private:
    // PRAGMA synchronous as a number; -1 when it cannot be read.
    int synchronousSetting() const;
    // The statement kept for the SQL text, or a new one; `kept` as SqliteStatementCache::take()
    // tells it.
    sqlite3_stmt* statementFor(const QString& sql, quint64& kept);
    // A statement with the arguments bound. Texts are copied by SQLite unless the caller runs the
    // statement before the next one is bound: then they are lent from m_texts. `valued`: the
    // parameters now holding a value, for giving the statement back (see SqliteStatementCache);
    // none where the statement has too many parameters to tell.
    sqlite3_stmt* prepare(const QString& sql, const QVariant* const* arguments, qsizetype count,
                          bool textsOutliveStep, std::optional<quint64>& valued);
    // `valued`: in, the parameters that may hold a value from the statement's last use; out, those
    // given one now.
    bool bindArguments(sqlite3_stmt* statement, const QVariant* const* arguments, qsizetype count,
                       bool textsOutliveStep, quint64& valued);
    // The synchronous setting beginTransactionToTheDisk() changed, back after its transaction.
    void bringBackTheSetting();
    // Counts the statement just run, which found SQLite's total of changed rows at `before`, as a
    // write to `table` alone where it changed no more than its own rows.
    void countAsWriteOf(const QString& table, qint64 before);

    QString m_path;
    sqlite3* m_handle = nullptr;
    int m_settingAfterTransaction = -1;  // the synchronous setting to bring back, or -1
    const quint64 m_serial;            // unique per connection object of the process
    qint64 m_statementsRun = 0;        // every update, commit, rollback, open and close
    std::shared_ptr<SqliteStatementCache> m_statements;
    int m_openSystemError = 0;         // of the last open that failed
    QByteArray m_texts;                // the lent texts of the statement being run, back to back
    // What executeUpdateOf wrote, per table and in all; every other write counts for every table.
    struct TableWrites {
        QString table;
        qint64 statements = 0;
        qint64 rowsChanged = 0;
    };
    // A few tables, asked for at every insert of a long download: found by a walk.
    // Its place in m_writesByTable; -1 before its first write.
    qsizetype placeOfTable(const QString& table) const;
    std::vector<TableWrites> m_writesByTable;
    TableWrites m_tableWrites;
};
