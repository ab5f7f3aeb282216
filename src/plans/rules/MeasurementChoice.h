#pragma once

#include <QString>
#include <QVariantMap>

// What the base-measurement chooser shows of an uploaded measurement and what it hands on:
// the row's texts, the choice the start page gets, and the day's upload.
namespace MeasurementChoice {

// "06月01日" and "08:30:12" from "local_updated_at" ("yyyy-MM-dd HH:mm:ss"); a shorter text
// shows the parts it has.
QString dateText(const QVariantMap& record);
QString timeText(const QVariantMap& record);
// "60.5kg", "21.4%".
QString weightText(const QVariantMap& record);
QString fatRateText(const QVariantMap& record);

// "weight", "fatRate" and "measurementId", as the record holds them.
QVariantMap choice(const QVariantMap& record);
// Records the measurement as the base of a plan day.
QVariantMap dayUploadParameters(const QVariantMap& record, const QString& day);

} // namespace MeasurementChoice
