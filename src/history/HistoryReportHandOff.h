#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The history screen's hand-off of one stored measurement (26-slot entry) to the analysis
// report: the gates that refuse it and the three inputs the report reads.
namespace HistoryReportHandOff {

// The alert that refuses the report for a person of `age` (calendar years), or an empty text.
QString refusal(const QStringList& entry, int age);

// The report's 17 values, basal metabolism and bone mass with their units.
QStringList reportData(const QStringList& entry);
// The report's 10 profile texts; `profile` is the person shown, `name` the name to show for them.
QStringList reportUserInfo(const QStringList& entry, const QVariantMap& profile, const QString& name,
                           const QString& userId);
QString reportScore(const QStringList& entry);

} // namespace HistoryReportHandOff
