#pragma once

#include "store/SqliteDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

// What a measurement's save still owes once its row is stored, in the table `SaveStep`: the steps
// that write other files (health store, history cache, week series, the manual entry's keys), and
// what must outlive a power cut with the row until the server has answered (its upload
// identifier). They are written in the row's own transaction, so a kill leaves either neither or
// both, and each goes once what it wrote is on the disk; what a kill or a power cut left behind
// is finished at the next start. Main thread only, on the shared connection.
class DBSaveSteps
{
public:
    struct Step {
        qint64 dataId = 0;  // the measurement's row in `Data`
        QString name;
        QVariantMap detail;  // what the step needs to be done again
    };

    DBSaveSteps();

    // The step that keeps a new row's upload identifier until the server answers the row: it
    // stays through a sign-out, as the rows never uploaded do.
    static QString uploadStep();

    // Inserts the measurement row and its steps as one transaction. The commit does not wait for
    // the disk: StoreDurability says when it is there. The new row's id; 0 when the record is
    // already stored for that user or a write failed (then `failed`, when given, is true), and
    // then nothing is kept. Within a transaction already open, that transaction's end keeps or
    // drops both.
    int saveRowOwing(const QVariantMap& record, const QString& userId, const QList<Step>& owed,
                     bool* failed = nullptr);
    // Steps owed for a row stored earlier, in the caller's transaction when one is open. False when
    // they could not be written.
    bool owe(qint64 dataId, const QList<Step>& steps);
    // Drops the row and every step owed for it, together: a save the disk may have lost, which
    // the user is told was not saved.
    void dropRow(qint64 dataId);
    // A step's mark goes without waiting for the disk: a mark a power loss takes back only has
    // the step done again, which writes nothing twice.
    void done(qint64 dataId, const QString& name);
    void done(qint64 dataId, const QStringList& names);
    // Forgets the steps nothing is owed for any more: those of rows deleted since (writing them
    // again would bring a deleted measurement back into the caches) and the upload identifiers of
    // rows that have their server ids (another road gave them). For the start, before the
    // steps still owed are done.
    void forgetWhatIsNoLongerOwed();
    // Every step still owed, oldest row first, in the order they were owed.
    QList<Step> owed() const;
    // The steps of that name owed for these rows.
    QList<Step> owedOf(const QString& name, const QList<qint64>& dataIds) const;

private:
    std::shared_ptr<SqliteDatabase> m_db;
};
