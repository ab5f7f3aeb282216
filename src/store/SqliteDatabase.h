#pragma once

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

    // The write-ahead log. SQLite copies it back into the file by itself inside the commit that
    // takes it past 1,000 pages, and that commit and the next then wait for the disk three more
    // times. From this call on the connection leaves that to its owner: `grown` is told, after
    // every commit to the log, how many pages it holds, and checkpointLog() does the copy. It
    // must not use the connection: it is called inside the commit. Kept across a close and open.
    void takeOverLogCheckpoints(std::function<void(int pagesInLog)> grown);
    // Copies the log back into the file, the file and the log each flushed to the disk, and
    // starts the log again from its beginning: the new start is written and flushed here, so the
    // next commit writes over the old pages without a wait of its own. Outside a transaction only.
    // False when the log could not all go back (another connection reading an older state).
    // `copiedBack` is told once every frame of a log that held any is in the file, on the disk,
    // and before the log starts again over them.
    bool checkpointLog(const std::function<void()>& copiedBack = nullptr);
    // Opens the file for this connection alone, for as long as it is open: SQLite's exclusive
    // locking mode, which reads the file and its log and writes neither, also at its close. InUse
    // when another connection (of this process or another) has the file open; Damaged when it is
    // no database or a damaged one; Failed for a read that failed.
    enum class Hold { Alone, InUse, Damaged, Failed };
    Hold holdAlone();
    // The frames of committed transactions SQLite reads in the write-ahead log beside `copy`, a
    // copy of a database made for the question: SQLite's checkpoint of the copy counts them (and
    // copies them into the copy's file, without waiting for the disk); the log stays as it is,
    // also through the close. Nothing when SQLite could not read it.
    static std::optional<int> framesReadInLogOfCopy(const QString& copy);
    // Starts the write-ahead log, for a log that is empty (new, or copied back): the first commit
    // into it waits for the log's header to reach the disk (and a new log's folder entry), which
    // a commit that changes nothing does here, at a moment the caller chooses, instead of
    // whatever commit comes first. Outside a transaction only. Without `waitingForTheDisk` that
    // commit waits for nothing: its caller keeps the log's header and folder entry on the disk
    // before anything may copy the log back into the file.
    bool startLog(bool waitingForTheDisk = true);
    // For an empty log: the first commit that writes into it starts it without waiting for the
    // disk, and `started` is told once that commit is done (it must not use the connection), to
    // keep the log's header and folder entry on the disk; a commit that writes nothing, or none
    // at all, leaves the log empty. Until then the connection's synchronous setting is OFF, which
    // in a write-ahead log differs only at the log's start and in copies back into the file, and
    // each of those (and the next use after that commit) brings the setting back first. Outside a
    // transaction only.
    void startLogAtFirstWrite(std::function<void()> started);
    // Copies the log back into the file, each flushed to the disk, and cuts the log to nothing, so
    // that an opening finds no log to read. Outside a transaction only; false when the log could
    // not all go back (another connection reading), and it is then left as it was.
    bool emptyLog();

    // Keeps on the disk what the connections of this process committed to the file at `path`:
    // its write-ahead log, and the file itself with `withTheFile` (one written without a wait).
    // It keeps a connection of its own for that, open from one keep to the next, and waits
    // through the descriptors SQLite opened for it: closing a descriptor of anyone else's on the
    // file would drop every lock SQLite holds on it for the process. For a thread that may wait
    // for the disk.
    enum class Kept { Yes, Failed, NoDescriptor };
    static Kept keepCommitted(const QString& path, bool withTheFile);
    // Closes that connection when it is the one to `path`: every close of a connection to a
    // store does it first, so that the store's own close is the last.
    static void releaseLogKeeper(const QString& path);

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
    // Counts the statement just run, which found SQLite's total of changed rows at `before`, as a
    // write to `table` alone where it changed no more than its own rows.
    void bringBackTheSetting();
    void countAsWriteOf(const QString& table, qint64 before);

    void installLogHook();
    // Brings the setting startLogAtFirstWrite() changed back once the log has started (or with
    // `evenUnstarted`, also before), outside a transaction, and tells its caller.
    void settleLogStart(bool evenUnstarted = false);

    QString m_path;
    sqlite3* m_handle = nullptr;
    std::function<void(int)> m_logGrown;
    std::function<void()> m_logStarted;  // told once the log waiting for its first write starts
    int m_settingOnceLogStarted = -1;     // the synchronous setting to bring back then, or -1
    bool m_logHasStarted = false;
    int m_settingAfterTransaction = -1;  // the synchronous setting to bring back, or -1
    const quint64 m_serial;            // unique per connection object of the process
    qint64 m_statementsRun = 0;        // every update, commit, rollback, open and close
    std::shared_ptr<SqliteStatementCache> m_statements;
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
