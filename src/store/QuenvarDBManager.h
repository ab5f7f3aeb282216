#pragma once

#include "store/SqliteDatabase.h"

#include <QString>

#include <memory>

// The one open connection to the main database in Documents. Main thread only; the connection
// has no lock of its own. When the app home moves the manager is let go, so the next
// defaultDBManager() opens the database of the new home.
class QuenvarDBManager
{
public:
    static QuenvarDBManager* defaultDBManager();

    QuenvarDBManager();
    ~QuenvarDBManager();
    QuenvarDBManager(const QuenvarDBManager&) = delete;
    QuenvarDBManager& operator=(const QuenvarDBManager&) = delete;

    // -1 without a name; 1 when the file existed, 0 when it was created (and the previous
    // generation's file was removed).
    int initializeDBWithName(const QString& name);
    void connect();
    // Drops this manager's connection and forgets the shared instance if it is this one.
    void close();
    // Removes the previous generation's "quenvar.sqlite": 1 when gone, 0 when removal failed.
    int deleteDBWithName();

    // Shared so that table objects created before a home move keep a valid (old) connection.
    std::shared_ptr<SqliteDatabase> dataBase() const { return m_dataBase; }
    const QString& name() const { return m_name; }

private:
    std::shared_ptr<SqliteDatabase> m_dataBase;
    QString m_name;
    bool m_foundEmptied = false;
};
