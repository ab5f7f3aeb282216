#pragma once

#include "store/SqliteDatabase.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The dev server's one SQLite file ("devserver.sqlite" in its data folder) and its schema. Every
// value reaches SQL through bound markers. A write that a handler has acknowledged is committed:
// the journal is write-ahead and every statement outside a transaction commits on its own.
class DevServerDatabase
{
public:
    explicit DevServerDatabase(const QString& folder);

    // Opens the file and brings its schema up to date (DevServerMigrations); false with a reason
    // when it cannot.
    bool open(QString* error);
    // Opens the file as the server left it, to read only, beside the connection that writes
    // (the write-ahead log lets readers and the writer run at once); false with a reason when
    // it cannot.
    bool openToRead(QString* error);
    QString folder() const { return m_folder; }

    bool execute(const QString& sql, const QVariantList& arguments = {});
    // Rows as column-to-value maps; SQL NULL reads as an invalid QVariant.
    QList<QVariantMap> rows(const QString& sql, const QVariantList& arguments = {});
    // The rows to read column by column, for a long answer that needs no maps of them.
    SqliteResultSet query(const QString& sql, const QVariantList& arguments = {})
    {
        return m_database.executeQuery(sql, arguments);
    }
    // The first row, or an empty map.
    QVariantMap row(const QString& sql, const QVariantList& arguments = {});
    qint64 lastInsertId() const { return m_database.lastInsertRowId(); }
    int changes() const { return m_database.changes(); }
    QString lastError() const { return m_database.lastErrorMessage(); }

    // Changes whenever what the file holds may have changed: with every write through this
    // connection and every commit of another (of this process or another one, as the keeper's
    // commands). Never equal to another when it could not be read.
    struct StateStamp
    {
        SqliteDatabase::WriteStamp own;
        qint64 others = -1;
        bool operator==(const StateStamp& other) const { return others >= 0 && own == other.own && others == other.others; }
        bool operator!=(const StateStamp& other) const { return !(*this == other); }
    };
    StateStamp stateStamp();

    // Runs `work` in one transaction, committed when it answers true and rolled back otherwise.
    bool transaction(const std::function<bool()>& work);

    // While it lives, the reads of a request see one state of the file and take its lock once,
    // not once a statement. Nothing is written under it; inside a transaction it does nothing.
    class ReadTransaction
    {
    public:
        explicit ReadTransaction(DevServerDatabase& database);
        ~ReadTransaction();
        ReadTransaction(const ReadTransaction&) = delete;
        ReadTransaction& operator=(const ReadTransaction&) = delete;

    private:
        DevServerDatabase& m_database;
        bool m_begun;
    };

private:
    // The settings of each connection: commits to the log without waiting, foreign keys kept.
    void setUpConnection();

    QString m_folder;
    SqliteDatabase m_database;
};
