#pragma once

#include <QDateTime>
#include <QString>

// The kinds of body measurement the health store keeps.
enum class HealthQuantityType { Height, BodyMass, BodyFatPercentage, LeanBodyMass, BodyMassIndex, BasalEnergyBurned };

// One measurement in the health store: a value in a unit over a time span, written by a source.
struct HealthQuantitySample
{
    QString uuid;
    HealthQuantityType type = HealthQuantityType::BodyMass;
    double value = 0;
    QString unit;  // "m", "kg", "%", "kcal", "count"
    QDateTime startDate;
    QDateTime endDate;
    QString source;

    // A new sample with a fresh identity, written by this app.
    static HealthQuantitySample make(HealthQuantityType type, double value, const QString& unit,
                                     const QDateTime& startDate, const QDateTime& endDate);

    static QString identifier(HealthQuantityType type);  // "height", "bodyMass", ...
    static bool typeFromIdentifier(const QString& identifier, HealthQuantityType* type);
    static QString appSource();  // "quenvar"
};
