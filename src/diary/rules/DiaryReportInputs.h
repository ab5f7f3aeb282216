#pragma once

#include <QStringList>
#include <QVariantMap>

#include <optional>

// The analysis report's three inputs for a diary's linked measurement: the 17 measured values
// (basal metabolic rate turned from tens of kilocalories into whole ones, bone mass from tenths
// of kilograms into kilograms), the 10 values of the person and the score ("%.1f").
struct DiaryReportInputs {
    QStringList measuredData;
    QStringList userInfo;
    QString score;

    // Nothing when the record lacks a value the report needs.
    static std::optional<DiaryReportInputs> from(const QVariantMap& measurement, const QVariantMap& currentUser);
};
