#pragma once

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The reply to the download of all of a user's measurements, reduced to what the chart series
// need: one {"weight", "bmi", "bodyfat", "date"} record per measurement, newest first, leaving out
// those dated before any measurement can be (MeasurementDay).
struct ChartDownloadReply {
    enum class Outcome {
        NoRecords,      // nothing to save; the user stays not downloaded
        CountMismatch,  // "data_nums" disagrees with the records: the cache is dropped, retry offered
        Records,
    };
    Outcome outcome = Outcome::NoRecords;
    QVariantList records;

    static ChartDownloadReply parse(const QVariant& data);
    static QVariantMap sourceRecord(const QVariantMap& measurement);
};

// Fills the chart model from the current user's twelve cached series.
namespace ChartCacheLoad {
void loadModelFromCache();
} // namespace ChartCacheLoad
