#pragma once

#include "store/SqliteDatabase.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>

// The one open connection to the main database in Documents. Main thread only; the connection
// has no lock of its own. When the app home moves the manager is let go, so the next
// defaultDBManager() opens the database of the new home.
class QuenvarDBManager
{
public:
    static QuenvarDBManager* defaultDBManager();
    // The path of the store the shared instance has open; empty when there is none (none is
    // opened for the question).
    static QString openStorePath();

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

    // Whether the store could not be read at opening, though nothing showed it damaged (a disk
    // error, a log that cannot be opened): what it holds is still there, and a read may succeed
    // later. Never taken for a store without an account.
    bool unreadable() const { return m_unreadable; }
    // How many weighings never uploaded of a store set aside as damaged this store holds, when
    // its opening took them over (-1 when they could not be committed); nothing when it took over
    // none.
    std::optional<int> keptAtTakeOver() const { return m_keptAtTakeOver; }
    // The same, given once: for the one alert that tells of it. Its note stays on the disk until
    // takeOverTold() says the user saw that alert, so a kill before then tells it at the next start.
    std::optional<int> takeOverToTell();
    // The user saw the alert of the take-over of the store named `storeName`: nothing is owed.
    static void takeOverTold(const QString& storeName);
    // An earlier version of the app set aside a log of the store it found unreadable and owes the
    // user its alert (how many weighings it took back from it), noted beside the store until
    // told: given once, for the one alert that tells of it.
    std::optional<int> earlierLogAlertToTell();
    // The user saw that alert: nothing is owed.
    static void earlierLogAlertTold(const QString& storeName);

    // Shared so that table objects created before a home move keep a valid (old) connection.
    std::shared_ptr<SqliteDatabase> dataBase() const { return m_dataBase; }
    const QString& name() const { return m_name; }

private:
    std::shared_ptr<SqliteDatabase> m_dataBase;
    QString m_name;
    bool m_foundEmptied = false;
    bool m_unreadable = false;
    std::optional<int> m_keptAtTakeOver;
    std::optional<int> m_takeOverToTell;
    std::optional<int> m_earlierLogAlertToTell;
};
