#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

struct MeasurementRow;

// One element of the measurement upload list, built from a MeasurementRecord: the record's
// values under the server's names, plus the record's upload identifier.
class MeasurementUploadEntry
{
public:
    // The record keys the entry needs besides the optional "mac" and "scaleName".
    static const QStringList& requiredRecordKeys();
    // The first required key the record lacks; a null QString when it has them all.
    static QString missingKey(const QVariantMap& record);

    static QVariantMap fromRecord(const QVariantMap& record, const QString& uuid);
    // The same entry as from the row's record dictionary with its "category_type".
    static QVariantMap fromRow(const MeasurementRow& row, const QString& uuid);
    // "1" for a baby's measurement, "0" for everyone else's.
    static QString categoryType(const QString& usertype);
};
