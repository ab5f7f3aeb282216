#pragma once

#include "store/SqliteDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

// What a measurement's save still owes once its row is stored, in the table `SaveStep`: the steps
// that write other files (health store, history cache, week series, the manual entry's keys).
// They are written in the row's own transaction, so a kill leaves either neither or both, and each
// goes once it is done; what a kill left behind is finished at the next start.
// Main thread only, on the shared connection.
class DBSaveSteps
{
public:
    struct Step {
        qint64 dataId = 0;  // the measurement's row in `Data`
        QString name;
        QVariantMap detail;  // what the step needs to be done again
    };

    DBSaveSteps();

    // Inserts the measurement row and its steps as one transaction, on the disk when this returns.
    // The new row's id; 0 when the record is already stored for that user or a write failed
    // (then `failed`, when given, is true), and then nothing is kept. Within a transaction
    // already open, that transaction's end keeps or drops both.
    int saveRowOwing(const QVariantMap& record, const QString& userId, const QList<Step>& owed,
                     bool* failed = nullptr);
    // A step's mark goes without waiting for the disk: a mark a power loss takes back only has
    // the step done again, which writes nothing twice.
    void done(qint64 dataId, const QString& name);
    void done(qint64 dataId, const QStringList& names);
    // Every step still owed, oldest row first, in the order they were owed.
    QList<Step> owed() const;

private:
    std::shared_ptr<SqliteDatabase> m_db;
};
