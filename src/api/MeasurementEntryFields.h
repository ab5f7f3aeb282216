#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The values of a measurement entry sent to "v5/measurements/synchronize.json", each under the
// server's name with the record key it is taken from, and the uploads that send it. The two
// uploads send different sets on purpose: the bulk upload (MeasurementUploadEntry, every screen's)
// sends the row's local id and the whole body composition, never the member's profile id; the
// single upload (QuenvarClient::NEW_Upload_MeasurementData, which no screen sends) sends the
// thirteen values of the server's first measurement form and the member's profile id.
namespace MeasurementEntryFields {

struct Field {
    QString entryKey;
    QString recordKey;
    bool inBulkUpload;
    bool inSingleUpload;
};

const QList<Field>& all();

// (entry key, record key) of the values each upload sends, in the table's order.
const QList<QPair<QString, QString>>& bulkUpload();
const QList<QPair<QString, QString>>& singleUpload();

} // namespace MeasurementEntryFields
