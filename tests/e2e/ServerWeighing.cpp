#include "ServerWeighing.h"

#include "api/MeasurementUploadEntry.h"
#include "api/QuenvarClient.h"

#include "support/ClientCompletionRecorder.h"

#include <gtest/gtest.h>

QVariantMap uploadWeighingToServer(const QString& userServerId, const QString& weight, const QString& bodyfat)
{
    QVariantMap record;
    for (const QString& key : MeasurementUploadEntry::requiredRecordKeys())
        record.insert(key, QStringLiteral("0"));
    record.insert("id", "1");
    record.insert("user_serverID", userServerId);
    record.insert("weight", weight);
    record.insert("bodyfat", bodyfat);
    record.insert("date", "2024-02-10 08:15:00");
    record.insert("resistance", "505");
    record.insert("mac", "C8:FD:19:A1:B2:C3");
    QVariantList records{record};
    ClientCompletionRecorder upload;
    QuenvarClient::sharedClient()->Upload_MeasurementData(records, upload.block());
    EXPECT_TRUE(upload.wait());
    if (upload.error()) {
        ADD_FAILURE() << upload.error()->domain().toStdString();
        return {};
    }
    return upload.result().toMap().value("measurements").toList().value(0).toMap().value("measurement").toMap();
}
