#include "platform/health/HealthQuantitySample.h"

#include <QUuid>

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<HealthQuantityType, const char*>, 6> kIdentifiers{{
    {HealthQuantityType::Height, "height"},
    {HealthQuantityType::BodyMass, "bodyMass"},
    {HealthQuantityType::BodyFatPercentage, "bodyFatPercentage"},
    {HealthQuantityType::LeanBodyMass, "leanBodyMass"},
    {HealthQuantityType::BodyMassIndex, "bodyMassIndex"},
    {HealthQuantityType::BasalEnergyBurned, "basalEnergyBurned"},
}};
} // namespace

HealthQuantitySample HealthQuantitySample::make(HealthQuantityType type, double value, const QString& unit,
                                                const QDateTime& startDate, const QDateTime& endDate)
{
    HealthQuantitySample sample;
    sample.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sample.type = type;
    sample.value = value;
    sample.unit = unit;
    sample.startDate = startDate;
    sample.endDate = endDate;
    sample.source = appSource();
    return sample;
}

QString HealthQuantitySample::identifier(HealthQuantityType type)
{
    for (const auto& [t, name] : kIdentifiers)
        if (t == type)
            return QLatin1String(name);
    return QString();
}

bool HealthQuantitySample::typeFromIdentifier(const QString& identifier, HealthQuantityType* type)
{
    for (const auto& [t, name] : kIdentifiers) {
        if (identifier == QLatin1String(name)) {
            *type = t;
            return true;
        }
    }
    return false;
}

QString HealthQuantitySample::appSource()
{
    return QStringLiteral("quenvar");
}
