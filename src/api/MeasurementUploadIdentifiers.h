#pragma once

#include "store/DBSaveSteps.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

struct MeasurementRow;

// The "uuid" each local measurement is uploaded under, kept until the server has answered the
// record's id, so that a retry after a lost reply names the same measurement and the server keeps
// one record of it. A weighing draws it with its row and keeps it in the row's journal
// (DBSaveSteps), whose commit keeps both at once; a record without one gets it at its first
// upload, kept in the property-list file "MeasurementUploadIdentifiers" in Documents.
class MeasurementUploadIdentifiers
{
public:
    // The kept identifier of each record, in order, from the file or the row's journal; a record
    // without one gets `draw()`, which is then kept in the file. An identifier read from the
    // file is kept anew first at the file's first read in a process and after a failed flush of
    // it: a flush that failed may have left it in memory only. Empty when an identifier could
    // not be kept on the disk: no request may carry it.
    static QStringList identifiersFor(const QVariantList& records, const std::function<QString()>& draw);
    // Called once the server has given these records their ids and the caller has committed them
    // to the disk: the identifiers of the records whose rows now hold their server ids go, in a
    // write that waits for no disk; the others stay for the rows' next upload. Kept keys whose
    // rows carry a server id (a let-go lost in a power cut) are dropped at the first read of a
    // process.
    static void forget(const QVariantList& records);

    // The same for records named by their keys.
    static QStringList identifiersForKeys(const QStringList& keys, const std::function<QString()>& draw);
    static void forgetKeys(const QStringList& keys);

    // The journal's step that keeps a new row's identifier with the row until the server has
    // answered it (then it is marked done with the server's id). `record`: the row's
    // "user_serverID" and "date", its id being the step's row.
    static DBSaveSteps::Step journalStep(const QVariantMap& record, const QString& identifier);

    // The local row id alone could be reused after a deletion; with the owner and the time it
    // names one measurement.
    static QString recordKey(const QVariantMap& record);
    static QString recordKey(const MeasurementRow& row);

    static QString fileName();
};
