#pragma once

#include <QString>

// A database found damaged is moved aside, and what can still be read of it comes into a new one
// in its place. The move is noted as owed (in a small file beside the database, naming the
// set-aside file) before it is made, and the note goes only once what it owes is done: an app
// killed anywhere on the way finds the work owed at its next start and does it again.
class OwedSetAside
{
public:
    // `noteSuffix` follows the database's name: a set-aside name, which the sign-out wipe keeps.
    OwedSetAside(const QString& databasePath, const QString& noteSuffix);

    // The set-aside database the work is owed from, its move finished where a kill interrupted
    // it; empty when nothing is owed, or when the note could not be read now (it stays).
    QString owed() const;
    // Notes the work owed and moves the database and its logs aside, each step a named kill
    // point. The set-aside path; empty when the note could not be written or nothing could be
    // moved (nothing is owed then).
    QString setAside(const char* notedStep, const char* movedStep) const;
    // The work is done: nothing is owed any more.
    void done() const;

private:
    QString m_databasePath;
    QString m_notePath;
};
