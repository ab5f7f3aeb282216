#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The report inputs of a measurement shared in a post, from the server's measurement dictionary.
// The lists always have their full length; a value the server left out is "".
namespace SharedMeasurementReport {

constexpr int valueCount = 17;
constexpr int userInfoCount = 10;

// The server keeps the basal metabolism in tens of kilocalories and the bone mass in tenths of
// kilograms; the report takes kilocalories and kilograms.
QStringList values(const QVariantMap& measurement);
QStringList userInfo(const QString& shownName, const QString& avatar, const QVariantMap& measurement,
                     const QString& userId);
QString score(const QVariantMap& measurement);

} // namespace SharedMeasurementReport
