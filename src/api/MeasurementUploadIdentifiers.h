#pragma once

#include <QString>
#include <QVariantMap>

// The "uuid" each local measurement is uploaded under. It is drawn at the record's first upload
// and kept (in the property-list file "MeasurementUploadIdentifiers" in Documents) until the
// server has answered the record's id, so that a retry after a lost reply names the same
// measurement and the server keeps one record of it.
class MeasurementUploadIdentifiers
{
public:
    // The kept identifier of the record, or `fresh` once kept for it.
    static QString identifierFor(const QVariantMap& record, const QString& fresh);
    // Called once the server has given the record an id.
    static void forget(const QVariantMap& record);

    static QString fileName();

private:
    // The local row id alone could be reused after a deletion; with the owner and the time it
    // names one measurement.
    static QString recordKey(const QVariantMap& record);
};
